/*
 * Drives mw_SiteSelection on a small fixed page through direct index sets, clicks, marquees,
 * commands and undo, and compares the resulting index set. The fixture gives the selection two
 * callbacks, one to read and one to set the document's current page, and a signal connection that
 * hands it the new panel when the page changes. Undo relies on that loop: it sets the page through
 * the callback, and the signal then points the selection at the panel whose indexes it restores.
 */
#include <gtest/gtest.h>

#include "workspace/WorkspaceTestSupport.h"
#include "workspace/mw_SiteSelection.h"

namespace {

// Five fills on page 0 (index 0 at the bottom): 0, 1 and 2 overlap at one point, 3 is hidden there
// too, 4 lies apart and is a group member. Page 1 holds one fill.
class SiteSelectionTest : public ::testing::Test
{
protected:
    // The flags are set before the history is forgotten, so a test starts with nothing to undo.
    // The panel is handed over once by hand because the signal connected afterwards reports only
    // later page changes.
    void SetUp() override
    {
        document = wstest::emptyDocument();
        panel = document->panels()[0];
        // The centres lie 40 apart, at x 800, 840, 880 and 920, close enough for the fills to
        // overlap.
        for (int i = 0; i < 4; ++i)
            wstest::addFill(*panel, {800.0 + 40 * i, 800});
        wstest::addFill(*panel, {1600, 1600});
        panel->sites()[3]->setHidden(true);
        panel->sites()[4]->setMemberOfGroup(true);
        wstest::addFill(*document->panels()[1], {500, 500});
        wstest::forgetUndo(*document);
        selection.setPanel(panel);
        QObject::connect(document.get(), &mw_Document::currentPanelChanged,
                         [this] { selection.setPanel(document->currentPanel()); });
    }

    [[nodiscard]] pf::IndexSet selected() const { return selection.selectionIndexes(); }

