/*
 * Drives a ruler guide tracker over a small window and checks its hover strips, drawn lines,
 * cursors, drag sessions and distance tip. A guide is a marker shared by a ruler and the tracker:
 * the marker holds the location in client points, and the tracker maps it through the client
 * transform to place the strip and line on the overlay. A drag takes the opposite way, from
 * overlay point to marker location. A session needs an active marker first, set by hand or by
 * hovering, and lasts until complete, which may remove the guide, or cancel.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QWidget>

#include "widgets/RulerMarker.h"
#include "widgets/RulerWidget.h"
#include "workspace/mw_WorkspaceView.h"
#include "workspace/ui_CursorRegistry.h"
#include "workspace/uic_ToolTip.h"
#include "workspace/uit_RulerGuideTracker.h"

namespace {

using Marker = uit_RulerGuideTracker::Marker;

// A window with an overlay of 300 x 200 at (20, 20) and two rulers whose client is a working area shown at
// twice its size, scrolled by (20, 10): overlay = 2 x client - (20, 10). The page's corner is at client
// (10, 10).
class RulerGuideTrackerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        overlay = new QWidget(&window);
        // The overlay's own offset of (20, 20) matters for the tip, which is placed in window
        // coordinates while pointer positions are given in overlay coordinates.
        overlay->setGeometry(20, 20, 300, 200);
        horizontal = new pf::RulerWidget(Qt::Horizontal, &window);
        vertical = new pf::RulerWidget(Qt::Vertical, &window);
        for (pf::RulerWidget* ruler : {horizontal, vertical}) {
            ruler->setClient(&client);
            // The origin is the page corner, from which the tip measures; it does not affect where
            // a guide is drawn.
            ruler->setOriginOffset(10);
        }
        tracker.setParentView(overlay);
        tracker.setClientTransform(QTransform(2, 0, 0, 2, -20, -10));
        window.show();
    }

    // A guide pulled from the ruler at the client location.
    Marker guide(pf::RulerWidget* ruler, double location)
    {
        // The marker is shared: the ruler, the tracker and the calling test refer to the same
        // object, so a location set by one of them is seen by the others.
        auto marker = std::make_shared<pf::RulerMarker>(location, QImage(), QPointF());
        ruler->addMarker(marker);
        tracker.addGuideForRulerMarker(marker);
        return marker;
    }

    // Column or row of the overlay drawn black.
    bool drawnAt(int x, int y)
    {
        // Starts from plain white, so a black pixel can only come from the tracker's own drawing.
        QImage image(overlay->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        tracker.draw(painter, QRectF(overlay->rect()));
        painter.end();
        return image.pixelColor(x, y) == QColor(Qt::black);
    }

    QWidget window;
    QWidget* overlay = nullptr;
    pf::RulerWidget* horizontal = nullptr;
    pf::RulerWidget* vertical = nullptr;
    mw_WorkspaceView client;
    uit_RulerGuideTracker tracker;
};

TEST_F(RulerGuideTrackerTest, KeepsEachGuideOnce)
{
    const Marker marker = guide(horizontal, 50);
    EXPECT_FALSE(tracker.addGuideForRulerMarker(marker)) << "adding the same marker again";
    EXPECT_FALSE(tracker.addGuideForRulerMarker(nullptr));
    EXPECT_EQ(tracker.rulerMarkers().size(), 1u);
    // Guides are told apart by marker object, so a new marker that was never added is not found
    // and nothing is removed.
    EXPECT_FALSE(
        tracker.removeGuideForRulerMarker(std::make_shared<pf::RulerMarker>(1, QImage(), QPointF())));
    tracker.removeRulerGuide(uit_RulerGuideTracker::infoForMarker(marker));
    EXPECT_TRUE(tracker.rulerMarkers().empty());
    EXPECT_TRUE(tracker.trackingAreas().empty());
}

TEST_F(RulerGuideTrackerTest, VisibleGuidesGetStripsAndLines)
{
    // Twice 50 less 20 is 80, and twice 40 less 10 is 70. Each strip is 3 wide with the line in
    // its middle, so the one at 80 begins at 79, and it spans the whole overlay in the other
    // direction.
    const Marker across = guide(horizontal, 50); // a vertical line at x 80
    const Marker down = guide(vertical, 40);     // a horizontal line at y 70
    guide(horizontal, 500);                      // at x 980: beyond the overlay
    ASSERT_EQ(tracker.trackingAreas().size(), 2u) << "a guide outside the overlay gets no strip";
    EXPECT_EQ(tracker.trackingAreas()[0].rect, QRectF(79, 0, 3, 200));
    EXPECT_EQ(tracker.trackingAreas()[1].rect, QRectF(0, 69, 300, 3));
    EXPECT_TRUE(drawnAt(80, 10));
    EXPECT_TRUE(drawnAt(10, 70));
    EXPECT_FALSE(drawnAt(10, 10));

    // Moving a guide moves its strip and line.
    across->setMarkerLocation(60);
    EXPECT_EQ(tracker.trackingAreas()[0].rect, QRectF(99, 0, 3, 200));
    EXPECT_TRUE(drawnAt(100, 10));

    tracker.setGuidesVisible(false);
    EXPECT_TRUE(tracker.trackingAreas().empty());
    EXPECT_FALSE(drawnAt(100, 10));
    EXPECT_FALSE(tracker.hoverAt(QPointF(100, 50)));
    EXPECT_FALSE(tracker.mousePressedAt(QPointF(100, 50))) << "the press is for the tools below";
    // Hiding took away the strips but not the guides, so showing them again brings both strips
    // back without adding anything.
    tracker.setGuidesVisible(true);
    EXPECT_EQ(tracker.trackingAreas().size(), 2u);
    Q_UNUSED(down);
}

TEST_F(RulerGuideTrackerTest, HoveringAGuideShowsItsMoveCursor)
{
    const Marker across = guide(horizontal, 50);
    const Marker down = guide(vertical, 40);
    ui_CursorRegistry& registry = ui_CursorRegistry::sharedRegistry();
    const auto eastWest = registry.cursorForNamedImage(ui_CursorRegistry::kMoveRulerGuideCursorEW);
    const auto northSouth = registry.cursorForNamedImage(ui_CursorRegistry::kMoveRulerGuideCursorNS);
    ASSERT_TRUE(eastWest && northSouth) << "the bundle carries the guide cursors";

    // One pixel beside the line at 80 but still inside its strip from 79 to 82, so the pointer
    // need not hit the line exactly.
    EXPECT_TRUE(tracker.hoverAt(QPointF(81, 150)));
    EXPECT_EQ(tracker.activeRulerMarker(), across);
    EXPECT_EQ(overlay->cursor().pixmap().cacheKey(), eastWest->pixmap().cacheKey());
    EXPECT_TRUE(tracker.hoverAt(QPointF(200, 70)));
    EXPECT_EQ(tracker.activeRulerMarker(), down);
    EXPECT_EQ(overlay->cursor().pixmap().cacheKey(), northSouth->pixmap().cacheKey());
    // Away from both strips the active marker is cleared as well, so a later session cannot pick
    // up a guide the pointer has left.
    EXPECT_FALSE(tracker.hoverAt(QPointF(200, 150)));
    EXPECT_EQ(tracker.activeRulerMarker(), nullptr);
}

TEST_F(RulerGuideTrackerTest, DraggedGuideLandsOnWholeSubdivisionsAndStaysOverThePage)
{
    const Marker marker = guide(horizontal, 50);
    tracker.setActiveRulerMarker(marker);
    ASSERT_TRUE(tracker.beginTrackingSession());
    EXPECT_TRUE(tracker.isTracking());
    ASSERT_NE(tracker.trackToolTip(), nullptr) << "the tip shows while dragging";
    // The strips go away for the length of the session and come back with complete.
    EXPECT_TRUE(tracker.trackingAreas().empty());

    tracker.dragTo(QPointF(100.3, 50));
    // (100.3 + 20) / 2 = 60.15 client points, on a whole 1/256.
    EXPECT_DOUBLE_EQ(marker->markerLocation(), std::round(60.15 * 256) / 256);
    EXPECT_EQ(tracker.trackToolTip()->text(), tracker.toolTipText());
    EXPECT_EQ(tracker.trackToolTip()->location().y(), 20 + 50 + 5) << "beside the pointer, in the window";

    tracker.complete(QPointF(100.3, 50));
    EXPECT_FALSE(tracker.isTracking());
    EXPECT_EQ(tracker.trackToolTip(), nullptr);
    EXPECT_EQ(marker->ruler(), horizontal);
    EXPECT_EQ(tracker.rulerMarkers().size(), 1u);
    EXPECT_EQ(tracker.trackingAreas().size(), 1u);
    EXPECT_EQ(tracker.activeRulerMarker(), marker) << "the pointer rests on the guide";
}

TEST_F(RulerGuideTrackerTest, GuideReleasedOutsideTheOverlayGoes)
{
    // The overlay is 300 by 200 and its edge still counts as inside: a release at x 300 keeps the
    // guide, one at 301 removes it. The release point decides, not the guide's location before the
    // drag.
    const struct
    {
        const char* what;
        bool fromHorizontal;
        QPointF release;
        bool stays;
    } cases[] = {
        {"left of the overlay, over the vertical ruler", true, {-4, 50}, false},
        {"right of the overlay", true, {301, 50}, false},
        {"on the overlay's right edge", true, {300, 50}, true},
        {"back over its own ruler", true, {50, -3}, false},
        {"below the page area", false, {50, 201}, false},
        {"above the overlay, over the horizontal ruler", false, {50, -1}, false},
        {"inside", false, {50, 120}, true},
    };
    for (const auto& c : cases) {
        pf::RulerWidget* ruler = c.fromHorizontal ? horizontal : vertical;
        const Marker marker = guide(ruler, 30);
        tracker.setActiveRulerMarker(marker);
        ASSERT_TRUE(tracker.beginTrackingSession()) << c.what;
        tracker.dragTo(c.release);
        tracker.complete(c.release);
        EXPECT_EQ(marker->ruler() != nullptr, c.stays) << c.what;
        EXPECT_EQ(tracker.rulerMarkers().size(), c.stays ? 1u : 0u) << c.what;
        EXPECT_FALSE(tracker.isTracking()) << c.what;
        // The rulers and the tracker serve all the cases, so a guide that stays is taken off both
        // by hand; otherwise the next case would count two.
        if (c.stays) {
            ruler->removeMarker(marker.get());
            tracker.removeGuideForRulerMarker(marker);
        }
    }
}

TEST_F(RulerGuideTrackerTest, CancelStopsWhereTheGuideIs)
{
    const Marker marker = guide(vertical, 40);
    tracker.setActiveRulerMarker(marker);
    ASSERT_TRUE(tracker.beginTrackingSession());
    tracker.dragTo(QPointF(10, 90));
    tracker.cancel();
    EXPECT_FALSE(tracker.isTracking());
    EXPECT_EQ(tracker.trackToolTip(), nullptr);
    // Cancel ends the session but does not put the guide back at 40: the drag to y 90 had moved it
    // to (90 + 10) / 2 = 50, and there it stays.
    EXPECT_DOUBLE_EQ(marker->markerLocation(), 50);
    EXPECT_EQ(tracker.rulerMarkers().size(), 1u);
    tracker.dragTo(QPointF(10, 150));
    EXPECT_DOUBLE_EQ(marker->markerLocation(), 50) << "a drag after the session moves nothing";
}

TEST_F(RulerGuideTrackerTest, SessionNeedsAMarkerOnARulerWithAClient)
{
    EXPECT_FALSE(tracker.beginTrackingSession()) << "no active marker";
    auto loose = std::make_shared<pf::RulerMarker>(10, QImage(), QPointF());
    tracker.setActiveRulerMarker(loose);
    EXPECT_FALSE(tracker.beginTrackingSession()) << "a marker on no ruler";
    const Marker marker = guide(horizontal, 30);
    // The client is taken away only after the guide is on the ruler, so the missing client is the
    // one thing that can stop this session.
    horizontal->setClient(nullptr);
    tracker.setActiveRulerMarker(marker);
    EXPECT_FALSE(tracker.beginTrackingSession()) << "a ruler without client";
    EXPECT_FALSE(tracker.isTracking());
}

TEST_F(RulerGuideTrackerTest, TipShowsTheDistanceFromThePageCornerInTheUnit)
{
    // Client points are 72 to the inch and count from the corner at 10: 118 is 108 points away,
    // which is 1.50 in or 3.81 cm. A guide before the corner reads negative, as in the last case,
    // one centimetre short of it.
    const struct
    {
        mw_MeasurementUnit::Unit unit;
        double location;
        const char* text;
    } cases[] = {
        {mw_MeasurementUnit::kInches, 10 + 108, "1.50"},
        {mw_MeasurementUnit::kCentimeters, 10 + 108, "3.81"},
        {mw_MeasurementUnit::kInches, 10, "0.00"},
        {mw_MeasurementUnit::kCentimeters, 10 - 72 / 2.54, "-1.00"},
    };
    const Marker marker = guide(vertical, 0);
    tracker.setActiveRulerMarker(marker);
    for (const auto& c : cases) {
        marker->setMarkerLocation(c.location);
        tracker.setMeasurementUnit(c.unit);
        EXPECT_EQ(tracker.toolTipText(), QString::fromLatin1(c.text)) << c.location;
    }
    // A unit change while dragging shows at once.
    tracker.setMeasurementUnit(mw_MeasurementUnit::kInches);
    ASSERT_TRUE(tracker.beginTrackingSession());
    // The transform backwards: client 118 lies at overlay y 226. That is below the overlay's 200
    // rows, but a drag may go there, since leaving the overlay matters only at the release.
    tracker.dragTo(QPointF(10, 2 * (10 + 108) - 10));
    EXPECT_EQ(tracker.trackToolTip()->text(), QStringLiteral("1.50"));
    // No drag follows the unit change, so the tip that is already showing has to rewrite its own
    // text.
    tracker.setMeasurementUnit(mw_MeasurementUnit::kCentimeters);
    EXPECT_EQ(tracker.trackToolTip()->text(), QStringLiteral("3.81"));
    tracker.cancel();
}

} // namespace
