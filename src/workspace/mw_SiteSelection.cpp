/*
 * Turns clicks, marquees and commands into index sets over the current panel's sites and hands
 * them to the array controller mSites, whose selectionChanged signal is passed on. The panel's
 * inserted, removed and reset signals keep the controller in step with the list. Gestures run
 * through decodeSelectionModifiers() and filterIndexes() to setSiteSelection(), while the
 * select-all commands go through a predicate. Hiding and unhiding run inside performBracketed(),
 * which registers a selection memento on the panel's undo manager before and after the change;
 * restoreSelection() plays it back.
 */
#include "workspace/mw_SiteSelection.h"

#include <QPointer>

#include "foundation/CReportError.h"
#include "platform/StringTable.h"
#include "platform/UndoManager.h"

namespace {

const mw_SiteList& noSites()
{
    static const mw_SiteList kNone;
    return kNone;
}

bool selectable(const mw_Site& site)
{
    return !site.memberOfGroup() && !site.hidden();
}

} // namespace

// The callbacks read mPanel at each call, so a new panel needs no new controller; without a panel
// the list is empty and inserting or removing answers false.
mw_SiteSelection::mw_SiteSelection(Navigation navigation, QObject* parent)
    : QObject(parent), mNavigation(std::move(navigation)),
      mSites({[this]() -> const mw_SiteList& { return mPanel ? mPanel->sites() : noSites(); },
              [this](const mw_SiteList& sites, const pf::IndexSet& indexes) {
                  return mPanel && mPanel->insertSites(sites, indexes);
              },
              [this](const pf::IndexSet& indexes) { return mPanel && mPanel->removeSites(indexes); }})
{
    connect(&mSites, &pf::ArrayControllerBase::selectionChanged, this, &mw_SiteSelection::selectionChanged);
}

mw_SiteSelection::~mw_SiteSelection()
{
    for (const auto& connection : mPanelConnections)
        disconnect(connection);
}

void mw_SiteSelection::setPanel(const std::shared_ptr<mw_Panel>& panel)
{
    if (panel == mPanel)
        return;
    for (const auto& connection : mPanelConnections)
        disconnect(connection);
    mPanelConnections.clear();
    // Emptied while mPanel is still the old panel, so old indexes are not applied to the new
    // panel's sites.
    mSites.setSelectionIndexes({});
    mPanel = panel;
    if (mPanel) {
        mPanelConnections.push_back(
            connect(mPanel.get(), &mw_Panel::sitesInserted, this,
                    [this](const pf::IndexSet& indexes) { mSites.contentInserted(indexes); }));
        mPanelConnections.push_back(connect(mPanel.get(), &mw_Panel::sitesRemoved, this,
                                            [this](const pf::IndexSet& indexes, const mw_SiteList& removed) {
                                                mSites.contentRemoved(indexes, removed);
                                            }));
        mPanelConnections.push_back(
            connect(mPanel.get(), &mw_Panel::sitesReset, this, [this] { mSites.contentReset(); }));
    }
    mSites.contentReset();
}

mw_SiteSelection::Mode mw_SiteSelection::decodeSelectionModifiers(Qt::KeyboardModifiers modifiers)
{
    // Shift is tested first, so Shift with Ctrl adds.
    if (modifiers.testFlag(Qt::ShiftModifier))
        return kAdd;
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier))
        return kRemove;
    return kReplace;
}

bool mw_SiteSelection::setSiteSelection(const pf::IndexSet& indexes, int mode)
{
    pf::IndexSet selection = mSites.selectionIndexes();
    switch (mode) {
    case kAdd:
        if (indexes.isEmpty())
            return false;
        // With indexes {2, 5} only 5 joins. An empty set changes nothing here, whereas kReplace
        // takes it as an empty selection.
        selection.add(indexes.last());
        break;
    case kRemove:
        if (indexes.isEmpty())
            return false;
        selection.remove(indexes.last());
        break;
    case kReplace:
        selection = indexes;
        break;
    default:
        return false;
    }
    return mSites.setSelectionIndexes(selection);
}

