#pragma once

#include <optional>

#include "persistence/corvane/cxd_SiteImporter.h"
#include "persistence/ds_ImportedText.h"

class SSiteBodyText;

// Imports a placeholder ("ID_PLACEHOLDERSITE") as a placeholder-marked body-text site: centred black
// text, its frame as high as the text. Placeholders on arcs are not imported.
class cxd_PlaceholderSiteImporter : public cxd_SiteImporter
{
public:
    using cxd_SiteImporter::cxd_SiteImporter;

    HORef<SSite> Import(const cxd_PersistentObject& site, const cxd_PersistentObject& layer,
                        const cxd_PersistentObject& face, const cxd_PersistentObject& canvas,
                        const HORef<SPanel>& panel, int units) override;

    HORef<SSite> ImportAsBodyText(const cxd_PersistentObject& site, const cxd_PersistentObject& layer,
                                  const cxd_PersistentObject& face, const HORef<SPanel>& panel, int units);
    [[nodiscard]] static std::optional<ds_ImportedText::Formats>
    ConstructBodyTextAttributes(const cxd_PersistentObject& site);
    static bool AestheticlyAdjust(SSite& bodyText, const cxd_PersistentObject& site);
};
