#pragma once

#include "persistence/corvane/cxd_SiteImporter.h"

class cxd_PlaceholderSiteImporter : public cxd_SiteImporter
{
public:
    using cxd_SiteImporter::cxd_SiteImporter;

    HORef<SSite> Import(const cxd_PersistentObject& site, const cxd_PersistentObject& layer,
                        const cxd_PersistentObject& face, const cxd_PersistentObject& canvas,
                        const HORef<SPanel>& panel, int units) override;
};