bool mw_SiteSelection::setSiteSelectionUsingPredicate(const std::function<bool(const mw_Site&)>& predicate)
{
    if (!predicate) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    pf::IndexSet indexes;
    const mw_SiteList& sites = mSites.arrangedObjects();
    for (uint32_t i = 0; i < sites.size(); ++i) {
        if (predicate(*sites[i]))
            indexes.add(i);
    }
    return mSites.setSelectionIndexes(indexes);
}

pf::IndexSet mw_SiteSelection::filterIndexes(const pf::IndexSet& indexes, const mw_SiteList& sites)
{
    pf::IndexSet filtered;
    for (uint32_t index : indexes) {
        if (index < sites.size() && selectable(*sites[index]))
            filtered.add(index);
    }
    return filtered;
}

void mw_SiteSelection::onSitesClicked(const pf::IndexSet& given, Qt::KeyboardModifiers modifiers,
                                      const std::function<bool()>& drag)
{
    pf::IndexSet hits = given;
    const Mode mode = decodeSelectionModifiers(modifiers);
    // The drag is offered on the unfiltered hits, before the selection changes, so that it can act
    // on the sites selected now. An answer of false lets the call go on as an ordinary click.
    if (mode != kRemove && hits.intersects(selectionIndexes()) && drag && drag())
        return;
    if (mode == kRemove) {
        // Toggle: the topmost site under the point leaves the selection, or else the topmost selectable
        // one joins it.
        if (!hits.isEmpty() && selectionIndexes().contains(hits.last())) {
            setSiteSelection(pf::IndexSet(hits.last()), kRemove);
            return;
        }
        // The check above uses unfiltered hits, so a selected hidden site can be taken out. With
        // hits {2, 5}, where 5 is hidden and not selected, the filter leaves {2} and site 2 is
        // added.
        hits = filterIndexes(hits, mSites.arrangedObjects());
        if (!hits.isEmpty())
            setSiteSelection(pf::IndexSet(hits.last()), kAdd);
        return;
    }
    hits = filterIndexes(hits, mSites.arrangedObjects());
    // Overlapping sites resolve to the topmost selectable one: {1, 4} becomes {4}. A plain click
    // that hits nothing selectable leaves an empty set, which clears the selection.
    if (hits.count() > 1)
        hits = pf::IndexSet(hits.last());
    if (selectionIndexes() == hits)
        return;
    setSiteSelection(hits, mode);
}

void mw_SiteSelection::modifySelection(const pf::IndexSet& given, Qt::KeyboardModifiers modifiers)
{
    const Mode mode = decodeSelectionModifiers(modifiers);
    // Removal skips the filter, because a hidden site may be selected, by selectAllHidden() for
    // example, and must still be removable.
    pf::IndexSet hits = mode == kRemove ? given : filterIndexes(given, mSites.arrangedObjects());
    if (mode != kRemove && selectionIndexes() == hits)
        return;
    setSiteSelection(hits, mode);
}

void mw_SiteSelection::selectAll()
{
    setSiteSelectionUsingPredicate(selectable);
}

void mw_SiteSelection::selectAllOfType(int siteType)
{
    setSiteSelectionUsingPredicate(
        [siteType](const mw_Site& site) { return site.siteType() == siteType && selectable(site); });
}

void mw_SiteSelection::selectAllHidden()
{
    // Hidden sites pass here although selectable() refuses them, so that unhideSelection() can act
    // on them; group members stay out.
    setSiteSelectionUsingPredicate(
        [](const mw_Site& site) { return site.hidden() && !site.memberOfGroup(); });
}

void mw_SiteSelection::deselectAll()
{
    mSites.setSelectionIndexes({});
}

bool mw_SiteSelection::canSelectNextSite() const
{
    const mw_SiteList& sites = mSites.arrangedObjects();
    return std::any_of(sites.begin(), sites.end(), [](const auto& site) { return !site->memberOfGroup(); });
}

bool mw_SiteSelection::canSelectPreviousSite() const
{
    return canSelectNextSite();
}

void mw_SiteSelection::selectNextSite()
{
    selectStepping(1);
}

void mw_SiteSelection::selectPreviousSite()
{
    selectStepping(-1);
}

