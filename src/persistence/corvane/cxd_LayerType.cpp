/*
 * Maps the subtype number of a layer to one of the layer kinds, so 205 gives kSitesLayer and 204
 * gives kLockedSitesLayer. Both failures, a wrong object type and an unlisted subtype, leave the
 * guarded block with kUnknownLayer.
 */
#include "persistence/corvane/cxd_LayerType.h"

#include "foundation/cf_Failure.h"
#include "persistence/corvane/cxd_PersistentObject.h"
#include "persistence/corvane/cxd_PropertyId.h"
#include "persistence/corvane/cxd_XmlId.h"

int cxd_LayerType::GetLayerType(const cxd_PersistentObject& layer)
{
    return CF_GUARDED(int(kUnknownLayer), [&] {
        CF_FAIL_IF(!layer.IsType(cxd_XmlId::kLayerTag));
        switch (layer.GetProperty(cxd_PropertyId::kSubtypeId).GetInt32Value()) {
        case 0:
        case 205:
            return int(kSitesLayer);
        case 200:
        case 201:
        case 204:
            return int(kLockedSitesLayer);
        case 202:
            return int(kHiddenLayer);
        case 203:
            return int(kBackgroundLayer);
        default:
            CF_FAIL();
        }
    });
}
