// The Arrange commands of the editing window: z-order, grouping, content alignment, centring, nudges,
// magnify and rotate gestures and the text-arc toggles. Each is one undo step between two selection
// mementos. A selected group always moves, scales and turns as a unit with its members.
#include "workspace/mw_WindowController.h"

#include <algorithm>
#include <vector>

#include "document/mw_Document.h"
#include "document/mw_SiteBodyText.h"
#include "document/mw_SiteGroup.h"
#include "foundation/CReportError.h"
#include "model/SSite.h"
#include "model/mw_SiteFactory.h"
#include "platform/UndoManager.h"
#include "workspace/WorkspaceCommands.h"
#include "workspace/mw_WindowControllerClipboard.h"

namespace {

constexpr uint16_t kGroupStatus = 1024;
// A nudge at 100 % zoom moves 32 units; the step shrinks as the zoom grows.
constexpr double kNudgeScale = 3200.0;
// Baseline angles count 65536 to a full turn, so 90 degrees is 16384.
constexpr double kFullTurn = 65536.0;

// One content alignment command: `key` picks the axis and `value` is what gets stored in the site
// for it.
struct Alignment
{
    const char* id;
    const char* title;
    const char* key;
    quint8 value;
};

// These keys are compared by address, not by text. Table rows and callers must pass these very
// arrays, as an equal string stored elsewhere would be taken for the vertical key.
constexpr char kAlignX[] = "alignX";
constexpr char kAlignY[] = "alignY";

// The order here is also the order of the alignment menu, with the horizontal rows first.
constexpr Alignment kAlignments[] = {
    {"alignLeft:", "Left", kAlignX, 0},
    {"alignCenterHorizontally:", "Center Horizontally", kAlignX, 16},
    {"alignRight:", "Right", kAlignX, 32},
    {"alignJustifyLetters:", "Justify (Letters)", kAlignX, 48},
    {"alignJustifyWords:", "Justify (Words)", kAlignX, 64},
    {"alignStretchHorizontally:", "Stretch Horizontally", kAlignX, 80},
    {"alignTop:", "Top", kAlignY, 0},
    {"alignCenterVertically:", "Center Vertically", kAlignY, 1},
    {"alignBottom:", "Bottom", kAlignY, 2},
    {"alignJustifyVertically:", "Justify Vertically", kAlignY, 3},
    {"alignStretchVertically:", "Stretch Vertically", kAlignY, 4},
};

// One arrow-key move. `direction` is a unit vector with y growing downwards, which nudge()
// multiplies by the step for the current zoom.
struct Nudge
{
    const char* id;
    const char* commandName;
    QPoint direction;
    int key;
};

constexpr Nudge kNudges[] = {
    {"moveSelectedSitesUp:", "Move Sites Up", {0, -1}, Qt::Key_Up},
    {"moveSelectedSitesDown:", "Move Sites Down", {0, 1}, Qt::Key_Down},
    {"moveSelectedSitesLeft:", "Move Sites Left", {-1, 0}, Qt::Key_Left},
    {"moveSelectedSitesRight:", "Move Sites Right", {1, 0}, Qt::Key_Right},
};

quint8 alignValue(const mw_Site& site, const char* key)
{
    return key == kAlignX ? site.alignX() : site.alignY();
}

// Joins the subsites of each given site, in the order given. The given sites themselves are not in
// the result.
mw_SiteList groupMembers(const mw_SiteList& sites)
{
    mw_SiteList members;
    for (const auto& site : sites) {
        const mw_SiteList run = site->subsites();
        members.insert(members.end(), run.begin(), run.end());
    }
    return members;
}

// The selected sites bottom first, each group followed by its members: the block the z-order commands
// take out and put back, so that every group still precedes its members afterwards.
mw_SiteList zOrderBlock(const mw_SiteList& selected)
{
    mw_SiteList block;
    for (const auto& site : selected) {
        block.push_back(site);
        const mw_SiteList members = groupMembers({site});
        block.insert(block.end(), members.begin(), members.end());
    }
    return block;
}

// Changes the site's geometry. A group gets a new placement object, which carries its members along.
template <class Change> void changePlacement(mw_Site& site, Change&& change)
{
    // Sites other than groups are changed directly in their own placement object.
    if (site.siteType() != mw_Site::kGroup) {
        change(*site.placement());
        return;
    }
    // The change is made on a clone, so the group's present placement stays as it was until
    // setPlacement() receives the new one.
    std::shared_ptr<mw_Placement> moved = site.placement()->clone();
    change(*moved);
    site.setPlacement(moved);
}

} // namespace