void mw_SiteSelection::selectStepping(int step)
{
    const mw_SiteList& sites = mSites.arrangedObjects();
    const int64_t n = int64_t(sites.size());
    if (n == 0)
        return;
    const uint32_t selected = mSites.selectionIndex();
    int64_t index = selected == pf::kNotFound ? (step > 0 ? 0 : n - 1) : int64_t(selected) + step;
    for (int64_t looked = 0; looked < n; ++looked, index += step) {
        // Wraps both ways: with n = 4, index 4 becomes 0 and -1 becomes (-1 + 4) % 4 = 3. The loop
        // looks at n sites at most, so it ends even when all are group members.
        index = (index % n + n) % n;
        if (!sites[std::size_t(index)]->memberOfGroup()) {
            mSites.setSelectionIndex(uint32_t(index));
            return;
        }
    }
}

mw_SiteList mw_SiteSelection::allSelectedSites() const
{
    mw_SiteList all = selectedSites();
    // The count is taken before members are appended, so the loop does not open groups that are
    // themselves members. Indexing is used because insert() may reallocate the list.
    const std::size_t selected = all.size();
    for (std::size_t i = 0; i < selected; ++i) {
        const mw_SiteList members = all[i]->subsites();
        all.insert(all.end(), members.begin(), members.end());
    }
    return all;
}

void mw_SiteSelection::removeSubSelectedIndexes(const mw_SiteList& sites)
{
    pf::IndexSet selection = selectionIndexes();
    for (const auto& site : sites) {
        for (uint32_t index : site->subsitesIndexes())
            selection.remove(index);
    }
    mSites.setSelectionIndexes(selection);
}

void mw_SiteSelection::hideSelection()
{
    setHidden(true, "Hide");
}

void mw_SiteSelection::unhideSelection()
{
    setHidden(false, "Unhide");
}

void mw_SiteSelection::setHidden(bool hidden, const char* commandName)
{
    const mw_SiteList selected = selectedSites();
    if (selected.empty())
        return;
    performBracketed(commandName, [&] {
        for (const auto& site : selected)
            site->setHidden(hidden);
    });
}

// Mementos

pf::UndoManager* mw_SiteSelection::undoManager() const
{
    return mPanel ? mPanel->undoManager() : nullptr;
}

mw_SelectionMemento mw_SiteSelection::selectionMemento() const
{
    return {mNavigation.index ? mNavigation.index() : pf::kNotFound, selectionIndexes()};
}

void mw_SiteSelection::registerUndoSelectionMemento()
{
    pf::UndoManager* undo = undoManager();
    if (!undo)
        return;
    // The undo manager may keep the action longer than this object lives; the QPointer then turns
    // it into a no-op.
    QPointer<mw_SiteSelection> self(this);
    undo->registerUndo(this, [self, memento = selectionMemento()] {
        if (self)
            self->restoreSelection(memento);
    });
}

void mw_SiteSelection::restoreSelection(const mw_SelectionMemento& memento)
{
    // The opposite direction brings back this same selection, even when the person selected something
    // else between the command and its undo.
    if (pf::UndoManager* undo = undoManager(); undo && (undo->isUndoing() || undo->isRedoing())) {
        QPointer<mw_SiteSelection> self(this);
        undo->registerUndo(this, [self, memento] {
            if (self)
                self->restoreSelection(memento);
        });
    }
    // The page is turned first, because a change of panel empties the selection. A memento without
    // a page index restores just the sites.
    if (mNavigation.setIndex && memento.panelIndex != pf::kNotFound)
        mNavigation.setIndex(memento.panelIndex);
    setSiteSelection(memento.siteIndexes, kReplace);
}

void mw_SiteSelection::performBracketed(const char* commandName, const std::function<void()>& change)
{
    // Undo runs these last to first: the selection after the change, the change itself, then the
    // selection before it. Each restore registers its own opposite, so redo ends on the selection
    // after the change.
    registerUndoSelectionMemento();
    change();
    registerUndoSelectionMemento();
    if (pf::UndoManager* undo = undoManager())
        undo->setActionName(pf::StringTable::commandName(commandName));
}
