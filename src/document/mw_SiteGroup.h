#pragma once

#include "document/mw_Site.h"
#include "platform/IndexSet.h"

// A group (site type 4). Groups are flat: the group site stands in its panel's list right before its
// members, each member carries the "member of the preceding group" flag, and the model group keeps
// the member count, nested groups' members included. Setting a new placement object on a top-level
// group moves every member with it (each member one undo step).
//
// Counts come from files and the clipboard: a run is never taken past the end of the list or past
// the run of the group that holds it (such a count is reported and cut).
class mw_SiteGroup : public mw_Site
{
    Q_OBJECT

public:
    explicit mw_SiteGroup(const HORef<SSite>& site);
    ~mw_SiteGroup() override;

    // The model group's member count; 0 (reported) without a model group.
    [[nodiscard]] int countOfGroupedSites() const override;
    // The run of members in the panel's list (nested members included); empty outside a panel.
    [[nodiscard]] pf::IndexSet subsitesIndexes() const override;
    [[nodiscard]] mw_SiteList subsites() const override;
    // How many groups deep the group goes, itself included: 1 without groups among its members.
    [[nodiscard]] int nestingDepth() const;
    // Makes the sites (in list order; the group was just inserted right before the first) its members:
    // sites between them move below the group, keeping their order. Answers the group's index after
    // the moves; 0 (reported) without a model group or outside a panel.
    uint32_t addSubsites(const mw_SiteList& sites);
    // Clears the direct members' flags (nested groups keep theirs) and answers their indexes; the group
    // site stays in the list.
    pf::IndexSet removeSubsitesLink();
    // No skewing, aspect ratio kept; a top-level group in a panel moves its members along.
    void setPlacement(const std::shared_ptr<mw_Placement>& placement) override;

    // The member count of the group at `index` of the list, cut to the list's end and to `runEnd`
    // (one past the last index the group may reach).
    [[nodiscard]] static uint32_t clampedCount(const mw_SiteList& sites, uint32_t index, uint32_t runEnd);

private:
    void registerUndoMarkGroup(const std::shared_ptr<mw_Site>& site, bool flag);
    static void registerMemberMark(pf::UndoManager& undo, const std::shared_ptr<mw_Site>& site, bool flag);
    void changeSiteZorder(const std::shared_ptr<mw_Site>& site, uint32_t oldIndex, uint32_t newIndex);
    [[nodiscard]] uint32_t indexInPanel() const;
};
