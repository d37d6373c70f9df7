#pragma once

#include "persistence/corvane/cxd_Importer.h"

// Postcards: the first face of the first canvas becomes the one panel, with the sheet's geometry.
class cxd_PostcardDocImporter : public cxd_Importer
{
public:
    cxd_PostcardDocImporter(std::unique_ptr<cxd_Document> document, MW_Doc_Type docType, OSType modelType)
        : cxd_Importer(std::move(document), docType, modelType)
    {}

protected:
    bool DoImport() override;
    bool ImportPanels(const cxd_PersistentObject& header) override;
};
