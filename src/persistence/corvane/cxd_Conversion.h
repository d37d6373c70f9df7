#pragma once

#include <cstdint>

#include <QString>
#include <QUrl>

// Converts a document of the sibling product into a native document file.
class cxd_Conversion
{
public:
    // Reads the sibling document, builds its project and writes it as a native document: at the
    // target with its extension made the native one, or into a new temporary file when no target is
    // given. The flags are the file routing's (bit 0: designer mode). The written file's URL, or an
    // empty one after a logged failure. Links to clip art are looked up in the graphics folder (the
    // bundle's unless one is given).
    [[nodiscard]] static QUrl ConvertToNativeFile(const QUrl& source, const QUrl& target, uint32_t flags,
                                                  const QString& graphicsFolder = QString());
};