    std::unique_ptr<mw_Document> document;
    std::shared_ptr<mw_Panel> panel;
    // The document is still null when this is built; the callbacks look it up when called, so they
    // may run only after SetUp().
    mw_SiteSelection selection{{[this] { return document->currentPanelIndex(); },
                                [this](uint32_t index) { document->setCurrentPanelIndex(index); }}};
};

TEST_F(SiteSelectionTest, ModesAddRemoveOrReplace)
{
    // Removing {1, 2} from {0, 2} takes out 2 and ignores 1, which was not selected. A mode that
    // is none of the three, here 7, changes nothing and returns false, as does a removal that
    // finds nothing.
    const struct
    {
        pf::IndexSet start;
        pf::IndexSet indexes;
        int mode;
        pf::IndexSet result;
        bool changed;
    } cases[] = {
        {{0}, {2, 1}, mw_SiteSelection::kAdd, {0, 2}, true},
        {{0, 2}, {1, 2}, mw_SiteSelection::kRemove, {0}, true},
        {{0}, {1}, mw_SiteSelection::kRemove, {0}, false},
        {{0}, {1, 2}, mw_SiteSelection::kReplace, {1, 2}, true},
        {{0}, {1}, 7, {0}, false},
    };
    for (const auto& c : cases) {
        selection.setSiteSelection(c.start, mw_SiteSelection::kReplace);
        EXPECT_EQ(selection.setSiteSelection(c.indexes, c.mode), c.changed);
        EXPECT_EQ(selected(), c.result);
    }
}

TEST_F(SiteSelectionTest, ClicksPickTheTopmostSelectableSite)
{
    const pf::IndexSet underPoint{0, 1, 2, 3}; // 3 is hidden, so 2 is the topmost selectable
    // A start set is applied as it is, even with the group member 4 in it; the filtering of hidden
    // sites and members belongs to the click. A plain click that finds nothing selectable clears
    // the selection, while Shift and Ctrl act on the topmost selectable hit alone.
    const struct
    {
        const char* what;
        pf::IndexSet start;
        pf::IndexSet hits;
        Qt::KeyboardModifiers modifiers;
        pf::IndexSet result;
    } cases[] = {
        {"plain click", {}, underPoint, {}, {2}},
        {"plain click on a hidden site", {0}, {3}, {}, {}},
        {"plain click on empty space", {1}, {}, {}, {}},
        {"Shift adds the topmost", {4}, underPoint, Qt::ShiftModifier, {2, 4}},
        {"Ctrl toggles a selected site off", {1, 2}, {0, 1, 2}, Qt::ControlModifier, {1}},
        {"Ctrl toggles the topmost selectable on", {0}, underPoint, Qt::ControlModifier, {0, 2}},
        {"Alt is accepted for Ctrl", {0}, {1}, Qt::AltModifier, {0, 1}},
        {"a group member is chosen through its group", {}, {4}, {}, {}},
    };
    for (const auto& c : cases) {
        selection.setSiteSelection(c.start, mw_SiteSelection::kReplace);
        selection.onSitesClicked(c.hits, c.modifiers);
        EXPECT_EQ(selected(), c.result) << c.what;
    }
}

TEST_F(SiteSelectionTest, AClickOnTheSelectionDragsItFirst)
{
    selection.setSiteSelection({0, 2}, mw_SiteSelection::kReplace);
    int drags = 0;
    // The topmost hit, 2, is already selected, so the callback is asked before the selection
    // changes; true means the drag used up the click.
    selection.onSitesClicked({0, 1, 2}, {}, [&] {
        ++drags;
        return true;
    });
    EXPECT_EQ(drags, 1);
    EXPECT_EQ(selected(), pf::IndexSet({0, 2})) << "a drag that changed something ends the click";
    selection.onSitesClicked({0, 1, 2}, {}, [&] {
        ++drags;
        return false;
    });
    EXPECT_EQ(selected(), pf::IndexSet({2})) << "without a change the click selects the topmost";
}

TEST_F(SiteSelectionTest, MarqueesSelectWhatTheyTouch)
{
    selection.modifySelection({0, 1, 2, 3, 4}, {});
    EXPECT_EQ(selected(), pf::IndexSet({0, 1, 2}));
    selection.setSiteSelection({0}, mw_SiteSelection::kReplace);
    // With Shift the topmost touched site, 2, joins the selection and 1 is left out, unlike the
    // plain marquee above, which takes all it can select.
    selection.modifySelection({1, 2}, Qt::ShiftModifier);
    EXPECT_EQ(selected(), pf::IndexSet({0, 2}));
}

TEST_F(SiteSelectionTest, SelectionCommands)
{
    selection.selectAll();
    EXPECT_EQ(selected(), pf::IndexSet({0, 1, 2}));
    selection.selectAllHidden();
    EXPECT_EQ(selected(), pf::IndexSet({3}));
    // The page holds fills only, so asking for graphics leaves nothing selected, not even the
    // hidden site from before.
    selection.selectAllOfType(mw_Site::kGraphic);
    EXPECT_TRUE(selected().isEmpty());

    // Next and previous skip group members, wrap, and may select hidden sites.
    selection.setSiteSelection({3}, mw_SiteSelection::kReplace);
    // After 3 comes 4, a group member, so the step passes it and wraps to 0; the step back from 0
    // wraps past 4 to 3 in the same way.
    selection.selectNextSite();
    EXPECT_EQ(selected(), pf::IndexSet({0}));
    selection.selectPreviousSite();
    EXPECT_EQ(selected(), pf::IndexSet({3}));
    selection.deselectAll();
    // With nothing selected, going back starts from the top of the page.
    selection.selectPreviousSite();
    EXPECT_EQ(selected(), pf::IndexSet({3}));
    EXPECT_TRUE(selection.canSelectNextSite());
}

TEST_F(SiteSelectionTest, UndoShowsThePageAndSelectionOfTheCommand)
{
    pf::UndoManager& undo = *document->undoManager();
    selection.setSiteSelection({1}, mw_SiteSelection::kReplace);
    selection.hideSelection();
    // Ends the open event group so that hiding becomes a finished undo step of its own.
    undo.closeEventGroup();
    EXPECT_TRUE(panel->sites()[1]->hidden());
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Hide"));

    // Undo goes back to the command's page and selection from wherever the person is.
    document->setCurrentPanelIndex(1);
    // Page 1 holds one fill, so this selects index 0 there; the {1} expected after the undo cannot
    // be a leftover.
    selection.selectAll();
    undo.undo();
    EXPECT_EQ(document->currentPanelIndex(), 0u);
    EXPECT_FALSE(panel->sites()[1]->hidden());
    EXPECT_EQ(selected(), pf::IndexSet({1}));

    // Redo and undo again on the page: the selection of each side of the command comes back, whatever the
    // person selected in between.
    selection.setSiteSelection({2}, mw_SiteSelection::kReplace);
    undo.redo();
    EXPECT_TRUE(panel->sites()[1]->hidden());
    // Site 1 is hidden again and still comes back selected: restoring does not filter hidden sites
    // as a click does.
    EXPECT_EQ(selected(), pf::IndexSet({1}));
    document->setCurrentPanelIndex(0);
    selection.setSiteSelection({2}, mw_SiteSelection::kReplace);
    undo.undo();
    EXPECT_EQ(selected(), pf::IndexSet({1}));
    // Cleared first, so that the redo has to bring the selection back itself.
    selection.deselectAll();
    undo.redo();
    EXPECT_EQ(selected(), pf::IndexSet({1}));
}

} // namespace
