/*
 * Drives a placement tracker through selection, hover and drag, and checks the handles, cursors,
 * status text and undo steps that result. A selection change hands the selected sites to the
 * tracker; drags then change only its modified placements, which complete writes to the sites and
 * cancel drops. In the other direction, a signal of the tracker makes the selection record itself
 * for undo, so undoing a drag also restores what was selected. The undo event group is closed
 * before steps are counted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include <QLineF>

#include "workspace/WorkspaceTestSupport.h"
#include "workspace/mw_SiteSelection.h"
#include "workspace/ui_CursorRegistry.h"
#include "workspace/uit_PlacementTracker.h"

namespace {

// Two fills on the first page; the tracker's view shows the page at one pixel per panel unit, so view
// points are panel points.
class PlacementTrackerTest : public ::testing::Test
{
protected:
    // Some tests call this again for each case, so it has to rebuild everything a case may change.
    // Replacing the selection destroys the old one and with it both connections made below, so the
    // tracker, which lives on through all the cases, is not wired up twice.
    void SetUp() override
    {
        document = wstest::emptyDocument();
        panel = document->panels()[0];
        first = wstest::addFill(*panel, {600, 600});
        second = wstest::addFill(*panel, {1200, 900});
        // Adding the fills may leave undo steps; they are dropped here so that the counts in the
        // tests start from zero.
        wstest::forgetUndo(*document);
        selection = std::make_unique<mw_SiteSelection>(
            mw_SiteSelection::Navigation{[this] { return document->currentPanelIndex(); },
                                         [this](uint32_t index) { document->setCurrentPanelIndex(index); }});
        selection->setPanel(panel);
        tracker.setPanel(panel);
        tracker.setPanelFrame(panel->placement());
        QObject::connect(&tracker, &uit_PlacementTracker::registerUndoSelectionMemento, selection.get(),
                         &mw_SiteSelection::registerUndoSelectionMemento);
        // The tracker never asks for the selection itself: this connection is how it learns which
        // sites to show handles for, so a test has to change the selection after the connection is
        // made.
        QObject::connect(selection.get(), &mw_SiteSelection::selectionChanged,
                         [this] { tracker.setSelectedSites(selection->selectedSites()); });
    }

    [[nodiscard]] QPointF at(const mw_Site& site) const { return wstest::centre(*panel, site); }
    [[nodiscard]] pf::UndoManager& undo() const { return *document->undoManager(); }

    std::unique_ptr<mw_Document> document;
    std::shared_ptr<mw_Panel> panel;
    std::shared_ptr<mw_Site> first;
    std::shared_ptr<mw_Site> second;
    std::unique_ptr<mw_SiteSelection> selection;
    uit_PlacementTracker tracker;
};

TEST_F(PlacementTrackerTest, HandlesFollowWhatEverySelectedPlacementAllows)
{
    // One bit per grab: 0 to 3 are the corners, 4 to 7 the sides, 8 the move grab and 9 the
    // rotation grab. One placement that forbids something takes it from the whole selection: 0x7FF
    // without bit 9 is 0x5FF, without bits 4 to 7 it is 0x70F, and without bits 0 to 8 it is
    // 0x600.
    const struct
    {
        const char* what;
        std::function<void()> prepare;
        uint16_t mask;
    } cases[] = {
        {"free placements", [] {}, 0x7FF},
        {"one cannot rotate", [this] { first->placement()->setCanRotate(false); }, 0x5FF},
        {"one keeps its aspect ratio", [this] { second->placement()->setShouldMaintainAspectRatio(true); },
         0x70F},
        {"one cannot move or size",
         [this] {
             first->placement()->setCanMove(false);
             first->placement()->setCanSize(false);
         },
         0x600},
    };
    for (const auto& c : cases) {
        // A fresh document for each case, or the locks set by one case would still hold in the
        // next. The placement is changed before it is selected, so the tracker first sees it with
        // its lock in place.
        SetUp();
        c.prepare();
        selection->setSiteSelection({0, 1}, mw_SiteSelection::kReplace);
        EXPECT_EQ(tracker.grabMetrics().enableMask, c.mask) << c.what;
    }
    selection->deselectAll();
    // An empty selection counts as all of them keeping the aspect ratio: corners only.
    EXPECT_EQ(tracker.grabMetrics().enableMask, 0x70F);
    // The mask still has bits set here, but with no placement to put handles on there is nothing
    // to track.
    EXPECT_TRUE(tracker.trackingAreas().empty());
}

TEST_F(PlacementTrackerTest, ResizeCursorsFollowTheRotation)
{
    // The set holds site indexes, not a count: 1 is the second fill, which was added last.
    selection->setSiteSelection(pf::IndexSet(1), mw_SiteSelection::kReplace);
    // An unturned placement reports 360 degrees rather than 0, so code that compares angles has to
    // treat the two as equal.
    ASSERT_DOUBLE_EQ(second->placement()->rotationAngleInDegrees(), 360);
    EXPECT_EQ(tracker.cursorForGrab(6).shape(), Qt::SizeHorCursor);
    EXPECT_EQ(tracker.cursorForGrab(5).shape(), Qt::SizeVerCursor);
    // The diagonal and rotation cursors are the bundle's images.
    ui_CursorRegistry& registry = ui_CursorRegistry::sharedRegistry();
    const struct
    {
        uint32_t grab;
        const char* image;
    } images[] = {{1, ui_CursorRegistry::kResizeCursorNESW},
                  {0, ui_CursorRegistry::kResizeCursorNWSE},
                  {uit_PlacementTracker::kRotateGrab, ui_CursorRegistry::kRotateCursor}};
    for (const auto& c : images) {
        const auto expected = registry.cursorForNamedImage(QString::fromLatin1(c.image));
        ASSERT_TRUE(expected.has_value()) << c.image;
        EXPECT_EQ(tracker.cursorForGrab(c.grab).pixmap().cacheKey(), expected->pixmap().cacheKey())
            << c.image;
    }
    EXPECT_EQ(tracker.cursorForGrab(8).shape(), Qt::OpenHandCursor);
    EXPECT_EQ(tracker.cursorForGrab(uit_PlacementTracker::kNoGrab).shape(), Qt::ArrowCursor);
    // The placement is turned without selecting it again, and grab 6 goes from the horizontal to
    // the vertical cursor: the cursor follows the angle at the time of the call, not the one at
    // selection.
    second->placement()->setBaselineAngle(49152); // a quarter turn
    EXPECT_EQ(tracker.cursorForGrab(6).shape(), Qt::SizeVerCursor)
        << second->placement()->rotationAngleInDegrees();
}

TEST_F(PlacementTrackerTest, HandlesLieOnThePrimaryOutline)
{
    selection->setSiteSelection({0, 1}, mw_SiteSelection::kReplace);
    const QPointF c = at(*second);
    // Grab areas of the primary (last selected) placement: the move grab at its centre, the right-hand
    // size grab half its grown length (512 + 4) to the right.
    EXPECT_EQ(tracker.grabAtLocation(c), uit_PlacementTracker::kMoveGrab);
    EXPECT_EQ(tracker.grabAtLocation(c + QPointF(258, 0)), 6u);
    // The first site is selected too, but handles belong to the primary placement alone, so a
    // point on its centre hits no grab.
    EXPECT_EQ(tracker.grabAtLocation(at(*first)), uit_PlacementTracker::kNoGrab);
    tracker.setActiveGrabIndex(42);
    EXPECT_EQ(tracker.activeGrabIndex(), uit_PlacementTracker::kNoGrab) << "out of range is ignored";
}

TEST_F(PlacementTrackerTest, DraggingMovesEverySelectedSiteAsOneUndoStep)
{
    selection->setSiteSelection({0, 1}, mw_SiteSelection::kReplace);
    const QPointF before0 = at(*first);
    const QPointF before1 = at(*second);
    ASSERT_TRUE(tracker.beginTracking(before1));
    // Each drag is measured from the press, not from the drag before it: (40, 10) followed by
    // (100, -30) moves the sites by (100, -30), not by (140, -20).
    tracker.dragTo(before1 + QPointF(40, 10), {});
    tracker.dragTo(before1 + QPointF(100, -30), {});
    EXPECT_EQ(at(*second), before1) << "the sites stay until the drag completes";
    EXPECT_EQ(tracker.modifiedPlacements().size(), 2u);
    ASSERT_TRUE(tracker.complete());
    EXPECT_FALSE(tracker.isTracking());
    EXPECT_EQ(at(*first), before0 + QPointF(100, -30));
    EXPECT_EQ(at(*second), before1 + QPointF(100, -30));

    undo().closeEventGroup();
    EXPECT_EQ(undo().undoCount(), 1);
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Move"));
    // The selection is emptied before undo so that its return can only come from the recorded
    // selection, not from one that was simply left alone.
    selection->deselectAll();
    undo().undo();
    EXPECT_EQ(at(*first), before0);
    EXPECT_EQ(at(*second), before1);
    EXPECT_EQ(selection->selectionIndexes(), pf::IndexSet({0, 1})) << "undo brings the selection back";
    undo().redo();
    EXPECT_EQ(at(*second), before1 + QPointF(100, -30));
}

TEST_F(PlacementTrackerTest, CancelAndReleaseWithoutDragChangeNothing)
{
    selection->setSiteSelection(pf::IndexSet(0), mw_SiteSelection::kReplace);
    const QPointF before = at(*first);
    ASSERT_TRUE(tracker.beginTracking(before));
    tracker.dragTo(before + QPointF(50, 50), {});
    tracker.cancel();
    EXPECT_EQ(at(*first), before);
    EXPECT_TRUE(tracker.modifiedPlacements().empty());

    ASSERT_TRUE(tracker.beginTracking(before));
    EXPECT_FALSE(tracker.complete()) << "a release without a drag";
    // A motion that ends where the press was (the second click of a double click on the selection).
    for (const QPointF end : {before, before + QPointF(30, 0)}) {
        ASSERT_TRUE(tracker.beginTracking(before));
        tracker.dragTo(before + QPointF(30, 0), {});
        tracker.dragTo(end, {});
        if (end == before)
            EXPECT_FALSE(tracker.complete()) << "back where it started";
        else
            EXPECT_TRUE(tracker.complete());
    }
    undo().closeEventGroup();
    EXPECT_EQ(undo().undoCount(), 1) << "only the move that moved";
}

TEST_F(PlacementTrackerTest, SizeHandlesResizeFromTheOppositeSideOrTheCentre)
{
    // The fill is 512 wide and the handle goes 100 to the right. With the left side held, the
    // width becomes 612 and the centre shifts by half the growth, 50. With Ctrl the centre is held
    // and both sides move, so the width grows by 200 to 712.
    const struct
    {
        const char* what;
        uint32_t grab;
        Qt::KeyboardModifiers modifiers;
        double length;
        double pivotShift;
    } cases[] = {
        {"right handle", 6, {}, 612, 50},
        {"right handle with Ctrl", 6, Qt::ControlModifier, 712, 0},
    };
    for (const auto& c : cases) {
        SetUp();
        selection->setSiteSelection(pf::IndexSet(0), mw_SiteSelection::kReplace);
        const QPointF centre = at(*first);
        const QPointF handle = centre + QPointF(258, 0);
        // Hovering picks the grab that the following press then drags, so the hover has to be at
        // the handle itself. That lies 2 units outside the fill's edge, at 258 instead of 256.
        tracker.hoverAt(handle);
        ASSERT_EQ(tracker.activeGrabIndex(), c.grab) << c.what;
        ASSERT_TRUE(tracker.beginTracking(handle));
        tracker.dragTo(handle + QPointF(100, 0), c.modifiers);
        // The new size can be read from the modified placements during the drag; the site itself
        // is checked only after complete.
        EXPECT_NEAR(tracker.modifiedPlacements().front()->size().width(), c.length, 2) << c.what;
        ASSERT_TRUE(tracker.complete());
        EXPECT_NEAR(first->placement()->size().width(), c.length, 2) << c.what;
        EXPECT_NEAR(at(*first).x() - centre.x(), c.pivotShift, 2) << c.what;
        EXPECT_EQ(first->undoManager()->undoActionName(), QStringLiteral("Resize")) << c.what;
    }
}

TEST_F(PlacementTrackerTest, StatusTellsWhereTheSiteIsWhileDragging)
{
    QStringList statuses;
    QObject::connect(&tracker, &uit_PlacementTracker::statusChanged,
                     [&](const QString& s) { statuses << s; });
    selection->setSiteSelection(pf::IndexSet(0), mw_SiteSelection::kReplace);
    ASSERT_FALSE(statuses.isEmpty());
    // 600/256 inch and 512/256 inch, then the same in centimetres as soon as the unit changes.
    const struct
    {
        mw_MeasurementUnit::Unit unit;
        const char* x;
        const char* width;
        const char* dragged;
    } units[] = {{mw_MeasurementUnit::kInches, "X: 2.34 in", "W: 2.00 in", "X: 3.34 in"},
                 {mw_MeasurementUnit::kCentimeters, "X: 5.95 cm", "W: 5.08 cm", "X: 8.49 cm"}};
    for (const auto& c : units) {
        // The unit change alone has to send a new status, since no pointer event comes between it
        // and the checks below.
        tracker.setMeasurementUnit(c.unit);
        EXPECT_TRUE(statuses.back().contains(QString::fromUtf8(c.x))) << statuses.back().toStdString();
        EXPECT_TRUE(statuses.back().contains(QString::fromUtf8(c.width))) << statuses.back().toStdString();
        tracker.setActiveGrabIndex(uit_PlacementTracker::kMoveGrab);
        ASSERT_TRUE(tracker.beginTracking(at(*first)));
        // 256 units are one inch, so X goes from 2.34 to 3.34 in, or from 5.95 to 8.49 cm. The
        // cancel at the end of the pass keeps the site at 600 for the next unit.
        tracker.dragTo(at(*first) + QPointF(256, 0), {});
        EXPECT_TRUE(statuses.back().contains(QString::fromUtf8(c.dragged))) << statuses.back().toStdString();
        tracker.cancel();
    }
    tracker.setMeasurementUnit(mw_MeasurementUnit::kInches);
    tracker.setActiveGrabIndex(uit_PlacementTracker::kMoveGrab);
    ASSERT_TRUE(tracker.beginTracking(at(*first)));
    tracker.cancel();
    selection->deselectAll();
    EXPECT_EQ(statuses.back(), QString());
}

// The skew handle slants every selected placement by the same angle, its status says so, and the drag
// is one undo step that undo takes back whole.
TEST_F(PlacementTrackerTest, SkewHandleSlantsTheSelectionAsOneUndoStep)
{
    selection->setSiteSelection({0, 1}, mw_SiteSelection::kReplace);
    QStringList statuses;
    QObject::connect(&tracker, &uit_PlacementTracker::statusChanged,
                     [&](const QString& s) { statuses << s; });
    // Where the primary placement's skew handle is, whatever its arm's length.
    const QPointF centre = at(*second);
    std::optional<QPointF> handle;
    // Scans a square around the centre row by row, in steps of 2, and stops at the first point
    // that hits the skew grab, so the test needs no knowledge of the handle's layout.
    for (int y = -600; y <= 600 && !handle; y += 2)
        for (int x = -600; x <= 600 && !handle; x += 2)
            if (tracker.grabAtLocation(centre + QPointF(x, y)) == uit_PlacementTracker::kSkewGrab)
                handle = centre + QPointF(x, y);
    ASSERT_TRUE(handle.has_value());
    // A unit step at right angles to the arm from centre to handle. Dragging along it swings the
    // arm, whereas a drag along the arm would hardly change its angle.
    const QPointF sideways = QLineF(centre, *handle).normalVector().unitVector().p2() - centre;

    tracker.hoverAt(*handle);
    ASSERT_TRUE(tracker.beginTracking(*handle));
    tracker.dragTo(*handle + sideways * 120, {});
    EXPECT_DOUBLE_EQ(second->placement()->skewAngleInDegrees(), 0)
        << "the sites stay until the drag completes";
    ASSERT_EQ(tracker.modifiedPlacements().size(), 2u);
    const double slant = tracker.modifiedPlacements().back()->skewAngleInDegrees();
    // The remainder brings the angle into -180 to 180, so 350 counts as -10. A slant to either
    // side passes, but one close to a full turn does not.
    EXPECT_GT(std::abs(std::remainder(slant, 360.0)), 5) << slant;
    EXPECT_TRUE(statuses.back().contains(QStringLiteral("Skew: "))) << statuses.back().toStdString();
    ASSERT_TRUE(tracker.complete());
    EXPECT_DOUBLE_EQ(first->placement()->skewAngleInDegrees(), slant);
    EXPECT_DOUBLE_EQ(second->placement()->skewAngleInDegrees(), slant);
    EXPECT_EQ(at(*second), centre) << "a skew keeps the centre";

    undo().closeEventGroup();
    EXPECT_EQ(undo().undoCount(), 1);
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Skew"));
    undo().undo();
    // An undone skew may read as 0 or as 360 degrees; the remainder makes both 0.
    EXPECT_DOUBLE_EQ(std::remainder(first->placement()->skewAngleInDegrees(), 360.0), 0);
    EXPECT_DOUBLE_EQ(std::remainder(second->placement()->skewAngleInDegrees(), 360.0), 0);
    undo().redo();
    EXPECT_DOUBLE_EQ(second->placement()->skewAngleInDegrees(), slant);
}

} // namespace
