/*
 * Marks the creation parameters as a photo frame, with a default-constructed photo placement and a
 * fixed internal status.
 */
#include "persistence/corvane/importers/cxd_PhotoFrameSiteImporter.h"

namespace {

constexpr uint16_t kPhotoFrameStatus = 1024;

} // namespace

void cxd_PhotoFrameSiteImporter::SetKindParameters(cxd_SiteCreationParameters& parameters) const
{
    parameters.siteType = cxd_SiteCreationParameters::kPhotoFrameSiteType;
    parameters.photoPlacement = PhotoPlacement();
    parameters.internalStatus = kPhotoFrameStatus;
}
