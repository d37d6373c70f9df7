#pragma once

#include "persistence/corvane/cxd_Importer.h"

// Greeting cards and invitations: four faces, found by their place in the card, and the card's fold
// from its folds and the first face's layout.
class cxd_GreetingCardDocImporter : public cxd_Importer
{
public:
    cxd_GreetingCardDocImporter(std::unique_ptr<cxd_Document> document, MW_Doc_Type docType, OSType modelType)
        : cxd_Importer(std::move(document), docType, modelType)
    {}

    // The card type of the native project; -1 when the folds and layout give none.
    [[nodiscard]] static int DecodeCardType(const cxd_Document& document);
    // The face whose place in the card ("travid", from 1) is the index + 1; empty when none is.
    [[nodiscard]] static cxd_PersistentObject GetCorvaneFaceForPanelIndex(const QList<cxd_Node>& faces,
                                                                          unsigned index);
    [[nodiscard]] static cxd_PersistentObject
    GetCorvaneCanvasForCorvaneFace(const cxd_PersistentObject& face);

protected:
    bool DoImport() override;
    bool ImportPanels(const cxd_PersistentObject& header) override;
};
