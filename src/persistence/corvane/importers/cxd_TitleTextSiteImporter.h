#pragma once

#include <optional>

#include "persistence/corvane/cxd_SiteImporter.h"
#include "persistence/ds_ImportedText.h"

class SSiteBodyText;

namespace cxd_ExPropertyKey {
// The merge field a converted title stood for ("kMergeFirstName" ...), saved with the document.
inline constexpr char kImportMergeFieldTypeKey[] = "importMergeFieldTypeKey";
} // namespace cxd_ExPropertyKey

// Imports a title ("ID_SITE" of an "ID_TEXT_OBJ") as a body-text site in the text's font, colours and
// alignment, with its frame fitted to the text.
class cxd_TitleTextSiteImporter : public cxd_SiteImporter
{
public:
    using cxd_SiteImporter::cxd_SiteImporter;

    HORef<SSite> Import(const cxd_PersistentObject& site, const cxd_PersistentObject& layer,
                        const cxd_PersistentObject& face, const cxd_PersistentObject& canvas,
                        const HORef<SPanel>& panel, int units) override;
    // The title's own modifier bits, added to those of the base conversion.
    bool ConvertModifiers(SSite& site, const cxd_PersistentObject& object,
                          const cxd_PersistentObject& resource) override;

    HORef<SSite> ImportAsBodyText(const cxd_PersistentObject& site, const cxd_PersistentObject& layer,
                                  const cxd_PersistentObject& face, const HORef<SPanel>& panel, int units);
    // None when the text's alignment, colours or font cannot be converted.
    [[nodiscard]] static std::optional<ds_ImportedText::Formats>
    ConstructBodyTextAttributes(const cxd_PersistentObject& site, const cxd_PersistentObject& resource);
    static bool ConvertMergeProperties(SSite& bodyText, const cxd_PersistentObject& site);
    static bool AestheticlyAdjust(SSite& bodyText, const cxd_PersistentObject& site,
                                  const cxd_PersistentObject& resource);
    static bool AestheticlyAdjustForRectPlacement(SSiteBodyText& bodyText,
                                                  const cxd_PersistentObject& resource);
};
