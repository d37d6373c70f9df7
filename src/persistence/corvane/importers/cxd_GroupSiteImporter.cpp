/*
 * Imports a group site as a run in the panel's flat site list: the group first, its members
 * directly behind it. Import appends the members, moves them from the group's original box to its
 * present one, and only then builds the group site and inserts it in front. A member may itself be
 * a group, so Import can be entered again through ImportSite, with a per-thread counter limiting
 * the depth. Positions in the list tie the steps together, so member importers must add their
 * sites at the end.
 */
#include "persistence/corvane/importers/cxd_GroupSiteImporter.h"

#include <iterator>
#include <limits>

#include <QCoreApplication>

#include "foundation/cf_Failure.h"
#include "model/SPanel.h"
#include "model/SSiteGroup.h"
#include "model/mw_SiteFactory.h"
#include "persistence/corvane/cxd_Importer.h"
#include "persistence/corvane/cxd_PropertyId.h"
#include "persistence/corvane/cxd_XmlId.h"
#include "persistence/ds_ImportNotes.h"

namespace {

constexpr uint16_t kGroupStatus = 0x400;
constexpr int16_t kGroupEditMode = 2;

// One counter per thread, so that imports running side by side do not add to each other's depth.
thread_local int tNesting = 0;

// Counts the groups being imported on this thread, the one in hand included.
class NestingLevel
{
public:
    // Raising in the constructor and lowering in the destructor keeps the count right on every way
    // out, exceptions included. A copy would lower it twice for one raise, hence the deleted copy
    // operations.
    NestingLevel() { ++tNesting; }
    ~NestingLevel() { --tNesting; }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;
};

// Import remembers positions rather than iterators, since a position still means the same place
// after sites are appended. It must not exceed the size of the list.
SPanel::SiteList::iterator At(SPanel::SiteList& sites, std::size_t position)
{
    return std::next(sites.begin(), std::ptrdiff_t(position));
}

} // namespace

Placement cxd_GroupSiteImporter::ConstructPlacement(int32_t x, int32_t y, int32_t width, int32_t height,
                                                    float rotation, float skew, int32_t fx, int32_t fy,
                                                    int32_t panelWidth, int32_t panelHeight,
                                                    unsigned sourceUnits, unsigned targetUnits)
{
    // The result on failure: a placement with no stretch and type 0.
    Placement zero;
    zero.xStretch = 0;
    zero.type = 0;
    return CF_GUARDED(zero, [&] {
        CF_FAIL_IF(sourceUnits == 0);
        const auto conv = [&](double value) {
            return int64_t(Convert(value, int(sourceUnits), int(targetUnits)));
        };
        const int64_t length = conv(width);
        const int64_t breadth = conv(height);
        Placement placement;
        placement.length = ClampLength(length);
        placement.breadth = ClampLength(breadth);
        // The pivot is the distance from the panel's centre to the box's centre. With a left edge
        // at 10, a length of 20 and a panel 100 wide, it is 10 - (100 - 20) / 2 = -30: the box's
        // centre is at 20, the panel's at 50. The panel's size is already in target units and is
        // not converted. Adding as double keeps x + fx from overflowing 32 bits.
        placement.pivot.x = ClampCoordinate(conv(double(x) + fx) - (panelWidth - length) / 2);
        placement.pivot.y = ClampCoordinate(conv(double(y) + fy) - (panelHeight - breadth) / 2);
        placement.baselineAngle = Angle(rotation);
        placement.skew = Angle(skew);
        placement.xStretch = Placement::kUnitStretch;
        placement.type = Placement::kRectangle;
        placement.lengthFraction = 0;
        return placement;
    });
}

bool cxd_GroupSiteImporter::ConstructGroupPlacements(Placement& from, Placement& to,
                                                     const HORef<SPanel>& panel,
                                                     const cxd_PersistentObject& site,
                                                     const cxd_PersistentObject& face, int sourceUnits,
                                                     int targetUnits)
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(!panel || site.IsEmpty() || face.IsEmpty() || sourceUnits <= 0);
        int32_t fx = 0;
        int32_t fy = 0;
        FaceOffset(face, fx, fy);
        const int32_t width = panel->GetPanelStruct().layoutWidth;
        const int32_t height = panel->GetPanelStruct().layoutHeight;
        const auto property = [&](int id) { return site.GetProperty(id).GetInt32Value(); };
        const auto angle = [&](int id) { return site.GetProperty(id).GetFloatValue(); };
        // The two boxes describe the group's own change of shape. A group first 200 wide, now 100
        // wide at x 50, gives a from box 200 wide at 0 and a to box 100 wide at 50, the latter
        // with rotation and skew. Both use the same face offset and panel size, so these do not
        // add to the difference.
        to = ConstructPlacement(property(cxd_PropertyId::kXposId), property(cxd_PropertyId::kYposId),
                                property(cxd_PropertyId::kWidthId), property(cxd_PropertyId::kHeightId),
                                angle(cxd_PropertyId::kRotationangleId), angle(cxd_PropertyId::kSkewangleId),
                                fx, fy, width, height, unsigned(sourceUnits), unsigned(targetUnits));
        from = ConstructPlacement(0, 0, property(cxd_PropertyId::kOriginalwidthId),
                                  property(cxd_PropertyId::kOriginalheightId), 0.0f, 0.0f, fx, fy, width,
                                  height, unsigned(sourceUnits), unsigned(targetUnits));
        return true;
    });
}

