/*
 * Imports a four-faced card into a greeting card model. DoImport works out the card type from the
 * fold count and the first face's layout and stores it in the model before search text and panels
 * are imported. ImportPanels then goes through the panels by index, finds the face that belongs to
 * each, and imports its layers with the canvas that encloses it. A failed check stops the import
 * with false; panels already filled are not emptied here.
 */
#include "persistence/corvane/importers/cxd_GreetingCardDocImporter.h"

#include "foundation/cf_Failure.h"
#include "model/SPanel.h"
#include "model/dm_MWModelGreeting.h"
#include "persistence/corvane/cxd_PropertyId.h"
#include "persistence/corvane/cxd_XmlId.h"

namespace {

constexpr int kNoCardType = -1;
constexpr int kCardTypeWithoutFaces = 6;
constexpr int kCardFaceCount = 4;

// The numbers are handed to SetCardType as they stand, so they must keep the values the model
// expects.
enum CardType
{
    kTallSideCard = 0,
    kTallTopCard = 1,
    kWideSideCard = 2,
    kWideTopCard = 3,
    kTallHalfCard = 4,
    kWideHalfCard = 5,
};

// Matches faces at any depth below the header, in document order.
const QString kFacesQuery = QStringLiteral(".//ID_FACE");

// Layout 9 is not in the set and lies in none of the ranges DecodeCardType tests, so it gives no
// card type.
bool IsWideLayout(int layout)
{
    return layout == 6 || layout == 7 || layout == 8 || layout == 10;
}

} // namespace

int cxd_GreetingCardDocImporter::DecodeCardType(const cxd_Document& document)
{
    return CF_GUARDED(kNoCardType, [&] {
        const cxd_PersistentObject header = document.GetDocHeader(0);
        CF_FAIL_IF(header.IsEmpty());
        bool failed = false;
        const QList<cxd_Node> faces = header.NodesForXPath(kFacesQuery, &failed);
        // Exactly four faces are required, which also guarantees that first() below has an element
        // to return.
        CF_FAIL_IF(failed || faces.size() != kCardFaceCount);
        const cxd_PersistentObject first(faces.first());
        CF_FAIL_IF(first.IsEmpty());
        const int folds = header.GetProperty(cxd_PropertyId::kNumfoldsId).GetInt32Value();
        const int layout = first.GetProperty(cxd_PropertyId::kResourceidId).GetInt32Value();
        // Two folds allow layouts 1 to 5 or a wide one: layout 7 gives 5, kWideHalfCard. Four
        // folds also allow 11 to 20: layout 12 gives 1, kTallTopCard, and layout 18 gives 2,
        // kWideSideCard. Other fold counts fail.
        if (folds == 2) {
            if (layout >= 1 && layout <= 5)
                return int(kTallHalfCard);
            CF_FAIL_IF(!IsWideLayout(layout));
            return int(kWideHalfCard);
        }
        CF_FAIL_IF(folds != 4);
        if (layout >= 1 && layout <= 5)
            return int(kTallSideCard);
        if (IsWideLayout(layout))
            return int(kWideTopCard);
        if (layout >= 11 && layout <= 15)
            return int(kTallTopCard);
        CF_FAIL_IF(layout < 16 || layout > 20);
        return int(kWideSideCard);
    });
}

cxd_PersistentObject cxd_GreetingCardDocImporter::GetCorvaneFaceForPanelIndex(const QList<cxd_Node>& faces,
                                                                              unsigned index)
{
    return CF_GUARDED(cxd_PersistentObject(), [&] {
        for (const cxd_Node& node : faces) {
            const cxd_PersistentObject face(node);
            CF_FAIL_IF(face.IsEmpty());
            // Index 0 matches place 1. Both sides are widened to 64 bits so that the subtraction
            // cannot overflow and a place of 0 becomes -1, which equals no unsigned index.
            if (int64_t(face.GetProperty(cxd_PropertyId::kTravidId).GetInt32Value()) - 1 == int64_t(index))
                return face;
        }
        return cxd_PersistentObject();
    });
}

cxd_PersistentObject
cxd_GreetingCardDocImporter::GetCorvaneCanvasForCorvaneFace(const cxd_PersistentObject& face)
{
    return CF_GUARDED(cxd_PersistentObject(), [&] {
        CF_FAIL_IF(!face.IsType(cxd_XmlId::kFaceTag));
        // The canvas is expected exactly two levels above the face. Checking the tag at both ends
        // turns any other nesting into an empty result instead of a wrong element.
        const cxd_PersistentObject canvas(face.NodeForXPath(QStringLiteral("./../.."), 0));
        CF_FAIL_IF(!canvas.IsType(cxd_XmlId::kCanvasTag));
        return canvas;
    });
}

bool cxd_GreetingCardDocImporter::DoImport()
{
    return CF_GUARDED(false, [&] {
        const int cardType = DecodeCardType(*mDocument);
        CF_FAIL_IF(cardType == kNoCardType || cardType == kCardTypeWithoutFaces);
        auto* card = dynamic_cast<dm_MWModelGreeting*>(mModel.get());
        CF_FAIL_IF(!card);
        // The type is set before the panels are imported, because ImportPanels compares the number
        // of faces with the model's panel count.
        card->SetCardType(cardType);
        CF_FAIL_IF(!ImportSearchTextAndPanels());
        return true;
    });
}

bool cxd_GreetingCardDocImporter::ImportPanels(const cxd_PersistentObject& header)
{
    return CF_GUARDED(false, [&] {
        auto* card = dynamic_cast<dm_MWModelGreeting*>(mModel.get());
        CF_FAIL_IF(!card || header.IsEmpty());
        const int units = DocumentUnits(header);
        CF_FAIL_IF(units <= 0);
        bool failed = false;
        const QList<cxd_Node> faces = header.NodesForXPath(kFacesQuery, &failed);
        CF_FAIL_IF(failed);
        const int count = int(faces.size());
        CF_FAIL_IF(count != card->GetDefaultPanelCount());
        for (int i = 0; i < count; ++i) {
            // Faces are picked by their place in the card, so their order in the document does not
            // matter. An index without a face yields an empty object, which goes to
            // ShouldImportFace like any other.
            const cxd_PersistentObject face = GetCorvaneFaceForPanelIndex(faces, unsigned(i));
            if (!ShouldImportFace(face))
                continue;
            const cxd_PersistentObject canvas = GetCorvaneCanvasForCorvaneFace(face);
            CF_FAIL_IF(canvas.IsEmpty());
            const HORef<SPanel> panel = PanelAtIndex(uint32_t(i));
            CF_FAIL_IF(!panel);
            // Each panel takes its size from its own face, before the layers that are placed on
            // it.
            SetPanelSize(*panel, face.GetProperty(cxd_PropertyId::kWidthId).GetInt32Value(),
                         face.GetProperty(cxd_PropertyId::kHeightId).GetInt32Value(), units);
            CF_FAIL_IF(!ImportFaceLayers(face, canvas, panel, units));
        }
        return true;
    });
}
