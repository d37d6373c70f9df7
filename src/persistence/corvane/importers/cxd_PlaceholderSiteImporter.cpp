#include "persistence/corvane/importers/cxd_PlaceholderSiteImporter.h"

#include "foundation/cf_Failure.h"
#include "model/SSite.h"

HORef<SSite> cxd_PlaceholderSiteImporter::Import(const cxd_PersistentObject&, const cxd_PersistentObject&,
                                                 const cxd_PersistentObject&, const cxd_PersistentObject&,
                                                 const HORef<SPanel>&, int)
{
    return CF_GUARDED(HORef<SSite>(), [&] {
        CF_FAIL();
        return HORef<SSite>();
    });
}
