#pragma once

#include "persistence/corvane/cxd_Importer.h"

// Signs and the one-page types (banner, letterhead, newsletter, scrapbook, poster, calendar): one panel
// per canvas, or the first canvas only for types of one page.
class cxd_SignDocImporter : public cxd_Importer
{
public:
    cxd_SignDocImporter(std::unique_ptr<cxd_Document> document, MW_Doc_Type docType, OSType modelType)
        : cxd_Importer(std::move(document), docType, modelType)
    {}

protected:
    bool DoImport() override;
    bool ImportPanels(const cxd_PersistentObject& header) override;
    // The canvas walk, which the envelope importer shares.
    bool ImportCanvasPanels(const cxd_PersistentObject& header);
};

// Envelopes: read as signs are.
class cxd_EnvelopeDocImporter : public cxd_SignDocImporter
{
public:
    using cxd_SignDocImporter::cxd_SignDocImporter;
};
