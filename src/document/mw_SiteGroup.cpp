/*
 * Turns a run of neighbouring sites in a panel's flat list into one group, takes such a group
 * apart, and moves its members when its placement changes. Membership is held twice, as a count in
 * the model group and as a flag on each member, so linking sets both. The walks that link and
 * unlink take run lengths from clampedCount, which keeps a stored count from reaching past the
 * list.
 */
#include "document/mw_SiteGroup.h"

#include <algorithm>

#include "document/mw_Panel.h"
#include "foundation/CReportError.h"
#include "model/SSiteGroup.h"
#include "platform/StringTable.h"
#include "platform/UndoManager.h"

namespace {

const SSiteGroup* modelGroup(const HORef<SSite>& site)
{
    return dynamic_cast<const SSiteGroup*>(site.get());
}

} // namespace

mw_SiteGroup::mw_SiteGroup(const HORef<SSite>& site) : mw_Site(site)
{
    if (placement()) {
        placement()->setCanSkew(false);
        placement()->setShouldMaintainAspectRatio(true);
    }
}

mw_SiteGroup::~mw_SiteGroup() = default;

int mw_SiteGroup::countOfGroupedSites() const
{
    const SSiteGroup* group = modelGroup(modelSite());
    if (!group) {
        CReportError::ReportError(__FILE__, __LINE__);
        return 0;
    }
    return group->GroupCount();
}

// An index past the list or a site that is no group gives 0. In a list of 6 with the group at 3, a
// stored count of 5 and no nearer runEnd, end is 6 and room is 2, so 2 is answered.
uint32_t mw_SiteGroup::clampedCount(const mw_SiteList& sites, uint32_t index, uint32_t runEnd)
{
    const SSiteGroup* group = index < sites.size() ? modelGroup(sites[index]->modelSite()) : nullptr;
    if (!group)
        return 0;
    const uint32_t end = std::min<uint32_t>(runEnd, uint32_t(sites.size()));
    const uint32_t room = end > index + 1 ? end - index - 1 : 0;
    const uint32_t count = group->GroupCount();
    if (count > room) {
        CReportError::ReportError(
            QStringLiteral("A group counts %1 members where %2 follow").arg(count).arg(room), __FILE__,
            __LINE__);
        return room;
    }
    return count;
}

uint32_t mw_SiteGroup::indexInPanel() const
{
    return panel() ? panel()->indexOfSite(this) : pf::kNotFound;
}

pf::IndexSet mw_SiteGroup::subsitesIndexes() const
{
    const uint32_t index = indexInPanel();
    if (index == pf::kNotFound)
        return {};
    const uint32_t count = clampedCount(panel()->sites(), index, UINT32_MAX);
    return pf::IndexSet::range(index + 1, count);
}

mw_SiteList mw_SiteGroup::subsites() const
{
    mw_SiteList members;
    if (!panel())
        return members;
    for (uint32_t index : subsitesIndexes())
        members.push_back(panel()->sites()[index]);
    return members;
}

// For members H (count 3), a, K (count 1), b, H pushes the run end 4 and K pushes another 4 on
// top; the stack reaches 2 and the answer is 3.
int mw_SiteGroup::nestingDepth() const
{
    // The runs of the member groups open inside the group's own; the deepest stack of them.
    const mw_SiteList members = subsites();
    std::vector<std::size_t> runEnds;
    std::size_t deepest = 0;
    for (std::size_t i = 0; i < members.size(); ++i) {
        while (!runEnds.empty() && runEnds.back() <= i)
            runEnds.pop_back();
        if (members[i]->siteType() != kGroup)
            continue;
        runEnds.push_back(i + 1 + std::size_t(std::max(0, members[i]->countOfGroupedSites())));
        deepest = std::max(deepest, runEnds.size());
    }
    return 1 + int(deepest);
}

void mw_SiteGroup::registerUndoMarkGroup(const std::shared_ptr<mw_Site>& site, bool flag)
{
    pf::UndoManager* undo = undoManager();
    if (!undo) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    if (!undo->isUndoRegistrationEnabled())
        return;
    registerMemberMark(*undo, site, flag);
    undo->setActionName(pf::StringTable::commandName("undo group"));
}

void mw_SiteGroup::registerMemberMark(pf::UndoManager& undo, const std::shared_ptr<mw_Site>& site, bool flag)
{
    // The member flag records no undo of its own: each step registers the next, so redo marks again.
    undo.registerUndo(site.get(), [&undo, site, flag] {
        site->setMemberOfGroup(!flag);
        registerMemberMark(undo, site, !flag);
    });
}

