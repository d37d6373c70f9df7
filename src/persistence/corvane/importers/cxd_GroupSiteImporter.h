#pragma once

#include "persistence/corvane/cxd_SiteImporter.h"

// Converts a group site: its members are imported after the sites already on the panel, carried from
// the group's original frame into its actual one, and the group site is put in front of them.
class cxd_GroupSiteImporter : public cxd_SiteImporter
{
public:
    // Groups nested deeper than this are not followed; the group is left out.
    static constexpr int kMaxNesting = 64;

    using cxd_SiteImporter::cxd_SiteImporter;

    HORef<SSite> Import(const cxd_PersistentObject& site, const cxd_PersistentObject& layer,
                        const cxd_PersistentObject& face, const cxd_PersistentObject& canvas,
                        const HORef<SPanel>& panel, int units) override;
    HORef<SSite> ImportSite(const cxd_PersistentObject& member, const cxd_PersistentObject& layer,
                            const cxd_PersistentObject& face, const cxd_PersistentObject& canvas,
                            const HORef<SPanel>& panel, int units);
    // The group's frame as the members' positions are given in it (from) and as it stands (to).
    static bool ConstructGroupPlacements(Placement& from, Placement& to, const HORef<SPanel>& panel,
                                         const cxd_PersistentObject& site, const cxd_PersistentObject& face,
                                         int sourceUnits, int targetUnits);
    bool AdjustChildSitePlacements(const cxd_PersistentObject& site, const cxd_PersistentObject& layer,
                                   const cxd_PersistentObject& face, const cxd_PersistentObject& canvas,
                                   const HORef<SPanel>& panel, int units, std::size_t first,
                                   std::size_t count);
    // A rectangle placement from explicit values in source units; all zero when the units are 0.
    static Placement ConstructPlacement(int32_t x, int32_t y, int32_t width, int32_t height, float rotation,
                                        float skew, int32_t fx, int32_t fy, int32_t panelWidth,
                                        int32_t panelHeight, unsigned sourceUnits, unsigned targetUnits);
};
