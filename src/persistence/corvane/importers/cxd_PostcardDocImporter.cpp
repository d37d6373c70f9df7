/*
 * Fills panel 0 from the first face of the sheet's canvas. The margins come from the canvas and
 * the size from the face, and LayOutFace applies both to the panel together with the sheet. The
 * layers are imported last, onto a panel that already has its geometry.
 */
#include "persistence/corvane/importers/cxd_PostcardDocImporter.h"

#include "foundation/cf_Failure.h"
#include "model/SPanel.h"
#include "model/dm_MWModel.h"
#include "persistence/corvane/cxd_PropertyId.h"
#include "persistence/corvane/cxd_XmlId.h"

bool cxd_PostcardDocImporter::DoImport()
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(!ImportSearchTextAndPanels());
        return true;
    });
}

bool cxd_PostcardDocImporter::ImportPanels(const cxd_PersistentObject& header)
{
    return CF_GUARDED(false, [&] {
        const std::optional<Sheet> sheet = ReadSheet(header);
        CF_FAIL_IF(!sheet);
        const cxd_PersistentObject& canvas = sheet->canvas;
        const FaceMargins margins{Int32Property(canvas, cxd_PropertyId::kTopmarginId),
                                  Int32Property(canvas, cxd_PropertyId::kBottommarginId),
                                  Int32Property(canvas, cxd_PropertyId::kLeftmarginId),
                                  Int32Property(canvas, cxd_PropertyId::kRightmarginId)};
        const cxd_PersistentObject face = canvas.GetAggregations().GetObjectWithTagAtIndex("*", 0);
        // The first child has to be a face: one of another type is not skipped in search of a
        // later face but fails the import.
        CF_FAIL_IF(!face.IsType(cxd_XmlId::kFaceTag));
        const HORef<SPanel> panel = PanelAtIndex(0);
        CF_FAIL_IF(!panel);
        LayOutFace(*panel, *sheet, Int32Property(face, cxd_PropertyId::kWidthId),
                   Int32Property(face, cxd_PropertyId::kHeightId), margins);
        // These sizes are read back from the panel, so LayOutFace has to run first.
        mModel->SetMultiWidth(panel->GetPanelStruct().layoutWidth);
        mModel->SetMultiHeight(panel->GetPanelStruct().layoutHeight);
        CF_FAIL_IF(!ImportFaceLayers(face, canvas, panel, sheet->units));
        return true;
    });
}
