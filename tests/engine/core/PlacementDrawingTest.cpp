/*
 * Checks how placements are outlined, painted and edited through the Daptype entry points by
 * looking at recorded operations rather than pixels. Drawing goes to a recording context, and its
 * paints are compared by order, mode and bounding box. The record accumulates, so it is cleared
 * between drawings that are measured separately. Angles count 65536 to a turn: 0x4000 is a quarter
 * turn, clockwise with y pointing down.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <QPainterPath>

#include "engine/core/CalclibPlacement.h"
#include "engine/core/DaptypePlacement.h"
#include "engine/core/PlacementDrawing.h"
#include "engine/core/PlacementGrabs.h"
#include "engine/device/DrawLibrary.h"
#include "engine/device/GRecordingContext.h"
#include "engine/entry/DaptypePrivate.h"
#include "engine/entry/TypeResult.h"
#include "PlacementFixtures.h"
#include "support/DeviceTestSupport.h"

using namespace Calclib;
using namespace PlacementEditing;
using pwtest::ArcPlacement;
using pwtest::RectanglePlacement;

namespace {

using Operation = GRecordingContext::Operation;

// The record starts empty for each test, so paint indices and operation counts cover only what the
// test itself draws.
class PlacementDrawingTest : public devicetest::RecordingDeviceTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first: clearing before it would leave its Save in the record,
        // and the Save and Restore counts could not balance.
        RecordingDeviceTest::SetUp();
        // Opening the device saves the context's state until it closes.
        context.clear();
    }

    // Covers everything painted since the last clear. The boxes come from path geometry, so the
    // pen's width does not enter into them.
    QRectF PaintedBounds() const
    {
        QRectF bounds;
        // QRectF::united ignores a null rectangle, so the starting value does not pull the bounds
        // towards the origin, while a line of zero height still counts.
        for (const Operation& paint : context.paints())
            bounds = bounds.united(paint.path.controlPointRect());
        return bounds;
    }

    // Walks all operations rather than just the paints, so that Save and Restore can be counted
    // too.
    int Count(Operation::Kind kind) const
    {
        int count = 0;
        for (const Operation& operation : context.operations())
            count += operation.kind == kind ? 1 : 0;
        return count;
    }
};

// Takes the path's elements in order. A curve would add its control points, so the result is a
// list of corners only for paths made of moves and lines.
std::vector<QPointF> Points(const QPainterPath& path)
{
    std::vector<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i)
        points.emplace_back(path.elementAt(i).x, path.elementAt(i).y);
    return points;
}

// Fixed arms and 5 × 5 handles make the positions predictable; only the choice of enabled parts
// varies between tests.
GrabMetrics Handles(uint16_t enableMask)
{
    GrabMetrics metrics;
    metrics.rotationArm = 512;
    metrics.skewingArm = 256;
    metrics.handleWidth = 5;
    metrics.handleHeight = 5;
    metrics.enableMask = enableMask;
    return metrics;
}

} // namespace

TEST(PlacementOutlines, PathsOfRectanglesAndArcs)
{
    const QPainterPath rectangle = ConstructCGPathFromPlacement(RectanglePlacement(512, 256));
    EXPECT_EQ(rectangle.fillRule(), Qt::WindingFill);
    const std::vector<QPointF> corners = Points(rectangle);
    // Ends the test here if the path is too short for the fixed indices below.
    ASSERT_GE(corners.size(), 4u);
    EXPECT_EQ(corners[0], QPointF(-256, -128));
    // The far edges stop at the last unit covered: -256 + 512 - 1 = 255 across and -128 + 256 - 1
    // = 127 down.
    EXPECT_EQ(corners[1], QPointF(255, -128));
    EXPECT_EQ(corners[2], QPointF(255, 127));
    EXPECT_EQ(corners[3], QPointF(-256, 127));
    EXPECT_EQ(corners.back(), corners.front());

    // Arc edges are broken into short lines that stay on the band's two circles.
    const Placement arc = ArcPlacement(Placement::kClockwiseArc, 1000, 100, 0x4000, 0, APoint{50, 50});
    const std::vector<APoint> outline = PlacementOutline(arc);
    EXPECT_GT(outline.size(), 100u);
    const double outer = ArcPlacementOutsideRadius(arc);
    const double inner = ArcPlacementInsideRadius(arc);
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const double r = std::hypot(outline[i].x - 50, outline[i].y - 50);
        // The first half of the outline follows the outer circle and the second half the inner
        // one, a unit outside the inner radius. Both are measured from the pivot (50, 50).
        const bool outerEdge = i < outline.size() / 2;
        EXPECT_NEAR(r, outerEdge ? outer : inner + 1, 2) << i;
        const APoint next = outline[(i + 1) % outline.size()];
        // Two steps are exempt from the limit of 12: the one at the middle and the one from the
        // last point to the first. They cross the band, which is about 100 broad.
        if (i + 1 != outline.size() / 2 && i + 1 != outline.size()) {
            EXPECT_LE(std::hypot(next.x - outline[i].x, next.y - outline[i].y), 12) << i;
        }
    }
}

TEST_F(PlacementDrawingTest, HandlesOnTheContextComeAfterTheArmAndOutline)
{
    const Placement placement = RectanglePlacement(512, 256, {1000, 1000});
    // Each grab is enabled by the bit at its own index, and the outline has a separate bit.
    const uint16_t mask = GrabMetrics::kOutlineBit | (1u << kGrabRotation) | (1u << kGrabTopLeft);
    // Missing metrics are rejected. The paint indices below also rely on this call recording
    // nothing.
    EXPECT_EQ(DaptypeCGDrawGrabs(&placement, nullptr, 16, &context), TYPERESULT_DATA_INVALID);
    const GrabMetrics metrics = Handles(mask);
    EXPECT_EQ(DaptypeCGDrawGrabs(&placement, &metrics, 16, &context), TYPERESULT_OK);

    const std::vector<Operation> paints = context.paints();
    ASSERT_GE(paints.size(), 3u);
    EXPECT_EQ(paints[0].mode, GContext::DrawingMode::Stroke);
    // The arm is a level line from the pivot, so its box has no height. With an arm of 512 it ends
    // at 1510.
    EXPECT_EQ(paints[0].path.controlPointRect(), QRectF(QPointF(1000, 1000), QPointF(1510, 1000)));
    EXPECT_EQ(paints[1].mode, GContext::DrawingMode::Stroke);
    // The outline spans 1000 - 256 = 744 to 744 + 511 = 1255 across, and 872 to 1127 down.
    EXPECT_EQ(paints[1].path.controlPointRect(), QRectF(QPointF(744, 872), QPointF(1255, 1127)));
    for (std::size_t i = 2; i < paints.size(); ++i)
        EXPECT_EQ(paints[i].mode, GContext::DrawingMode::Fill) << i;
    EXPECT_EQ(Count(Operation::Kind::Save), Count(Operation::Kind::Restore));

    // Colour 0 strokes nothing; the handles are still drawn.
    context.clear();
    EXPECT_EQ(DrawCGPlacementGrabs(placement, metrics, 0, &context), 0);
    for (const Operation& paint : context.paints())
        EXPECT_EQ(paint.mode, GContext::DrawingMode::Fill);
    EXPECT_FALSE(context.paints().empty());
}

TEST_F(PlacementDrawingTest, HandlesOnTheDeviceComeFirstAndTheBrushIsRestored)
{
    // Different values for width and height also reveal a restore that swaps them.
    SetBrushSize(3, 4);
    const Placement placement = RectanglePlacement(512, 256, {1000, 1000});
    const GrabMetrics metrics = Handles(0x07FF);
    EXPECT_EQ(DaptypeDrawGrabs(&placement, &metrics, 16), TYPERESULT_OK);

    const std::vector<Operation> paints = context.paints();
    // Paint i must belong to grab i, and at least one more paint has to follow for the outline and
    // arm.
    ASSERT_GT(paints.size(), std::size_t(kGrabCount));
    const GrabPoints grabs = GetPlacementGrabs(placement, metrics);
    for (int grab = 0; grab < kGrabCount; ++grab) {
        const QRectF handle = paints[std::size_t(grab)].path.controlPointRect();
        EXPECT_TRUE(handle.contains(QPointF(grabs[std::size_t(grab)].x, grabs[std::size_t(grab)].y))) << grab;
        EXPECT_LE(handle.width(), 5) << grab;
    }
    // The outline and the arm follow the handles.
    EXPECT_TRUE(PaintedBounds().contains(QRectF(QPointF(744, 872), QPointF(1510, 1127))));
    uint16_t width = 0;
    uint16_t height = 0;
    GetBrushSize(&width, &height);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 4);
    EXPECT_EQ(Count(Operation::Kind::Save), Count(Operation::Kind::Restore));
}

TEST_F(PlacementDrawingTest, OutlineMargins)
{
    const Placement placement = RectanglePlacement(400, 200, {500, 500});
    // 0x4000 gives the reference outline and is not applied as a distance: the drawing with 10
    // below must reach ten units further on each side.
    ASSERT_EQ(DaptypeDrawPlacement(&placement, 0x4000), TYPERESULT_OK);
    const QRectF plain = PaintedBounds();
    ASSERT_FALSE(plain.isEmpty());
    // Without this the second bounds would include the first drawing as well.
    context.clear();
    ASSERT_EQ(DaptypeDrawPlacement(&placement, 10), TYPERESULT_OK);
    const QRectF grown = PaintedBounds();
    EXPECT_NEAR(grown.left(), plain.left() - 10, 1);
    EXPECT_NEAR(grown.right(), plain.right() + 10, 1);
    EXPECT_NEAR(grown.top(), plain.top() - 10, 1);
    EXPECT_NEAR(grown.bottom(), plain.bottom() + 10, 1);

    // An arc grows outwards and inwards and along its span in proportion.
    const Placement arc = ArcPlacement(Placement::kClockwiseArc, 1000, 100, 0x4000, 0, APoint{0, 0});
    context.clear();
    ASSERT_EQ(DaptypeDrawPlacement(&arc, 0x4000), TYPERESULT_OK);
    const QRectF arcPlain = PaintedBounds();
    context.clear();
    ASSERT_EQ(DaptypeDrawPlacement(&arc, 20), TYPERESULT_OK);
    const QRectF arcGrown = PaintedBounds();
    // The top of the arc lies straight above the pivot, so it moves by the full 20.
    EXPECT_NEAR(arcGrown.top(), arcPlain.top() - 20, 2);
    // The left end sits 45 degrees from the top, where the larger radius alone adds 20 × sin 45° ≈
    // 14.1. The longer span carries it further still.
    EXPECT_LT(arcGrown.left(), arcPlain.left() - 14);
}

TEST(DaptypePlacement, EntryPointsCopyRecordsAndReportResults)
{
    // The result is cleared on entry.
    DaptypeSetResult(TYPERESULT_CHARTING_ERROR);
    Placement placement = RectanglePlacement(512, 256, {1000, 1000});
    Rect bound;
    EXPECT_EQ(DaptypeBoundPlacement(&bound, &placement), TYPERESULT_OK);
    // Rect lists top, left, bottom, right. These are the full edges, 1000 ± 128 and 1000 ± 256,
    // one unit beyond the last ones on the drawn path.
    EXPECT_EQ(bound, (Rect{872, 744, 1128, 1256}));
    EXPECT_EQ(DaptypeBoundPlacement(nullptr, &placement), TYPERESULT_DATA_INVALID);

    int16_t count = 0;
    // Room for every grab is needed, because the mask enables them all.
    APoint points[kGrabCount];
    GrabMetrics metrics = Handles(0x07FF);
    EXPECT_EQ(DaptypeGetGrabs(&count, points, &placement, &metrics), TYPERESULT_OK);
    EXPECT_EQ(count, kGrabCount);
    EXPECT_EQ(points[kGrabRotation], (APoint{1510, 1000}));

    // Locating keeps the offset in the engine's copy; editing copies the metrics back.
    int16_t index = 0;
    // The point is one unit off the grab at (1510, 1000), yet the caller's locateDx stays 0.
    EXPECT_EQ(DaptypeLocateGrab(&index, &placement, &metrics, 1511, 1001), TYPERESULT_OK);
    EXPECT_EQ(index, kGrabRotation);
    EXPECT_EQ(metrics.locateDx, 0);
    // The drag ends 700 straight below the pivot, which gives a quarter turn and an arm of 700.
    EXPECT_EQ(DaptypeGrabEditPlacement(&placement, &metrics, 1000, 1700, kGrabRotation), TYPERESULT_OK);
    EXPECT_EQ(placement.baselineAngle, 0x4000);
    EXPECT_EQ(metrics.rotationArm, 700);

    int16_t inside = -1;
    // After the turn the length runs vertically: 200 down is within half the length, 256, but 200
    // across is beyond half the breadth, 128.
    EXPECT_EQ(DaptypePointInPlacement(&inside, &placement, 1000, 1200), TYPERESULT_OK);
    EXPECT_EQ(inside, 1);
    EXPECT_EQ(DaptypePointInPlacement(&inside, &placement, 1200, 1000), TYPERESULT_OK);
    EXPECT_EQ(inside, 0);

    EXPECT_EQ(DaptypeCenterPlacement(&placement, 10, 20), TYPERESULT_OK);
    EXPECT_EQ(placement.pivot, (APoint{10, 20}));
    const Rect frame{0, 0, 100, 100};
    // The 1 turns the frame by a quarter, taking (x, y) to (100 - y, x), so the pivot (10, 20)
    // lands on (80, 10).
    const Rotangle turned{frame, 1, 0};
    EXPECT_EQ(DaptypeMapPlacement(&placement, &frame, &turned), TYPERESULT_OK);
    EXPECT_EQ(placement.pivot, (APoint{80, 10}));
    APoint point{75, 25};
    const Rect wide{0, 0, 100, 200};
    // The target is twice as wide and equally high, so only x doubles. The failed call after it
    // must leave the point alone.
    EXPECT_EQ(DaptypeMapPoint(&point, &frame, &wide), TYPERESULT_OK);
    EXPECT_EQ(point, (APoint{150, 25}));
    EXPECT_EQ(DaptypeMapPoint(&point, nullptr, &wide), TYPERESULT_DATA_INVALID);
    EXPECT_EQ(point, (APoint{150, 25}));

    Placement built;
    const Rect area{0, 0, 100, 300};
    // The sizes run 300 × 100, 400 × 200, 200 × 100 and finally 100 × 100. Anchor 0x11 keeps the
    // centre at (150, 50) throughout.
    EXPECT_EQ(DaptypeBuildRectanglePlacement(&built, &area, 4096), TYPERESULT_OK);
    EXPECT_EQ(DaptypeResizePlacement(&built, 400, 200, 0x11), TYPERESULT_OK);
    EXPECT_EQ(DaptypeScalePlacement(&built, 1, 2), TYPERESULT_OK);
    EXPECT_EQ(DaptypeProportionPlacement(&built, 1, 1, 0x11), TYPERESULT_OK);
    EXPECT_EQ(built, RectanglePlacement(100, 100, {150, 50}));
    EXPECT_EQ(DaptypeChangePlacementType(&built, Placement::kClockwiseArc), TYPERESULT_OK);
    EXPECT_TRUE(built.IsArc());
    EXPECT_EQ(DaptypeFitPlacementToRectangle(&built, nullptr), TYPERESULT_DATA_INVALID);
}
