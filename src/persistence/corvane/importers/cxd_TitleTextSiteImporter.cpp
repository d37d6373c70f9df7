#include "persistence/corvane/importers/cxd_TitleTextSiteImporter.h"

#include "foundation/cf_Failure.h"
#include "model/SSite.h"

HORef<SSite> cxd_TitleTextSiteImporter::Import(const cxd_PersistentObject&, const cxd_PersistentObject&,
                                               const cxd_PersistentObject&, const cxd_PersistentObject&,
                                               const HORef<SPanel>&, int)
{
    return CF_GUARDED(HORef<SSite>(), [&] {
        CF_FAIL();
        return HORef<SSite>();
    });
}
