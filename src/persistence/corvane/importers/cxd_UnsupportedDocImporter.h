#pragma once

#include "persistence/corvane/cxd_Importer.h"

// Documents of a type without an importer: the conversion fails, saying which type it was.
class cxd_UnsupportedDocImporter : public cxd_Importer
{
public:
    cxd_UnsupportedDocImporter(std::unique_ptr<cxd_Document> document, MW_Doc_Type docType, OSType modelType)
        : cxd_Importer(std::move(document), docType, modelType)
    {}

protected:
    bool DoImport() override;
};
