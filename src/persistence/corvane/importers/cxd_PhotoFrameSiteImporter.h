#pragma once

#include "persistence/corvane/importers/cxd_GraphicSiteImporter.h"

// Converts photo-frame sites into photo frames holding no photo yet.
class cxd_PhotoFrameSiteImporter : public cxd_GraphicSiteImporter
{
public:
    using cxd_GraphicSiteImporter::cxd_GraphicSiteImporter;

protected:
    void SetKindParameters(cxd_SiteCreationParameters& parameters) const override;
};
