#pragma once

#include <QString>

// The model registry's document-type lookups that describing a file needs. The application installs
// the registry here at start-up; while nothing is installed every lookup answers "unknown" (0 or a null
// string).
class ds_DocumentTypes
{
public:
    virtual ~ds_DocumentTypes() = default;

    virtual quint32 GetFileTypeForExtension(const QString& extension) const = 0;
    virtual QString GetStoreTypeForFileType(quint32 fileType) const = 0;
    virtual QString GetDocumentTypeNameForFileType(quint32 fileType) const = 0;

    // The installed source, or null.
    static const ds_DocumentTypes* Installed();
    // Not owned; null removes it. Installed once at start-up, before files are described.
    static void Install(const ds_DocumentTypes* types);
};