void mw_SiteGroup::changeSiteZorder(const std::shared_ptr<mw_Site>& site, uint32_t oldIndex,
                                    uint32_t newIndex)
{
    mw_Panel* owner = panel();
    if (owner->removeSite(oldIndex))
        owner->insertSite(site, newIndex);
}

// For the list G, A, X, B with A and B given, A is marked, X goes from index 2 to index 0 and
// first grows to 2. B, still at index 3, is marked, and the answer is 1, where G now stands.
uint32_t mw_SiteGroup::addSubsites(const mw_SiteList& sites)
{
    SSiteGroup* group = dynamic_cast<SSiteGroup*>(modelSite().get());
    if (!group || !panel() || sites.empty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return 0;
    }
    mw_Panel* owner = panel();
    uint32_t first = owner->indexOfSite(sites.front().get());
    const uint32_t last = owner->indexOfSite(sites.back().get());
    if (first == pf::kNotFound || last == pf::kNotFound || last < first || first == 0) {
        CReportError::ReportError(__FILE__, __LINE__);
        return 0;
    }
    uint32_t count = 0;
    for (const auto& site : sites) {
        const uint32_t index = owner->indexOfSite(site.get());
        count += 1 + (site->siteType() == kGroup ? clampedCount(owner->sites(), index, UINT32_MAX) : 0);
    }
    group->SetGroupCount(uint16_t(std::min<uint32_t>(count, UINT16_MAX)));
    for (uint32_t d = first; d <= last && d < owner->sites().size(); ++d) {
        const std::shared_ptr<mw_Site> site = owner->sites()[d];
        if (std::find(sites.begin(), sites.end(), site) != sites.end()) {
            site->setMemberOfGroup(true);
            registerUndoMarkGroup(site, true);
            // Jumps over the nested run: its sites need not be in the given list and would then be
            // moved out of the group as strangers.
            if (site->siteType() == kGroup)
                d += clampedCount(owner->sites(), d, UINT32_MAX);
        } else if (site.get() != this) {
            // first - 1 is the group's own index, so the stranger takes it and pushes the group up
            // by one. Sites after d keep their indexes, so d needs no correction.
            changeSiteZorder(site, d, first - 1);
            ++first;
        }
    }
    return first - 1;
}

// With the group at 2 and a count of 4, a plain site at 3, a group of 1 at 4 and a plain site at
// 6, the indexes 3, 4 and 6 are answered and 5 is stepped over.
pf::IndexSet mw_SiteGroup::removeSubsitesLink()
{
    pf::IndexSet direct;
    const uint32_t index = indexInPanel();
    if (index == pf::kNotFound)
        return direct;
    const mw_SiteList& sites = panel()->sites();
    uint32_t i = index + 1;
    uint32_t n = clampedCount(sites, index, UINT32_MAX);
    while (n != 0 && i < sites.size()) {
        const std::shared_ptr<mw_Site> site = sites[i];
        site->setMemberOfGroup(false);
        registerUndoMarkGroup(site, false);
        direct.add(i);
        // A nested group keeps its members; its run never reaches past this one.
        const uint32_t nested = site->siteType() == kGroup ? clampedCount(sites, i, i + n) : 0;
        // The nested run was cut to i + n, so it is at most n - 1 long and the unsigned n cannot
        // wrap below zero.
        i += nested + 1;
        n -= nested + 1;
    }
    return direct;
}

void mw_SiteGroup::setPlacement(const std::shared_ptr<mw_Placement>& newPlacement)
{
    if (newPlacement == placement())
        return;
    // Cloned before the base swaps the placement, as moving the members needs both the old and the
    // new values.
    const std::shared_ptr<mw_Placement> old = placement() ? placement()->clone() : nullptr;
    if (newPlacement) {
        newPlacement->setCanSkew(false);
        newPlacement->setShouldMaintainAspectRatio(true);
    }
    mw_Site::setPlacement(newPlacement);
    // A nested group stops here. The loop of its top-level group follows the flags, not the
    // counts, so it reaches nested members too, and they would move twice.
    if (!old || !newPlacement || memberOfGroup() || !panel())
        return;
    const mw_SiteList sites = panel()->sites();
    for (uint32_t i = indexInPanel() + 1; i < sites.size() && sites[i]->memberOfGroup(); ++i)
        sites[i]->groupEditPlacement(old->placement(), newPlacement->placement());
}
