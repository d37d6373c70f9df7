#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <QMetaObject>
#include <QObject>

#include "document/mw_Panel.h"
#include "document/mw_Site.h"
#include "platform/ArrayController.h"
#include "platform/IndexSet.h"

// The page and site selection an undo step restores.
struct mw_SelectionMemento
{
    uint32_t panelIndex = pf::kNotFound;
    pf::IndexSet siteIndexes;
};

// The site selection of an editing window: an array controller over the current panel's sites (in
// z-order, bottom first), how clicks and marquees change it, the selection commands, and the selection
// mementos that bracket every editing command so that undo and redo bring page and selection back.
class mw_SiteSelection : public QObject
{
    Q_OBJECT

public:
    // What a click does to the selection.
    enum Mode
    {
        kAdd = 0,
        kRemove = 1,
        kReplace = 2,
    };

    // Page navigation of the window, used by the mementos.
    struct Navigation
    {
        std::function<uint32_t()> index;
        std::function<void(uint32_t)> setIndex;
    };

    explicit mw_SiteSelection(Navigation navigation, QObject* parent = nullptr);
    ~mw_SiteSelection() override;

    // The panel whose sites are shown; the selection empties when it changes.
    void setPanel(const std::shared_ptr<mw_Panel>& panel);
    [[nodiscard]] const std::shared_ptr<mw_Panel>& panel() const { return mPanel; }
    [[nodiscard]] pf::ArrayController<mw_Site>& sites() { return mSites; }
    [[nodiscard]] const pf::ArrayController<mw_Site>& sites() const { return mSites; }
    [[nodiscard]] const pf::IndexSet& selectionIndexes() const { return mSites.selectionIndexes(); }
    [[nodiscard]] mw_SiteList selectedSites() const { return mSites.selectedObjects(); }

    // Shift adds; Ctrl or Alt toggle (removes a selected site, adds an unselected one); else replace.
    [[nodiscard]] static Mode decodeSelectionModifiers(Qt::KeyboardModifiers modifiers);
    // Adds or removes the set's last index, or replaces the selection by the set.
    bool setSiteSelection(const pf::IndexSet& indexes, int mode);
    bool setSiteSelectionUsingPredicate(const std::function<bool(const mw_Site&)>& predicate);
    // Without indexes past the end, group members and hidden sites.
    [[nodiscard]] static pf::IndexSet filterIndexes(const pf::IndexSet& indexes, const mw_SiteList& sites);

    // A left click on the sites `hits` (topmost last). A click on the selection first offers a drag,
    // which answers whether it changed anything; a finished drag ends the click.
    void onSitesClicked(const pf::IndexSet& hits, Qt::KeyboardModifiers modifiers,
                        const std::function<bool()>& drag = {});
    // The end of a marquee: the sites it intersects.
    void modifySelection(const pf::IndexSet& hits, Qt::KeyboardModifiers modifiers);

    void selectAll();
    void selectAllOfType(int siteType);
    void selectAllHidden();
    void deselectAll();
    void selectNextSite();
    void selectPreviousSite();
    [[nodiscard]] bool canSelectNextSite() const;
    [[nodiscard]] bool canSelectPreviousSite() const;
    // The selected sites (bottom first), then the members of every selected group, group by group.
    [[nodiscard]] mw_SiteList allSelectedSites() const;
    // Takes the members of the groups among `sites` out of the selection.
    void removeSubSelectedIndexes(const mw_SiteList& sites);

    // Undoable, named "Hide" and "Unhide".
    void hideSelection();
    void unhideSelection();

    [[nodiscard]] mw_SelectionMemento selectionMemento() const;
    // Registers the restoring of the present page and selection on the document's undo manager.
    void registerUndoSelectionMemento();
    void restoreSelection(const mw_SelectionMemento& memento);
    // Runs `change` between two selection mementos and names the undo step.
    void performBracketed(const char* commandName, const std::function<void()>& change);

signals:
    void selectionChanged();

private:
    void selectStepping(int step);
    void setHidden(bool hidden, const char* commandName);
    [[nodiscard]] pf::UndoManager* undoManager() const;

    Navigation mNavigation;
    std::shared_ptr<mw_Panel> mPanel;
    pf::ArrayController<mw_Site> mSites;
    std::vector<QMetaObject::Connection> mPanelConnections;
};
