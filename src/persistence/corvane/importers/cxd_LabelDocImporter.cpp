#include "persistence/corvane/importers/cxd_LabelDocImporter.h"

#include "foundation/cf_Failure.h"
#include "model/SPanel.h"
#include "model/dm_MWModel.h"
#include "persistence/corvane/cxd_PropertyId.h"
#include "persistence/corvane/cxd_XmlId.h"

bool cxd_LabelDocImporter::DoImport()
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(!ImportSearchTextAndPanels());
        return true;
    });
}

bool cxd_LabelDocImporter::ShouldImportFace(const cxd_PersistentObject& face)
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(!face.IsType(cxd_XmlId::kFaceTag));
        bool answer =
            face.GetAttributeWithTag(QString::fromLatin1(cxd_XmlId::kIndexAttrTag)).GetInt32Value() == 0;
        bool failed = false;
        const QList<cxd_Node> sites =
            face.NodesForXPath(QStringLiteral("./Aggregations/ID_LAYER/Aggregations/*"), &failed);
        if (failed)
            CReportError::ReportError(__FILE__, __LINE__);
        else
            answer = !sites.isEmpty();
        return answer;
    });
}

bool cxd_LabelDocImporter::ImportPanels(const cxd_PersistentObject& header)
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
        const cxd_PersistentObjectList faces = canvas.GetAggregations();
        const int count = faces.GetChildCount();
        for (int j = 0; j < count; ++j) {
            const cxd_PersistentObject face = faces.GetObjectWithTagAtIndex("*", j);
            if (!ShouldImportFace(face))
                continue;
            const HORef<SPanel> panel = PanelAtIndex(uint32_t(j));
            CF_FAIL_IF(!panel);
            const int32_t x = property(face, cxd_PropertyId::kXposId);
            const int32_t y = property(face, cxd_PropertyId::kYposId);
            const int32_t width = property(face, cxd_PropertyId::kWidthId);
            const int32_t height = property(face, cxd_PropertyId::kHeightId);
            LabelSpecFormat spec = panel->GetPanelStruct().labelSpec;
            ApplyFaceGrid(spec, grid, width, height, units);
            spec.topMargin = spec.bottomMargin = uint16_t(LayoutLength(y, units));
            spec.leftMargin = spec.rightMargin = uint16_t(LayoutLength(x, units));
            SetPanelSize(*panel, width, height, units);
            panel->SetLabelSpec(spec);
            CF_FAIL_IF(!ImportFaceLayers(face, canvas, panel, units));
        }
        return true;
    });
}
