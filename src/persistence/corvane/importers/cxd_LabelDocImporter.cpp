/*
 * Fills one panel for each face of a label sheet's canvas that holds a site. ImportPanels reads
 * the sheet, asks ShouldImportFace about each face in turn, and lays out the face's panel before
 * importing its layers into it. A face that is turned down is passed over, while a failed step
 * ends the import with false.
 */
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
        // Used only when the query below fails: the face with index 0 is then imported and the
        // others are not.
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
        const std::optional<Sheet> sheet = ReadSheet(header);
        CF_FAIL_IF(!sheet);
        const cxd_PersistentObject& canvas = sheet->canvas;
        const cxd_PersistentObjectList faces = canvas.GetAggregations();
        const int count = faces.GetChildCount();
        for (int j = 0; j < count; ++j) {
            const cxd_PersistentObject face = faces.GetObjectWithTagAtIndex("*", j);
            if (!ShouldImportFace(face))
                continue;
            // The panel takes the face's own index, so passed-over faces leave gaps: sites on
            // faces 0 and 2 only ask for panels 0 and 2.
            const HORef<SPanel> panel = PanelAtIndex(uint32_t(j));
            CF_FAIL_IF(!panel);
            const int32_t x = Int32Property(face, cxd_PropertyId::kXposId);
            const int32_t y = Int32Property(face, cxd_PropertyId::kYposId);
            // The face's position serves as its margins, in the order top, bottom, left, right: x
            // 100 and y 200 give 200, 200, 100, 100.
            LayOutFace(*panel, *sheet, Int32Property(face, cxd_PropertyId::kWidthId),
                       Int32Property(face, cxd_PropertyId::kHeightId), {y, y, x, x});
            CF_FAIL_IF(!ImportFaceLayers(face, canvas, panel, sheet->units));
        }
        return true;
    });
}
