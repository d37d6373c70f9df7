#include "persistence/corvane/importers/cxd_PhotoFrameSiteImporter.h"

#include "foundation/CReportError.h"

namespace {

constexpr uint16_t kPhotoFrameStatus = 1024;

} // namespace

std::optional<cxd_SiteCreationParameters> cxd_PhotoFrameSiteImporter::GetCreationProperties(
    const cxd_PersistentObject& site, const cxd_PersistentObject& layer, const cxd_PersistentObject& face,
    const HORef<SPanel>& panel, int units)
{
    std::optional<cxd_SiteCreationParameters> parameters =
        cxd_GraphicSiteImporter::GetCreationProperties(site, layer, face, panel, units);
    if (!parameters) {
        CReportError::ReportError(__FILE__, __LINE__);
        return parameters;
    }
    parameters->siteType = cxd_SiteCreationParameters::kPhotoFrameSiteType;
    parameters->photoPlacement = PhotoPlacement();
    parameters->internalStatus = kPhotoFrameStatus;
    return parameters;
}