bool cxd_GroupSiteImporter::AdjustChildSitePlacements(const cxd_PersistentObject& site,
                                                      const cxd_PersistentObject&,
                                                      const cxd_PersistentObject& face,
                                                      const cxd_PersistentObject&, const HORef<SPanel>& panel,
                                                      int units, std::size_t first, std::size_t count)
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(!site.IsType(cxd_XmlId::kGroupSiteTag));
        Placement from;
        Placement to;
        // This call also refuses a null panel, so it must stay ahead of the first use of panel
        // below.
        CF_FAIL_IF(
            !ConstructGroupPlacements(from, to, panel, site, face, units, int(cxd_Importer::kLayoutUnits)));
        SPanel::SiteList& sites = panel->GetSiteList();
        // Checked before walking, since stepping past the end of the list would be undefined.
        CF_FAIL_IF(first + count > sites.size());
        // The range takes in nested groups together with their members, so an inner member is
        // moved first by its own group and then by the outer one.
        for (auto member = At(sites, first); count > 0; ++member, --count)
            (*member)->GroupEditPlacement(from, to, kGroupEditMode);
        return true;
    });
}

HORef<SSite> cxd_GroupSiteImporter::ImportSite(const cxd_PersistentObject& member,
                                               const cxd_PersistentObject& layer,
                                               const cxd_PersistentObject& face,
                                               const cxd_PersistentObject& canvas, const HORef<SPanel>& panel,
                                               int units)
{
    return CF_GUARDED(HORef<SSite>(), [&] {
        CF_FAIL_IF(member.IsEmpty() || !panel);
        HORef<SSite> site = ImportWithImporterOfKind(member, layer, face, canvas, panel, units, mDocument,
                                                     mModel, mGraphicsFolder);
        CF_FAIL_IF(!site);
        return site;
    });
}

HORef<SSite> cxd_GroupSiteImporter::Import(const cxd_PersistentObject& site,
                                           const cxd_PersistentObject& layer,
                                           const cxd_PersistentObject& face,
                                           const cxd_PersistentObject& canvas, const HORef<SPanel>& panel,
                                           int units)
{
    // Declared outside the guarded body, so the current group is counted before the depth is
    // tested and until Import returns.
    const NestingLevel nesting;
    return CF_GUARDED(HORef<SSite>(), [&] {
        CF_FAIL_IF(!site.IsType(cxd_XmlId::kGroupSiteTag) || !panel);
        // Tested before any member is imported, which is what ends the recursion. The enclosing
        // group gets an empty result for this member and goes on with the next.
        if (tNesting > kMaxNesting) {
            ds_ImportNotes::Note(QCoreApplication::translate(ds_ImportNotes::kContext,
                                                             "Groups nested too deeply were left out."));
            CF_FAIL();
        }
        SPanel::SiteList& sites = panel->GetSiteList();
        // Marks where this group's run begins; it serves as the start of the members, the place of
        // the group and the point to roll back to.
        const std::size_t before = sites.size();
        const cxd_PersistentObjectList members = site.GetAggregations();
        const int count = members.GetChildCount();
        for (int i = 0; i < count; ++i) {
            const cxd_PersistentObject member = members.GetObjectWithTagAtIndex("*", i);
            // A member that fails is left out without failing the group. For a nested group the
            // mark goes on its group site here; its members were marked by its own import.
            if (const HORef<SSite> imported = ImportSite(member, layer, face, canvas, panel, units))
                imported->SetMemberOfGroup(true);
        }
        // Taken from the growth of the list, not from the number of members: a photo and a nested
        // group of three add 1 + 1 + 3 = 5 sites.
        const std::size_t added = sites.size() - before;
        try {
            // The group stores its count in 16 bits, so more than 65535 sites would be cut to a
            // wrong number.
            CF_FAIL_IF(added > std::numeric_limits<uint16_t>::max());
            // Done before the group is inserted, while the range starting at before holds members
            // only; afterwards the group itself would be moved and the last member missed.
            CF_FAIL_IF(!AdjustChildSitePlacements(site, layer, face, canvas, panel, units, before, added));
            Placement placement;
            CF_FAIL_IF(
                !ConvertSitePlacement(placement, panel, site, face, units, int(cxd_Importer::kLayoutUnits)));
            HORef<SSite> group =
                mw_SiteFactory::ConstructSite(SSite::kGroupKind, kGroupStatus, placement.pivot,
                                              placement.length, placement.breadth, 0, nullptr);
            auto* groupSite = dynamic_cast<SSiteGroup*>(group.get());
            CF_FAIL_IF(!groupSite);
            // The factory received only pivot, length and breadth; this adds the rest, such as
            // rotation and skew.
            group->SetPlacement(placement);
            groupSite->SetGroupCount(uint16_t(added));
            // With before at 4 and three members at 4 to 6, the group takes 4 and the members move
            // to 5 to 7.
            sites.insert(At(sites, before), group);
            return group;
        } catch (...) {
            // The members go again when the group cannot be made around them.
            sites.erase(At(sites, before), sites.end());
            // Passed on so that the enclosing guard still turns the failure into an empty result.
            throw;
        }
    });
}
