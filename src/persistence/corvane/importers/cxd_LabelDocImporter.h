#pragma once

#include "persistence/corvane/cxd_Importer.h"

// Label sheets and stickers: each face of the first canvas that holds a site becomes a panel carrying
// the sheet's label geometry.
class cxd_LabelDocImporter : public cxd_Importer
{
public:
    cxd_LabelDocImporter(std::unique_ptr<cxd_Document> document, MW_Doc_Type docType, OSType modelType)
        : cxd_Importer(std::move(document), docType, modelType)
    {}

protected:
    bool DoImport() override;
    bool ImportPanels(const cxd_PersistentObject& header) override;
    // A face is imported when one of its layers holds a site.
    bool ShouldImportFace(const cxd_PersistentObject& face) override;
};