namespace {

using Window = mw_WindowController;

// The top-level site below the n-th of the page list (0 when there is none).
uint32_t forwardSiteIndex(const Window& w, uint32_t n)
{
    // Walks down from n - 1 past group members, so that a block put at the result never lands
    // between a group and its members. In the list A, G, m1, m2, B with m1 and m2 in G, n = 4
    // skips 3 and 2 and gives 1, the place of G. The clamp keeps an n past the end within the
    // list.
    const mw_SiteList& sites = w.selection().sites().arrangedObjects();
    for (uint32_t i = std::min<uint32_t>(n, uint32_t(sites.size())); i-- > 0;) {
        if (!sites[i]->memberOfGroup())
            return i;
    }
    return 0;
}

bool soleSiteAligned(const Window& w, quint8 value, const char* key)
{
    // With several sites selected the answer is false even if they agree, so no alignment item is
    // checked then.
    const mw_SiteList selected = w.selection().selectedSites();
    return selected.size() == 1 && alignValue(*selected.front(), key) == value;
}

bool groupSelected(const Window& w)
{
    // One group among the selected sites is enough; ungroup() passes over the others.
    const mw_SiteList selected = w.selection().selectedSites();
    return std::any_of(selected.begin(), selected.end(),
                       [](const auto& site) { return site->siteType() == mw_Site::kGroup; });
}

// Moves the sites and the members of the selected groups.
void translateSites(const Window& w, const mw_SiteList& sites, const QPointF& delta)
{
    // The members come from the selection, not from `sites`, so callers must pass the selected
    // sites. Here members are moved one by one, unlike in changePlacement(), where the group's new
    // placement carries them.
    for (const auto& member : groupMembers(w.selection().selectedSites()))
        member->translatePlacementBy(delta);
    for (const auto& site : sites)
        site->translatePlacementBy(delta);
}

// Z-order: the block leaves the page and comes back at the target, as one step.
// `target` answers where the block goes in the list without it (kNotFound: on top), from the first
// selected index and the block.
void arrange(Window& w, const char* commandName,
             const std::function<uint32_t(uint32_t, const mw_SiteList&)>& target)
{
    mw_SiteSelection& selection = w.selection();
    const mw_SiteList selected = selection.selectedSites();
    if (selected.empty())
        return;
    selection.performBracketed(commandName, [&] {
        const uint32_t first = selection.sites().selectionIndex();
        const mw_SiteList block = zOrderBlock(selected);
        // The target is worked out while the block is still in the list, because the target
        // functions look up neighbours by their present indexes. Their answer, however, counts
        // positions as they will be once the block is gone.
        const uint32_t at = target(first, block);
        selection.sites().removeObjects(block);
        const uint32_t count = selection.sites().count();
        // pf::kNotFound becomes the end of the shortened list, which is the top; any other answer
        // is clamped to that end.
        const uint32_t index = at == pf::kNotFound ? count : std::min(at, count);
        selection.sites().insertObjects(block, pf::IndexSet::range(index, uint32_t(block.size())));
        selection.removeSubSelectedIndexes(block);
    });
}

// Above the next top-level site (with its members) over the block; on top when there is none.
uint32_t forwardTarget(const Window& w, uint32_t first, const mw_SiteList& block)
{
    const mw_SiteList& sites = w.selection().sites().arrangedObjects();
    const auto inBlock = [&](uint32_t i) {
        return std::find(block.begin(), block.end(), sites[i]) != block.end();
    };
    // Skips the selected sites that lie directly above the first one, to find the first site that
    // is not part of the block.
    uint32_t next = first;
    while (next < sites.size() && inBlock(next))
        ++next;
    if (next >= sites.size())
        return pf::kNotFound;
    // The members of that site come right after it, so the place to insert is past the last of
    // them.
    uint32_t above = next + 1;
    while (above < sites.size() && sites[above]->memberOfGroup())
        ++above;
    // Counted in the list without the block: less the block's sites below it.
    uint32_t below = 0;
    // With A selected in the list A, G, m1, B and m1 in G, `next` is 1 and `above` is 3. One block
    // site lies below, so the result is 2: in G, m1, B that is between m1 and B. Counting can
    // start at `first`, as no block site lies lower.
    for (uint32_t i = first; i < above; ++i)
        below += inBlock(i);
    return above - below;
}

// Whether the selection can become one group: groups stay within the depth a paste takes.
bool groupable(const Window& w)
{
    // A single site cannot form a group.
    const mw_SiteList selected = w.selection().selectedSites();
    if (selected.size() < 2)
        return false;
    // Stays 0 when no group is selected. The comparison below is strict because the new group adds
    // one level around the deepest one selected.
    int deepest = 0;
    for (const auto& site : selected) {
        if (const auto* group = dynamic_cast<const mw_SiteGroup*>(site.get()))
            deepest = std::max(deepest, group->nestingDepth());
    }
    return deepest < mw_WindowControllerClipboard::kMaximumGroupNesting;
}

void group(Window& w)
{
    mw_SiteSelection& selection = w.selection();
    const mw_SiteList selected = selection.selectedSites();
    if (selected.empty() || !groupable(w))
        return;
    // Starts as a null rectangle, which united() ignores, and grows to cover the selected sites
    // and the members of selected groups.
    QRectF bounds;
    for (const auto& site : selection.allSelectedSites())
        bounds = bounds.united(site->placement()->bounds());
    // The centre of the bounds with the fraction dropped: x = 10 and width 25 give 22.5, stored as
    // 22.
    const APoint pivot{int16_t(int(bounds.x() + bounds.width() / 2)),
                       int16_t(int(bounds.y() + bounds.height() / 2))};
    const HORef<SSite> model =
        mw_SiteFactory::ConstructSite(SSite::kGroupKind, kGroupStatus, pivot, uint16_t(int(bounds.width())),
                                      uint16_t(int(bounds.height())), 0, nullptr);
    const auto group = std::dynamic_pointer_cast<mw_SiteGroup>(mw_Site::siteWithSSiteRef(model));
    // This leaves before the bracket opens, so a failure adds no undo step and does not touch the
    // page.
    if (!group) {
        CReportError::ReportError(QStringLiteral("No group site"), __FILE__, __LINE__);
        return;
    }
    selection.performBracketed("Group", [&] {
        // The group goes in at the first selected index, below the sites it takes in, which keeps
        // a group ahead of its members. The old selection is dropped next, and the index that
        // addSubsites() returns becomes the new one. `selected` was copied earlier, so clearing
        // the selection does not lose the sites.
        selection.sites().insertObject(group, selection.sites().selectionIndex());
        selection.deselectAll();
        selection.sites().setSelectionIndex(group->addSubsites(selected));
    });
    Window::recordUsageEvent(85, QStringLiteral("group"));
}

void ungroup(Window& w)
{
    mw_SiteSelection& selection = w.selection();
    // The groups are gathered before anything changes, because the loop below alters the selection
    // it would otherwise be reading.
    mw_SiteList groups;
    for (const auto& site : selection.selectedSites()) {
        if (site->siteType() == mw_Site::kGroup)
            groups.push_back(site);
    }
    selection.performBracketed("Ungroup", [&] {
        for (const auto& site : groups) {
            auto* group = dynamic_cast<mw_SiteGroup*>(site.get());
            if (!group)
                continue;
            // Read again in each round, since the previous round changed both the list and the
            // selection.
            pf::IndexSet indexes = selection.selectionIndexes();
            // The indexes of the freed members are added while the group is still in the list,
            // which is the list they refer to. The group is removed after that, leaving its former
            // members on the page.
            indexes.add(group->removeSubsitesLink());
            selection.sites().setSelectionIndexes(indexes);
            selection.sites().removeObjects({site});
        }
    });
    Window::recordUsageEvent(85, QStringLiteral("ungroup"));
}

// Content alignment: on the selected sites and on the members of the selected groups.
void align(Window& w, const Alignment& alignment)
{
    // Taken once before the step begins; each site in it gets the value for one axis and keeps its
    // setting for the other.
    const mw_SiteList all = w.selection().allSelectedSites();
    w.selection().performBracketed(alignment.title, [&] {
        for (const auto& site : all) {
            if (alignment.key == kAlignX)
                site->setAlignX(alignment.value);
            else
                site->setAlignY(alignment.value);
        }
    });
    Window::recordUsageEvent(81, QStringLiteral("align"));
}

// Centring: each selected site, a group with its members.
void centre(Window& w, const char* commandName, bool horizontal, const std::function<double()>& value)
{
    const mw_SiteList selected = w.selection().selectedSites();
    if (selected.empty())
        return;
    // Evaluated after the check for an empty selection, since firstSelected() needs at least one
    // site. It is also evaluated before any site moves, so that all sites go to the same
    // coordinate.
    const double to = value();
    w.selection().performBracketed(commandName, [&] {
        for (const auto& site : selected) {
            changePlacement(*site, [&](mw_Placement& placement) {
                horizontal ? placement.setXPos(to) : placement.setYPos(to);
            });
        }
    });
}

// Requires a selection that is not empty. The first site in the selection's order is the anchor
// that the others line up with.
double firstSelected(const Window& w, bool horizontal)
{
    const mw_SiteList selected = w.selection().selectedSites();
    return horizontal ? selected.front()->placement()->xPos() : selected.front()->placement()->yPos();
}

// Nudges, by a step that keeps their distance on screen the same at every zoom.
void nudge(Window& w, const Nudge& nudge)
{
    const mw_SiteList selected = w.selection().selectedSites();
    if (selected.empty())
        return;
    // Zoom is in percent: 100 gives a step of 32, 200 gives 16 and 400 gives 8. Values of 1 or
    // less count as 1, which also rules out a division by zero.
    const double step = kNudgeScale / (w.zoom() > 1 ? w.zoom() : 1);
    w.selection().performBracketed(nudge.commandName,
                                   [&] { translateSites(w, selected, QPointF(nudge.direction) * step); });
    // Nudges of one selection in a row are one step, whichever way they go.
    if (pf::UndoManager* undo = w.document() ? w.document()->undoManager() : nullptr) {
        // The key is made of the addresses of the selected sites. The same sites in the same order
        // give the same key, while another selection gives another key and so starts a step of its
        // own.
        QString run = QStringLiteral("nudge");
        for (const auto& site : selected)
            run += QLatin1Char(' ') + QString::number(quintptr(site.get()), 16);
        undo->setContinuationKey(run);
    }
}

// Gestures.
void transform(Window& w, const char* commandName, const std::function<void(mw_Placement&)>& change)
{
    // The change runs once per selected site and starts from that site's own placement, so sites
    // of different sizes or angles keep their differences. Groups pass through changePlacement()
    // and take their members along.
    const mw_SiteList selected = w.selection().selectedSites();
    w.selection().performBracketed(commandName, [&] {
        for (const auto& site : selected)
            changePlacement(*site, change);
    });
}

// Text on arcs: the arc of the toggle, or straight again.
void toggleArc(Window& w, const char* commandName, int arcType)
{
    const mw_SiteList selected = w.selection().selectedSites();
    w.selection().performBracketed(commandName, [&] {
        for (const auto& site : selected) {
            // Sites without text are left as they are.
            if (!site->holdsText())
                continue;
            mw_Placement& placement = *site->placement();
            // A box taller than its lines would bend into a circle with the words at its foot: the arc is
            // made from the box its lines take.
            if (placement.placementType() == mw_Placement::kRectangleType)
                if (auto* text = dynamic_cast<mw_SiteBodyText*>(site.get()))
                    text->fitHeightToText();
            // Choosing the arc a site already has makes it a rectangle again. Choosing the other
            // arc switches straight over, without a rectangle in between.
            placement.convertPlacementTypeTo(
                placement.placementType() == arcType ? mw_Placement::kRectangleType : arcType);
        }
    });
}

void canBringForward(Window& w, pf::ActionState& state)
{
    state.enabled = w.selection().canSelectNextSite();
}

void canSendBackward(Window& w, pf::ActionState& state)
{
    state.enabled = w.selection().canSelectPreviousSite();
}

// Lining up centres needs a second site: a single one would be its own anchor and stay where it
// is.
void severalSelected(Window& w, pf::ActionState& state)
{
    state.enabled = w.selection().selectionIndexes().count() > 1;
}

// The toggles could work through several sites, but the commands are offered for exactly one that
// holds text.
void oneBodyText(Window& w, pf::ActionState& state)
{
    const mw_SiteList selected = w.selection().selectedSites();
    state.enabled = selected.size() == 1 && selected.front()->holdsText();
}

std::vector<WindowCommand> arrangeRows()
{
    using pf::Need;
    // A row holds the command's id, what it needs, its action and, for some rows, a function that
    // sets its state. Alignments and nudges are appended from their tables further down.
    std::vector<WindowCommand> rows = {
        {"arrangeBringToFront:", Need::Selection,
         [](Window& w, const QVariant&) {
             // Not found means on top, whatever the block is.
             arrange(w, "Bring to Front", [](uint32_t, const mw_SiteList&) { return pf::kNotFound; });
         },
         canBringForward},
        {"arrangeSendToBack:", Need::Selection,
         [](Window& w, const QVariant&) {
             // Index 0 is the bottom of the list.
             arrange(w, "Send to Back", [](uint32_t, const mw_SiteList&) { return 0u; });
         },
         canSendBackward},
        {"arrangeBringForward:", Need::Selection,
         [](Window& w, const QVariant&) {
             arrange(w, "Move Forward", [&w](uint32_t first, const mw_SiteList& block) {
                 return forwardTarget(w, first, block);
             });
         },
         canBringForward},
        {"arrangeSendBackward:", Need::Selection,
         [](Window& w, const QVariant&) {
             // The index lies below the first selected site, so taking the block out does not
             // shift it and no correction is needed.
             arrange(w, "Send Backward",
                     [&w](uint32_t first, const mw_SiteList&) { return forwardSiteIndex(w, first); });
         },
         canSendBackward},
        {"arrangeGroup:",
         {},
         [](Window& w, const QVariant&) { group(w); },
         [](Window& w, pf::ActionState& state) { state.enabled = groupable(w); }},
        {"arrangeUngroup:",
         {},
         [](Window& w, const QVariant&) { ungroup(w); },
         [](Window& w, pf::ActionState& state) { state.enabled = groupSelected(w); }},
        {"arrangeMoveToHorizontalCenter:", Need::Selection,
         [](Window& w, const QVariant&) {
             centre(w, "Move To Horizontal Center", true, [] { return 0.0; });
         }},
        {"arrangeMoveToVerticalCenter:", Need::Selection,
         [](Window& w, const QVariant&) { centre(w, "Move To Vertical Center", false, [] { return 0.0; }); }},
        {"arrangeAlignCenterHorizontal:",
         {},
         [](Window& w, const QVariant&) {
             // The anchor's coordinate is read when the command runs, not when the rows are built.
             centre(w, "Align Centers Horizontal", true, [&w] { return firstSelected(w, true); });
         },
         severalSelected},
        {"arrangeAlignCenterVertical:",
         {},
         [](Window& w, const QVariant&) {
             centre(w, "Align Centers Vertical", false, [&w] { return firstSelected(w, false); });
         },
         severalSelected},
        {"magnifyWithFactor:",
         {},
         [](Window& w, const QVariant& factor) {
             // The factor applies to the present size, so successive gestures multiply: 1.1 twice
             // gives 1.21.
             const double f = factor.toDouble();
             transform(w, "Magnification", [f](mw_Placement& placement) {
                 // Read once before either setter runs, so the height is scaled from its old value
                 // whatever setWidth() does.
                 const QSizeF size = placement.size();
                 placement.setWidth(size.width() * f);
                 placement.setHeight(size.height() * f);
             });
         }},
        {"rotateInDegrees:",
         {},
         [](Window& w, const QVariant& degrees) {
             const double d = degrees.toDouble();
             transform(w, "Rotation", [d](mw_Placement& placement) {
                 // A positive angle lowers the baseline angle: 90 degrees takes off 16384.
                 placement.setBaselineAngle(placement.baselineAngle() - d / 360.0 * kFullTurn);
             });
         }},
        {"toggleTextClockwise:",
         {},
         [](Window& w, const QVariant&) { toggleArc(w, "Toggle CW", mw_Placement::kClockwiseArcType); },
         oneBodyText},
        {"toggleTextCounterClockwise:",
         {},
         [](Window& w, const QVariant&) {
             toggleArc(w, "Toggle CCW", mw_Placement::kCounterclockwiseArcType);
         },
         oneBodyText},
    };
    // Checkable whether or not anything is selected.
    for (const Alignment& alignment : kAlignments)
        rows.push_back({alignment.id,
                        {},
                        [&alignment](Window& w, const QVariant&) { align(w, alignment); },
                        [&alignment](Window& w, pf::ActionState& state) {
                            // Enabled for any selection, while the check mark below needs a single
                            // site that has this value.
                            state.enabled = !w.selection().selectionIndexes().isEmpty();
                            state.checkable = true;
                            state.checked = soleSiteAligned(w, alignment.value, alignment.key);
                        }});
    // The actions keep references to the table entries, as the alignment rows do. That works
    // because both tables last as long as the program.
    for (const Nudge& step : kNudges)
        rows.push_back({step.id, {}, [&step](Window& w, const QVariant&) { nudge(w, step); }});
    return rows;
}

} // namespace

std::span<const WindowCommand> arrangeCommands()
{
    // Built on the first call and kept, so the returned span stays valid for callers that store
    // it.
    static const std::vector<WindowCommand> rows = arrangeRows();
    return rows;
}

QString nudgeCommandForKey(int key)
{
    // Keys outside the table give a null string, which tells the caller that the key is not a
    // nudge.
    for (const Nudge& nudge : kNudges)
        if (nudge.key == key)
            return QString::fromLatin1(nudge.id);
    return {};
}

std::span<const MenuCommand> alignmentMenu()
{
    // Made once, like the rows; the ids are those of the alignment commands, so each item names an
    // existing row.
    static const std::vector<MenuCommand> items = [] {
        std::vector<MenuCommand> made;
        // The last field is true for a single item, \"alignTop:\", where the list passes from the
        // horizontal to the vertical alignments.
        for (const Alignment& alignment : kAlignments)
            made.push_back({alignment.id, alignment.title, alignment.key == kAlignY && alignment.value == 0});
        return made;
    }();
    return items;
}
