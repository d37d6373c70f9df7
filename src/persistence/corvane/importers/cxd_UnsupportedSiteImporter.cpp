/*
 * Answers for a site kind that cannot be converted: it logs the kind, local name and id, then
 * returns a null site without using the layer, face, canvas or panel.
 */
#include "persistence/corvane/importers/cxd_UnsupportedSiteImporter.h"

#include "foundation/cf_Failure.h"
#include "model/SSite.h"
#include "persistence/corvane/cxd_SiteType.h"

HORef<SSite> cxd_UnsupportedSiteImporter::Import(const cxd_PersistentObject& site,
                                                 const cxd_PersistentObject&, const cxd_PersistentObject&,
                                                 const cxd_PersistentObject&, const HORef<SPanel>&, int)
{
    return CF_GUARDED(HORef<SSite>(), [&] {
        CF_FAIL_IF(site.IsEmpty());
        const cf_AutoRef<QString> name = site.GetLocalName();
        const cf_AutoRef<QString> id = site.GetId();
        CReportError::ReportError(QStringLiteral("Not importing %1<%2,%3>")
                                      .arg(cxd_SiteType::SiteTypeAsString(mSiteType),
                                           name ? *name : QString(), id ? *id : QString()),
                                  __FILE__, __LINE__);
        // Null is also the guard's fallback, so the result alone does not tell an unsupported site
        // from an empty element.
        return HORef<SSite>();
    });
}
