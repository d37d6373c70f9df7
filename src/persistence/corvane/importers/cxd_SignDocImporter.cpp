/*
 * Walks the canvases and gives each a panel, sized from the canvas and filled from its single
 * face. ImportPanels only forwards to ImportCanvasPanels, which stops with false at the first
 * canvas that cannot be read.
 */
#include "persistence/corvane/importers/cxd_SignDocImporter.h"

#include "foundation/cf_Failure.h"
#include "model/SPanel.h"
#include "model/dm_MWModel.h"
#include "persistence/corvane/cxd_PropertyId.h"

bool cxd_SignDocImporter::DoImport()
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(!ImportSearchTextAndPanels());
        return true;
    });
}

bool cxd_SignDocImporter::ImportPanels(const cxd_PersistentObject& header)
{
    return ImportCanvasPanels(header);
}

bool cxd_SignDocImporter::ImportCanvasPanels(const cxd_PersistentObject& header)
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(header.IsEmpty());
        const int units = DocumentUnits(header);
        CF_FAIL_IF(units <= 0);
        const cxd_PersistentObjectList canvases = header.GetAggregations();
        int count = canvases.GetChildCount();
        CF_FAIL_IF(count <= 0);
        // A model without multiple pages takes the first canvas only: with 4 canvases in the file,
        // the other 3 are left unread and the import still succeeds.
        if (!mModel->GetModelSpec().supportsMultiplePages)
            count = 1;
        for (int i = 0; i < count; ++i) {
            const cxd_PersistentObject canvas = canvases.GetObjectWithTagAtIndex("*", i);
            CF_FAIL_IF(canvas.IsEmpty());
            const HORef<SPanel> panel = PanelAtIndex(uint32_t(i));
            CF_FAIL_IF(!panel);
            SetPanelSize(*panel, canvas.GetProperty(cxd_PropertyId::kWidthId).GetInt32Value(),
                         canvas.GetProperty(cxd_PropertyId::kHeightId).GetInt32Value(), units);
            const cxd_PersistentObjectList faces = canvas.GetAggregations();
            CF_FAIL_IF(faces.GetChildCount() != 1);
            const cxd_PersistentObject face = faces.GetObjectWithTagAtIndex("*", 0);
            // A face that is turned down still leaves its panel, already sized above, so panel and
            // canvas indexes stay in step.
            if (ShouldImportFace(face))
                CF_FAIL_IF(!ImportFaceLayers(face, canvas, panel, units));
        }
        return true;
    });
}
