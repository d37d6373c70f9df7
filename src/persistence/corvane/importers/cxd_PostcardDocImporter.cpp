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
        CF_FAIL_IF(header.IsEmpty());
        const int units = DocumentUnits(header);
        CF_FAIL_IF(units <= 0);
        const auto property = [](const cxd_PersistentObject& object, int id) {
            return object.GetProperty(id).GetInt32Value();
        };
        const FaceGrid grid = ReadFaceGrid(header);
        const cxd_PersistentObject canvas = header.GetAggregations().GetObjectWithTagAtIndex("*", 0);
        CF_FAIL_IF(canvas.IsEmpty());
        const int32_t top = property(canvas, cxd_PropertyId::kTopmarginId);
        const int32_t bottom = property(canvas, cxd_PropertyId::kBottommarginId);
        const int32_t left = property(canvas, cxd_PropertyId::kLeftmarginId);
        const int32_t right = property(canvas, cxd_PropertyId::kRightmarginId);
        const cxd_PersistentObject face = canvas.GetAggregations().GetObjectWithTagAtIndex("*", 0);
        CF_FAIL_IF(!face.IsType(cxd_XmlId::kFaceTag));
        const int32_t width = property(face, cxd_PropertyId::kWidthId);
        const int32_t height = property(face, cxd_PropertyId::kHeightId);
        const HORef<SPanel> panel = PanelAtIndex(0);
        CF_FAIL_IF(!panel);
        LabelSpecFormat spec = panel->GetPanelStruct().labelSpec;
        ApplyFaceGrid(spec, grid, width, height, units);
        spec.topMargin = uint16_t(LayoutLength(top, units));
        spec.bottomMargin = uint16_t(LayoutLength(bottom, units));
        spec.leftMargin = uint16_t(LayoutLength(left, units));
        spec.rightMargin = uint16_t(LayoutLength(right, units));
        SetPanelSize(*panel, width, height, units);
        panel->SetLabelSpec(spec);
        mModel->SetMultiWidth(panel->GetPanelStruct().layoutWidth);
        mModel->SetMultiHeight(panel->GetPanelStruct().layoutHeight);
        CF_FAIL_IF(!ImportFaceLayers(face, canvas, panel, units));
        return true;
    });
}
