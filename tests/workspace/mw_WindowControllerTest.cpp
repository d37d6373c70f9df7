/*
 * Drives a document window with mouse and key events and checks the selection, page geometry, undo
 * history, rulers and guides that result. The fixture puts three overlapping fills at known places
 * on the first of two pages, and inViewport() turns page points into the pixels the events need.
 * Simple clicks and keys are delivered directly, while drags are played step by step from an event
 * loop. Command states are read from the validator's actions after validation. Separate tests
 * cover how windows are built ahead, handed to a document and first painted, and some save
 * screenshots for people to look at.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include <QAction>
#include <QPointer>
#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QScrollBar>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWindow>

#include "document/mw_DocumentController.h"
#include "platform/Bundle.h"
#include "platform/PropertyList.h"
#include "widgets/RulerMarker.h"
#include "widgets/RulerWidget.h"
#include "support/EventScript.h"
#include "support/PaintCounter.h"
#include "support/TestSupport.h"
#include "workspace/WorkspaceTestSupport.h"
#include "workspace/mw_OverlayView.h"
#include "workspace/WorkspaceCommands.h"
#include "workspace/mw_WindowController.h"
#include "workspace/mw_ZoomScrollView.h"
#include "workspace/mw_MeasurementUnit.h"
#include "workspace/mw_ToolbarController.h"
#include "workspace/uic_ToolTip.h"
#include "workspace/uit_PlacementTracker.h"
#include "workspace/uit_RulerGuideTracker.h"

namespace {

// Sends press and release straight to the widget with no move between them, so it can't start a
// drag. The release reports no button held, because Qt's button state is the one after the event.
void click(QWidget* widget, const QPoint& at, Qt::KeyboardModifiers modifiers = {})
{
    const QPointF global = widget->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton,
                      modifiers);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton,
                        modifiers);
    QCoreApplication::sendEvent(widget, &release);
}

// Plays the steps as a person's input, one event at a time, and returns when all have run.
void play(std::vector<pwtest::Script::Step> steps)
{
    // The added last step quits the loop; without it exec() would never return. The script has to
    // live until then, so it stays a local beside the loop.
    QEventLoop loop;
    steps.push_back([&loop] { loop.quit(); });
    pwtest::Script script(std::move(steps));
    loop.exec();
}

// Delivered directly to the widget, so the test doesn't depend on which window has the keyboard
// focus. A key the widget ignores still travels up to its parents.
void keyClick(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(widget, &release);
}

// A window on a two-page document, made fresh for each test. Many tests rely on the exact
// positions of the three fills, so moving one changes what clicks and marquees hit.
class WindowControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        document = wstest::emptyDocument(2);
        const auto panel = document->panels()[0];
        // The points are centres: (500, 700), (1000, 1000) and (1500, 1300). At 600 by 400 the
        // second fill covers x 700 to 1300 and y 800 to 1200, so its corners overlap both
        // neighbours while its centre belongs to it alone.
        for (int i = 0; i < 3; ++i)
            wstest::addFill(*panel, {500.0 + 500 * i, 700.0 + 300 * i}, QSize(600, 400));
        // Adding the fills must not count as steps, or the undo counts and names in the tests
        // would be off.
        wstest::forgetUndo(*document);
        window = wstest::showWindow(*document);
    }

    // The action's enabled, checked and title states are as old as the last validation, so call
    // validateNow() first when the state has just changed.
    [[nodiscard]] QAction* action(const char* id) const
    {
        return window->validator().action(QString::fromLatin1(id));
    }

    // Where a panel point shows in the scroll view's viewport.
    [[nodiscard]] QPoint inViewport(const QPointF& panelPoint) const
    {
        // The conversion takes rectangles, so the point travels as an empty one: page to
        // workspace, then workspace to viewport. The result holds for the current zoom and scroll
        // position only; compute it after setting the zoom.
        const QRectF box = window->workspaceView().workspaceRectFromPanel(QRectF(panelPoint, QSizeF(0, 0)));
        return window->scrollView()->documentToViewport().map(box.topLeft()).toPoint();
    }

    // Declared before the window so that it is destroyed after it, as the window works on this
    // document.
    std::unique_ptr<mw_Document> document;
    std::unique_ptr<mw_WindowController> window;
};

TEST_F(WindowControllerTest, OpensOnTheFirstPageZoomedToFit)
{
    EXPECT_EQ(window->navigationIndex(), 0u);
    EXPECT_EQ(document->panels()[0]->placement(), QRectF(0, 0, 2048, 2688)) << "the page the tests click on";
    EXPECT_TRUE(window->zoomToFit());
    EXPECT_FALSE(window->rulersVisible());
    EXPECT_TRUE(window->selection().selectionIndexes().isEmpty());
    EXPECT_EQ(window->navigator()->count(), 2);
    // Both the not-found marker and the index just past the last page give null, not a page.
    EXPECT_EQ(window->panelForIndex(pf::kNotFound), nullptr);
    EXPECT_EQ(window->panelForIndex(2), nullptr);
    // Zoom is held between 1 and 1600 percent: 0.5 becomes 1, and 5000 below becomes 1600.
    window->setZoom(0.5);
    EXPECT_EQ(window->zoom(), 1);
    EXPECT_FALSE(window->zoomToFit()) << "a manual zoom ends zoom to fit";
    window->setZoom(5000);
    EXPECT_EQ(window->zoom(), 1600);
    // Choosing a row in the navigator moves the document's current page and the workspace view
    // with it.
    window->navigator()->setCurrentRow(1);
    EXPECT_EQ(document->currentPanelIndex(), 1u);
    EXPECT_EQ(window->workspaceView().panel(), document->panels()[1]);
}

TEST_F(WindowControllerTest, MenuItemsFollowTheWindowsState)
{
    // Each row changes the window, then names the command to look at and the state it should have.
    // A null title means the text isn't checked.
    const struct
    {
        const char* what;
        std::function<void()> change;
        const char* id;
        bool enabled;
        bool checked;
        const char* title;
    } cases[] = {
        {"nothing selected", [] {}, "delete:", false, false, nullptr},
        {"a selection", [this] { window->selection().selectAll(); }, "delete:", true, false, nullptr},
        {"hidden rulers", [] {}, "toggleRulers:", true, false, "Show Rulers"},
        {"shown rulers", [this] { window->setRulersVisible(true); }, "toggleRulers:", true, false,
         "Hide Rulers"},
        {"zoom to fit", [] {}, "zoomToFit:", true, true, nullptr},
        {"manual zoom", [this] { window->setZoom(150); }, "zoomToFit:", true, false, nullptr},
        {"first page", [] {}, "prevPanel:", false, false, nullptr},
        {"first page", [] {}, "nextPanel:", true, false, nullptr},
        {"last page", [this] { window->setNavigationIndex(1); }, "nextPanel:", false, false, nullptr},
        {"nothing done", [] {}, "undo:", false, false, "Undo"},
    };
    for (const auto& c : cases) {
        c.change();
        window->validator().validateNow();
        QAction* item = action(c.id);
        ASSERT_NE(item, nullptr) << c.id;
        EXPECT_EQ(item->isEnabled(), c.enabled) << c.what;
        EXPECT_EQ(item->isChecked(), c.checked) << c.what;
        if (c.title) {
            EXPECT_EQ(item->text(), QString::fromLatin1(c.title)) << c.what;
        }
        // Puts back the starting state, so a row doesn't depend on the one before it. The last row
        // also relies on this: undo must still be disabled after selecting, zooming and turning
        // pages, as none of these is an undo step.
        window->selection().deselectAll();
        window->setRulersVisible(false);
        window->setZoomToFit(true);
        window->setNavigationIndex(0);
    }
}

// A window shown for its document paints its page once: the widgets it shows are painted by its first
// paint, not again after it.
TEST(WindowController, ANewWindowPaintsItsPageOnce)
{
    auto document = wstest::emptyDocument(1);
    wstest::addFill(*document->panels()[0], {500, 700}, QSize(600, 400));
    mw_WindowController window(*document, nullptr);
    // The window is a local here, so it must not delete itself when closed.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    // Watches the viewport, where the page is drawn, rather than the window around it.
    pwtest::PaintCounter page;
    window.scrollView()->viewport()->installEventFilter(&page);
    // Shown from a turn of the event loop, as a click in the project chooser shows it.
    QTimer::singleShot(0, document.get(), [&] { document->showWindows(); });
    // Leaves the loop at the first paint; the ten seconds keep a window that never paints from
    // hanging the test.
    const QDeadlineTimer deadline(10000);
    while (page.paints == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 10);
    // One more round gives a needless second paint the chance to arrive before the count is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(page.paints, 1);
}

namespace {

// The windows built ahead that wait for a document.
std::vector<mw_WindowController*> preparedWindows()
{
    // Scans the application's top-level widgets, so a window left without a document by another
    // test would be counted too.
    std::vector<mw_WindowController*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<mw_WindowController*>(widget); window && !window->document())
            windows.push_back(window);
    return windows;
}

} // namespace

// A window built while a document is read becomes that document's window, as one made for it would be;
// one waits at a time, and one never taken goes with its document controller.
TEST(WindowController, APreparedWindowBecomesTheNextDocumentsWindow)
{
    auto document = wstest::emptyDocument(2);
    auto other = wstest::emptyDocument(1);
    // Turns null by itself when the window it points to is destroyed, which is how the end of the
    // test sees it go.
    QPointer<mw_WindowController> untaken;
    {
        // Lives in its own block so that its destruction, and the waiting window's with it,
        // happens before the last check.
        mw_DocumentController documents;
        mw_WindowController::prepare(&documents);
        // The second call finds a window already waiting and adds none.
        mw_WindowController::prepare(&documents);
        ASSERT_EQ(preparedWindows().size(), 1u);
        const QPointer<mw_WindowController> prepared = preparedWindows().front();
        // Laid out ahead, never on screen.
        EXPECT_FALSE(prepared->isVisible());
        EXPECT_FALSE(prepared->testAttribute(Qt::WA_DontShowOnScreen));
        // The native window already exists but is hidden, so that work is done before a document
        // arrives.
        EXPECT_TRUE(prepared->windowHandle());
        EXPECT_FALSE(prepared->windowHandle()->isVisible());

        // The caller owns what make() returns, even when it was prepared under the document
        // controller. It is the same object, now filled with the document's pages and title.
        const std::unique_ptr<mw_WindowController> window(mw_WindowController::make(*document, &documents));
        EXPECT_EQ(window.get(), prepared.data());
        EXPECT_EQ(window->document(), document.get());
        EXPECT_EQ(window->navigator()->count(), 2);
        EXPECT_EQ(window->workspaceView().panel(), document->panels()[0]);
        EXPECT_TRUE(window->zoomToFit());
        EXPECT_TRUE(window->windowTitle().contains(document->displayName()));
        EXPECT_TRUE(preparedWindows().empty());
        // A command added once the document is in, as the menus are, has its state as the window shows.
        auto* remove = new QAction(window.get());
        window->validator().addAction(remove, QStringLiteral("delete:"));
        // A new QAction starts out enabled. Checking this first shows that it is showWindows()
        // that brings the state up to date.
        ASSERT_TRUE(remove->isEnabled());
        document->showWindows();
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->windowHandle()->isVisible());
        EXPECT_FALSE(remove->isEnabled()) << "nothing is selected";

        // None waiting: a new one.
        const std::unique_ptr<mw_WindowController> second(mw_WindowController::make(*other, &documents));
        EXPECT_NE(second.get(), window.get());
        EXPECT_EQ(second->navigator()->count(), 1);

        // Prepared again but not taken by a document, so no unique_ptr owns this one.
        mw_WindowController::prepare(&documents);
        ASSERT_EQ(preparedWindows().size(), 1u);
        untaken = preparedWindows().front();
    }
    EXPECT_FALSE(untaken);
}

// A second row of an id would silently replace the first: the groups' tables share no id.
TEST(WorkspaceCommands, EveryCommandHasOneRow)
{
    // Holds strings, so ids are compared by their text and not by where the table keeps them.
    std::set<std::string> ids;
    for (const WindowCommand& row : workspaceCommands())
        EXPECT_TRUE(ids.insert(row.id).second) << row.id;
}

TEST_F(WindowControllerTest, ADisabledCommandNeverRuns)
{
    window->validator().validateNow();
    ASSERT_FALSE(action("delete:")->isEnabled());
    // Tries both ways in, the key and the action itself; neither may delete while nothing is
    // selected.
    keyClick(window->scrollView()->viewport(), Qt::Key_Delete);
    action("delete:")->trigger();
    EXPECT_EQ(document->panels()[0]->sites().size(), 3u);

    // The set holds the single index 1, the second fill. With a selection the same kind of key
    // press does delete.
    window->selection().setSiteSelection(pf::IndexSet(1), mw_SiteSelection::kReplace);
    keyClick(window->scrollView()->viewport(), Qt::Key_Backspace);
    EXPECT_EQ(document->panels()[0]->sites().size(), 2u);
    // The group must be closed before undo, so that the deletion is a complete step. Undoing it
    // brings back both the fill and its selection.
    document->undoManager()->closeEventGroup();
    document->undoManager()->undo();
    EXPECT_EQ(document->panels()[0]->sites().size(), 3u);
    EXPECT_EQ(window->selection().selectionIndexes(), pf::IndexSet(1));
}

TEST_F(WindowControllerTest, AWindowThatOutlivesItsDocumentOffersNoUndo)
{
    window->selection().setSiteSelection(pf::IndexSet(1), mw_SiteSelection::kReplace);
    keyClick(window->scrollView()->viewport(), Qt::Key_Backspace);
    document->undoManager()->closeEventGroup();
    window->validator().validateNow();
    // Undo has to be enabled here, otherwise the disabled state below would prove nothing.
    ASSERT_TRUE(action("undo:")->isEnabled());

    // The program closes documents before their windows go.
    document.reset();
    // Validation now runs with the document gone, so the window must notice that before asking for
    // its undo manager.
    window->validator().validateNow();
    EXPECT_FALSE(action("undo:")->isEnabled());
    EXPECT_FALSE(action("redo:")->isEnabled());
}

TEST_F(WindowControllerTest, ClicksAndTabSelectSites)
{
    const auto panel = document->panels()[0];
    QWidget* viewport = window->scrollView()->viewport();
    // The centre of the second fill, clear of its neighbours.
    click(viewport, inViewport({1000, 1000}));
    EXPECT_EQ(window->selection().selectionIndexes(), pf::IndexSet(1));
    // Shift adds the third fill to the selection instead of replacing it.
    click(viewport, inViewport({1500, 1300}), Qt::ShiftModifier);
    EXPECT_EQ(window->selection().selectionIndexes(), pf::IndexSet({1, 2}));
    EXPECT_EQ(window->placementTracker()->selectedSites().size(), 2u);
    // Still inside the page of 2048 by 2688, but below and to the right of the fills.
    click(viewport, inViewport({1900, 2600}));
    EXPECT_TRUE(window->selection().selectionIndexes().isEmpty()) << "a click on empty page";
    // With nothing selected Tab starts at the first site. Going backwards from there wraps round
    // to the last, index 2.
    keyClick(viewport, Qt::Key_Tab);
    EXPECT_EQ(window->selection().selectionIndexes(), pf::IndexSet(0));
    keyClick(viewport, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(window->selection().selectionIndexes(), pf::IndexSet(2));
}

TEST_F(WindowControllerTest, PressingOnTheSelectionDragsIt)
{
    const auto panel = document->panels()[0];
    const auto site = panel->sites()[1];
    // Must come before the pixel positions are worked out, as they depend on the zoom.
    window->setZoom(100);
    window->selection().setSiteSelection(pf::IndexSet(1), mw_SiteSelection::kReplace);
    QWidget* viewport = window->scrollView()->viewport();
    // Rounded to a whole pixel. This doesn't disturb the exact comparison below, because a move
    // counts the distance from the press and not the absolute position.
    const QPointF from = inViewport(wstest::centre(*panel, *site));
    const QPointF before = wstest::centre(*panel, *site);
    using pwtest::mouse;
    // The pointer over the right-hand size handle shows the resize cursor.
    for (const auto& area : window->placementTracker()->trackingAreas()) {
        // Grab 6 is the handle in the middle of the right-hand side. The event carries no button,
        // so it is a hover and not a drag.
        if (area.grab == 6) {
            QMouseEvent hover(QEvent::MouseMove, area.rect.center(),
                              viewport->mapToGlobal(area.rect.center()), Qt::NoButton, Qt::NoButton, {});
            QCoreApplication::sendEvent(viewport, &hover);
        }
    }
    EXPECT_EQ(viewport->cursor().shape(), Qt::SizeHorCursor);
    play({mouse(viewport, QEvent::MouseButtonPress, from),
          mouse(viewport, QEvent::MouseMove, from + QPointF(30, 0)),
          mouse(viewport, QEvent::MouseMove, from + QPointF(72, 36)),
          mouse(viewport, QEvent::MouseButtonRelease, from + QPointF(72, 36))});
    // At 100 percent, 72 pixels are 256 page units, so a drag of (72, 36) pixels moves the site by
    // (256, 128).
    EXPECT_EQ(wstest::centre(*panel, *site), before + QPointF(256, 128));
    EXPECT_EQ(window->selection().selectionIndexes(), pf::IndexSet(1));
    document->undoManager()->closeEventGroup();
    // The drag had two moves yet leaves one step, which takes the site all the way back to where
    // it was pressed.
    EXPECT_EQ(document->undoManager()->undoCount(), 1);
    EXPECT_EQ(document->undoManager()->undoActionName(), QStringLiteral("Move"));
    document->undoManager()->undo();
    EXPECT_EQ(wstest::centre(*panel, *site), before);
}

TEST_F(WindowControllerTest, AMarqueeSelectsWhatItTouches)
{
    window->setZoom(100);
    QWidget* viewport = window->scrollView()->viewport();
    // From empty page at the top left to the middle of the second site.
    const QPointF from = inViewport({100, 100});
    // The band ends inside the second fill: the first, x 200 to 800, lies wholly within it, the
    // second is partly covered, and the third begins at x 1200 and stays out. Touching is enough
    // to be selected.
    const QPointF to = inViewport({1000, 1000});
    using pwtest::mouse;
    // A small first move precedes the long one, as a person's drag would begin.
    play({mouse(viewport, QEvent::MouseButtonPress, from),
          mouse(viewport, QEvent::MouseMove, from + QPointF(5, 5)), mouse(viewport, QEvent::MouseMove, to),
          mouse(viewport, QEvent::MouseButtonRelease, to)});
    EXPECT_EQ(window->selection().selectionIndexes(), pf::IndexSet({0, 1}));
    EXPECT_EQ(window->overlayView()->items().size(), 2u) << "the band is gone, the two trackers stay";
}

TEST_F(WindowControllerTest, RulersFollowTheMeasurementPreference)
{
    window->setRulersVisible(true);
    // Found by type and not through the window's accessors, so a stray third ruler would be
    // noticed as well.
    const auto rulers = window->findChildren<pf::RulerWidget*>();
    ASSERT_EQ(rulers.size(), 2);
    for (const auto* ruler : rulers) {
        EXPECT_TRUE(ruler->isVisible());
        EXPECT_EQ(ruler->measurementUnits(), QStringLiteral("Inches"));
        EXPECT_EQ(ruler->reservedThicknessForMarkers(), 10);
    }
}

// A person's view of the window: a selected site with its handles, at 100 % and 400 %.
TEST_F(WindowControllerTest, ScreenshotsOfASelectedSite)
{
    window->setRulersVisible(true);
    window->selection().setSiteSelection(pf::IndexSet(1), mw_SiteSelection::kReplace);
    const QPointF centre(1000, 1000);
    for (double zoom : {100.0, 400.0}) {
        window->setZoom(zoom);
        mw_ZoomScrollView* view = window->scrollView();
        // The second fill's centre in workspace coordinates, before zooming.
        const QPointF point =
            window->workspaceView().workspaceRectFromPanel(QRectF(centre, QSizeF())).topLeft();
        // Scales the point by the zoom and takes off half the viewport, which puts the fill in the
        // middle. For a point at 500, a zoom of 400 and a viewport 800 wide this gives 2000 - 400
        // = 1600.
        view->horizontalScrollBar()->setValue(int(point.x() * zoom / 100 - view->viewport()->width() / 2));
        view->verticalScrollBar()->setValue(int(point.y() * zoom / 100 - view->viewport()->height() / 2));
        // The zoom is settled and pending events are run before the grab, so that the picture
        // shows the final size.
        window->workspaceView().settleZoom();
        QCoreApplication::processEvents();
        const QImage shot = window->grab().toImage();
        const QString name = QStringLiteral("workspace/document-window-%1.png").arg(int(zoom));
        EXPECT_TRUE(shot.save(pwtest::outputPath(name))) << name.toStdString();

        // The top-left size handle is drawn where the tracker expects it.
        const uit_PlacementTracker* tracker = window->placementTracker();
        // Stays empty if no tracking area has grab 0, and the assertion below then reports the
        // missing handle.
        QRectF handle;
        for (const auto& area : tracker->trackingAreas()) {
            if (area.grab == 0)
                handle = area.rect;
        }
        ASSERT_FALSE(handle.isEmpty()) << zoom;
        // Grabbed from the viewport alone, because the tracking areas are in its coordinates and
        // not the window's.
        const QImage viewport = view->viewport()->grab().toImage();
        // Samples just inside the left edge: a handle at (100, 50) is shrunk by 2 to (102, 52),
        // and the offset leads to pixel (103, 57).
        const QColor edge =
            viewport.pixelColor(handle.adjusted(2, 2, -2, -2).toRect().topLeft() + QPoint(1, 5));
        // Lightness runs from 0 to 255, so below 60 is clearly dark whatever the exact shade.
        EXPECT_LT(edge.lightness(), 60) << "the top-left handle's dark edge at " << zoom;
    }
}

TEST_F(WindowControllerTest, UndoOfADragBringsBackTheDraggedSelection)
{
    const auto panel = document->panels()[0];
    const auto site = panel->sites()[2];
    window->setZoom(100);
    QWidget* viewport = window->scrollView()->viewport();
    const QPointF from = inViewport(wstest::centre(*panel, *site));
    using pwtest::mouse;
    // Pressing on an unselected site selects it and drags it at once.
    play({mouse(viewport, QEvent::MouseButtonPress, from),
          mouse(viewport, QEvent::MouseMove, from + QPointF(20, 0)),
          mouse(viewport, QEvent::MouseButtonRelease, from + QPointF(20, 0))});
    ASSERT_EQ(window->selection().selectionIndexes(), pf::IndexSet(2));
    document->undoManager()->closeEventGroup();
    // Clearing the selection makes sure that it is the undo that brings back index 2, and not a
    // leftover from the drag.
    window->selection().deselectAll();
    document->undoManager()->undo();
    EXPECT_EQ(window->selection().selectionIndexes(), pf::IndexSet(2));
    EXPECT_EQ(window->placementTracker()->selectedSites().size(), 1u);
    // Redo ends with the selection after the drag, whatever was selected before it.
    window->selection().setSiteSelection(pf::IndexSet(0), mw_SiteSelection::kReplace);
    // Index 0 is selected at this point; redo must replace it with the dragged site, not add to it
    // or keep it.
    document->undoManager()->redo();
    EXPECT_EQ(window->selection().selectionIndexes(), pf::IndexSet(2));
    // A second undo checks that the step registered by the redo carries the selection too.
    window->selection().deselectAll();
    document->undoManager()->undo();
    EXPECT_EQ(window->selection().selectionIndexes(), pf::IndexSet(2));
}

TEST_F(WindowControllerTest, MeasurementUnitChangesReachEveryRulerAndTool)
{
    // Declared before the override whose reader refers to it, so it is still there for as long as
    // the reader can be called.
    int preference = 0;
    const pf::ServiceOverride<mw_MeasurementUnit::PreferenceReader> reader(
        [&preference] { return preference; });
    // The status text needs a selected site whose placement it can describe.
    window->selection().setSiteSelection(pf::IndexSet(0), mw_SiteSelection::kReplace);
    // 1 gives centimeters and 0 inches; 7 is no known unit and falls back to inches. Starting with
    // 1 makes the first round a real change from the default.
    for (int unit : {1, 0, 7}) {
        preference = unit;
        // Changing the preference alone tells nobody. This call makes the rulers, the guide tool
        // and the status text read it again.
        mw_MeasurementUnit::shared().postDidChange();
        const QString name = unit == 1 ? QStringLiteral("Centimeters") : QStringLiteral("Inches");
        EXPECT_EQ(window->horizontalRuler()->measurementUnits(), name) << unit;
        EXPECT_EQ(window->verticalRuler()->measurementUnits(), name) << unit;
        EXPECT_EQ(window->rulerGuideTracker()->measurementUnit(),
                  unit == 1 ? mw_MeasurementUnit::kCentimeters : mw_MeasurementUnit::kInches);
        EXPECT_TRUE(window->scrollView()->statusPlacementDescription().contains(
            unit == 1 ? QStringLiteral(" cm") : QStringLiteral(" in")))
            << window->scrollView()->statusPlacementDescription().toStdString();
    }
}

TEST_F(WindowControllerTest, GuidesArePulledFromTheRulersAndDroppedBackOnThem)
{
    window->setRulersVisible(true);
    window->setZoom(100);
    QCoreApplication::processEvents();
    pf::RulerWidget* ruler = window->horizontalRuler();
    QWidget* viewport = window->scrollView()->viewport();
    uit_RulerGuideTracker* guides = window->rulerGuideTracker();
    // Both rulers read zero at the page's corner.
    const QPointF corner = viewport->mapToGlobal(
        window->scrollView()->documentToViewport().map(window->workspaceView().panelViewFrame().topLeft()));
    EXPECT_NEAR(ruler->mapToGlobal(QPointF(ruler->rulerPixelFromLocation(ruler->originOffset()), 0)).x(),
                corner.x(), 1);
    pf::RulerWidget* vertical = window->verticalRuler();
    EXPECT_NEAR(
        vertical->mapToGlobal(QPointF(0, vertical->rulerPixelFromLocation(vertical->originOffset()))).y(),
        corner.y(), 1);
    const QPointF press(ruler->width() / 3.0, ruler->height() / 2.0);
    // The press point seen from the viewport, then 80 pixels down onto the page and 7.3 across.
    // The fraction makes it likely that the raw position falls between the steps a guide may rest
    // on.
    const QPointF over = viewport->mapFromGlobal(ruler->mapToGlobal(press)) + QPointF(7.3, 80);
    using pwtest::mouse;
    // The press goes to the ruler and the rest to the viewport, the way the pointer leaves the one
    // for the other.
    play({mouse(ruler, QEvent::MouseButtonPress, press), mouse(viewport, QEvent::MouseMove, over),
          mouse(viewport, QEvent::MouseButtonRelease, over)});
    ASSERT_EQ(guides->rulerMarkers().size(), 1u);
    // A copy of the shared pointer keeps the marker alive after its removal, so its ruler can
    // still be asked for at the end.
    const auto marker = guides->rulerMarkers().front();
    EXPECT_EQ(marker->ruler(), ruler);
    EXPECT_EQ(ruler->markers().size(), 1u);
    // A location of 1.5 passes, as 1.5 * 256 is 384; one between two steps would leave a fraction
    // and fail.
    EXPECT_EQ(marker->markerLocation() * 256, std::round(marker->markerLocation() * 256))
        << "on a whole 1/256";
    // Within a pixel and not exact, because the marker was moved to the nearest allowed step.
    EXPECT_NEAR(guides->guidePositionInParent(*marker), over.x(), 1);
    EXPECT_EQ(guides->trackToolTip(), nullptr);
    EXPECT_FALSE(window->rulerGuideTracker()->isTracking());

    // Hidden with the rulers, back with them.
    window->setRulersVisible(false);
    // No tracking area means a hidden guide can't be grabbed. The guide itself is kept, as the
    // single area returning with the rulers shows.
    EXPECT_TRUE(guides->trackingAreas().empty());
    window->setRulersVisible(true);
    ASSERT_EQ(guides->trackingAreas().size(), 1u);

    // Pressing on the guide over the page picks it up; released over the ruler it goes.
    const QPointF onGuide(guides->guidePositionInParent(*marker), 40);
    // The move goes from y 40 up to 10, still over the page; it is the release over the ruler that
    // removes the guide.
    play({mouse(viewport, QEvent::MouseButtonPress, onGuide),
          mouse(viewport, QEvent::MouseMove, onGuide + QPointF(0, -30)),
          mouse(ruler, QEvent::MouseButtonRelease, press)});
    EXPECT_TRUE(guides->rulerMarkers().empty());
    EXPECT_TRUE(ruler->markers().empty());
    // The removed marker must also forget its ruler, not just vanish from the two lists.
    EXPECT_EQ(marker->ruler(), nullptr);
    EXPECT_TRUE(window->selection().selectionIndexes().isEmpty()) << "the press was the guide's";
}

TEST_F(WindowControllerTest, TheHorizontalScrollBarShowsOnlyWhenThereIsSomethingToScroll)
{
    QScrollBar* bar = window->scrollView()->horizontalScrollBar();
    EXPECT_TRUE(window->zoomToFit());
    EXPECT_FALSE(bar->isVisible()) << "nothing scrolls at fit";
    window->setZoom(400);
    // The bar's visibility is settled through pending events, so they are run before it is
    // checked, here and after the return to fit.
    QCoreApplication::processEvents();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(window->scrollView()->zoomSlider()->isVisible()) << "the status bar stays either way";
    window->setZoomToFit(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(window->scrollView()->zoomSlider()->isVisible());
}

// A person's view of the window with the bundle's toolbar and a guide being pulled, its tip beside it.
TEST_F(WindowControllerTest, ScreenshotOfTheToolbarAndAGuideWithItsTip)
{
    const auto read = pf::PropertyList::readFile(pf::Bundle::main().pathForResource(
        QStringLiteral("UserInterfaceConfiguration"), QStringLiteral("plist")));
    // The rest depends on the toolbar definitions in the bundle, so the test stops here if they
    // can't be read.
    ASSERT_TRUE(read.has_value());
    const QVariantMap toolbar =
        read->toMap().value(QString::fromLatin1(mw_ToolbarController::kToolbarDefaultsKey)).toMap();
    // The fixture's window was built without these definitions and is replaced, not changed.
    window.reset();
    {
        // In force during construction alone: the window must take its toolbar definitions then,
        // since the override ends with the block.
        const pf::ServiceOverride<mw_ToolbarController::DefinitionsProvider> configured(
            [toolbar] { return toolbar; });
        window = std::make_unique<mw_WindowController>(*document, nullptr);
    }
    // This window is made directly and not by showWindow(), so the test adds the commands and
    // turns off deletion on close itself.
    addWindowCommands(*window, workspaceCommands());
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->resize(1180, 820);
    window->show();
    window->setRulersVisible(true);
    window->selection().setSiteSelection(pf::IndexSet(1), mw_SiteSelection::kReplace);
    QCoreApplication::processEvents();

    const mw_ToolbarController* controller = window->toolbarController();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->itemIdentifiers(), controller->toolbarDefaultItemIdentifiers());
    // Save is offered at once, while Undo waits until there is a step; SetUp cleared the history.
    window->validator().validateNow();
    EXPECT_TRUE(controller->itemForIdentifier(QStringLiteral("toolbaritem_save"))->isEnabled());
    EXPECT_FALSE(controller->itemForIdentifier(QStringLiteral("toolbaritem_undo"))->isEnabled());

    // A guide pulled from the vertical ruler, held 1.5 inches below the page's top.
    uit_RulerGuideTracker* guides = window->rulerGuideTracker();
    pf::RulerWidget* ruler = window->verticalRuler();
    // The ruler counts 72 units to the inch, so 108 beyond its origin is 1.5 inches, which the tip
    // shows as 1.50.
    const double location = ruler->originOffset() + 108;
    const QImage image(pf::Bundle::main().pathForResource(
        QString::fromLatin1(mw_WorkspaceView::kVertialRulerMarkerImage), QString()));
    ASSERT_FALSE(image.isNull());
    auto marker =
        std::make_shared<pf::RulerMarker>(location, image, QPointF(image.width(), image.height() / 2.0));
    // The order matters: the marker joins its ruler, becomes a guide and is made the active one
    // before the tracking session begins on it.
    ruler->addMarker(marker);
    guides->addGuideForRulerMarker(marker);
    guides->setActiveRulerMarker(marker);
    ASSERT_TRUE(guides->beginTrackingSession());
    const double y = guides->guidePositionInParent(*marker);
    // Dragging to the guide's own y leaves its location at 1.50; the x of 260 is along the guide
    // and doesn't change the reading.
    guides->dragTo(QPointF(260, y));
    ASSERT_NE(guides->trackToolTip(), nullptr);
    EXPECT_EQ(guides->trackToolTip()->text(), QStringLiteral("1.50"));
    EXPECT_TRUE(guides->trackToolTip()->label()->isVisible());
    window->workspaceView().settleZoom();
    QCoreApplication::processEvents();
    const QImage shot = window->grab().toImage();
    EXPECT_TRUE(shot.save(pwtest::outputPath(QStringLiteral("workspace/document-window-toolbar-guide.png"))));
    // Ends the session before the window is used for something else.
    guides->cancel();

    // The item's undo step revalidates the toolbar: Undo is enabled once something was done.
    window->selection().hideSelection();
    // No validateNow() here on purpose: the new undo step itself must cause the revalidation,
    // which runs with the pending events.
    QCoreApplication::processEvents();
    EXPECT_TRUE(controller->itemForIdentifier(QStringLiteral("toolbaritem_undo"))->isEnabled());
    EXPECT_EQ(controller->itemForIdentifier(QStringLiteral("toolbaritem_undo"))->text(),
              QStringLiteral("Undo"));
}

} // namespace
