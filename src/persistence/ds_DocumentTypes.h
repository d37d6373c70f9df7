#pragma once

#include <QString>

// What describing a file needs to know about document types: the model registry's lookups by extension
// and by file type, and the type identifier of a file. The application installs the real source at
// start-up; while none is installed every lookup answers "unknown" (0 or a null string).
class ds_DocumentTypes
{
public:
    virtual ~ds_DocumentTypes() = default;

    virtual quint32 GetFileTypeForExtension(const QString& extension) const = 0;
    virtual QString GetStoreTypeForFileType(quint32 fileType) const = 0;
    virtual QString GetDocumentTypeNameForFileType(quint32 fileType) const = 0;
    // The uniform type identifier of the existing file at the path; null when there is none.
    virtual QString GetFileUTI(const QString& path) const = 0;

    // The installed source, or null.
    static const ds_DocumentTypes* Installed();
    // Not owned; null removes it. Installed once at start-up, before files are described.
    static void Install(const ds_DocumentTypes* types);
};
