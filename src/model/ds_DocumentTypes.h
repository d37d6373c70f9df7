#pragma once

#include <QString>

#include "platform/Services.h"

// The model registry's document-type lookups that describing a file needs: the registry unless a test
// replaces it; while nothing is installed every lookup answers "unknown" (0 or a null string).
class ds_DocumentTypes
{
public:
    virtual ~ds_DocumentTypes() = default;

    virtual quint32 GetFileTypeForExtension(const QString& extension) const = 0;
    virtual QString GetStoreTypeForFileType(quint32 fileType) const = 0;
    virtual QString GetDocumentTypeNameForFileType(quint32 fileType) const = 0;

    // The installed source, or null.
    static const ds_DocumentTypes* Installed();
    // The service that holds it (not owned): the model registry unless replaced.
    struct Installation : pf::ServiceOf<const ds_DocumentTypes*>
    {
        static constexpr char kName[] = "ds_DocumentTypes";
        static Type initial();
    };
};
