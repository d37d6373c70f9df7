#pragma once

#include "persistence/corvane/importers/cxd_GraphicSiteImporter.h"

// Converts photo-frame sites into photo frames holding no photo yet.
class cxd_PhotoFrameSiteImporter : public cxd_GraphicSiteImporter
{
public:
    using cxd_GraphicSiteImporter::cxd_GraphicSiteImporter;
    std::optional<cxd_SiteCreationParameters>
    GetCreationProperties(const cxd_PersistentObject& site, const cxd_PersistentObject& layer,
                          const cxd_PersistentObject& face, const HORef<SPanel>& panel, int units) override;
};
