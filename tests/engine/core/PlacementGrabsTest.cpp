#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/core/CalclibPlacement.h"
#include "engine/core/PlacementGrabs.h"
#include "PlacementFixtures.h"

using namespace Calclib;
using namespace PlacementEditing;
using pwtest::ArcPlacement;
using pwtest::RectanglePlacement;

namespace {

GrabMetrics Metrics()
{
    GrabMetrics metrics;
    metrics.rotationArm = 512;
    metrics.skewingArm = 256;
    metrics.handleWidth = 7;
    metrics.handleHeight = 7;
    metrics.enableMask = 0x07FF;
    return metrics;
}

APoint Polar(APoint centre, double radius, double degrees)
{
    const double radians = degrees * std::numbers::pi / 180;
    return APoint{int16_t(std::lround(centre.x + radius * std::cos(radians))),
                  int16_t(std::lround(centre.y + radius * std::sin(radians)))};
}

void Drag(Placement* placement, GrabMetrics metrics, APoint to, int grab)
{
    DragGrabEditPlacement(placement, &metrics, to.x, to.y, grab);
}

} // namespace

TEST(PlacementGrabs, GrabPointsOfARectangle)
{
    const GrabPoints grabs = GetPlacementGrabs(RectanglePlacement(512, 256, {1000, 1000}), Metrics());
    const GrabPoints expected = {APoint{744, 872}, {1255, 872},  {744, 1127},  {1255, 1127},
                                 {744, 1000},      {1000, 872},  {1255, 1000}, {1000, 1127},
                                 {1000, 1000},     {1510, 1000}, {1255, 872}};
    EXPECT_EQ(grabs, expected);

    // The rotation arm of an arc starts from the middle of its outer edge.
    const Placement arc = ArcPlacement(Placement::kClockwiseArc, 1000, 100, 0x4000);
    GrabMetrics metrics = Metrics();
    metrics.rotationArm = 256;
    metrics.rotationArmTilt = 0x4000;
    const GrabPoints arcGrabs = GetPlacementGrabs(arc, metrics);
    EXPECT_EQ(arcGrabs[kGrabTopMiddle].x, 0);
    EXPECT_NEAR(arcGrabs[kGrabTopMiddle].y, -1000, 1);
    EXPECT_NEAR(arcGrabs[kGrabRotation].x, 1000, 1);
    EXPECT_EQ(arcGrabs[kGrabRotation].y, 0);
    EXPECT_NEAR(arcGrabs[kGrabSkew].y, -950, 1);
}

TEST(PlacementGrabs, LocatingFollowsTheHitOrderAndRecordsTheOffset)
{
    const Placement placement = RectanglePlacement(512, 256, {1000, 1000});
    GrabMetrics metrics = Metrics();
    // The skew grab sits on the top right corner and is tested first.
    EXPECT_EQ(LocatePlacementGrab(placement, &metrics, 1258, 869), kGrabSkew);
    metrics.enableMask &= ~(1u << kGrabSkew);
    EXPECT_EQ(LocatePlacementGrab(placement, &metrics, 1258, 869), kGrabTopRight);
    EXPECT_EQ(metrics.locateDx, 3);
    EXPECT_EQ(metrics.locateDy, -3);
    EXPECT_EQ(LocatePlacementGrab(placement, &metrics, 1259, 872), -1);
    EXPECT_EQ(LocatePlacementGrab(placement, &metrics, 997, 1003), kGrabPivot);
    metrics.enableMask = 0;
    EXPECT_EQ(LocatePlacementGrab(placement, &metrics, 1000, 1000), -1);
}

TEST(PlacementGrabs, ValidationKeepsSizesSpansAndCoordinates)
{
    Placement tiny = RectanglePlacement(2, 0);
    ValidatePlacement(&tiny);
    EXPECT_EQ(tiny.length, 4);
    EXPECT_EQ(tiny.breadth, 4);

    struct Case
    {
        int16_t pivotX;
        int16_t expectedX;
    };
    for (const Case c : {Case{32500, 32267}, Case{-32500, -32268}, Case{0, 0}}) {
        Placement wide = RectanglePlacement(1000, 100, {c.pivotX, 0});
        ValidatePlacement(&wide);
        EXPECT_EQ(wide.pivot.x, c.expectedX) << c.pivotX;
    }
    Placement edge = RectanglePlacement(1000, 100, {32500, 0});
    ValidatePlacement(&edge);
    Rect bound;
    BoundPlacement(&bound, edge);
    EXPECT_EQ(bound.right, 32767);

    Placement skewed = RectanglePlacement(100, 100, {}, 0, 20000);
    skewed.lengthFraction = 9;
    ValidatePlacement(&skewed);
    EXPECT_EQ(skewed.skew, 14563);
    EXPECT_EQ(skewed.lengthFraction, 0);
    Placement huge = RectanglePlacement(40000, 50000);
    ValidatePlacement(&huge);
    EXPECT_EQ(huge.length, 0x7FFF);
    EXPECT_EQ(huge.breadth, 0x7FFF);

    for (Angle range : {Angle(100), Angle(65000)}) {
        Placement arc = ArcPlacement(Placement::kClockwiseArc, 2000, 100, range);
        ValidatePlacement(&arc);
        EXPECT_EQ(arc.angleRange, range == 100 ? 910 : 64624);
    }
    // The band never reaches past the centre of its circle.
    Placement thick = ArcPlacement(Placement::kClockwiseArc, 100, 20, 0x4000);
    thick.breadth = 500;
    ValidatePlacement(&thick);
    EXPECT_LE(thick.breadth, ArcPlacementOutsideRadius(thick) - 4);

    // A pair with a divisor scales, one without adds.
    Placement scaled = RectanglePlacement(300, 200);
    GrabPlacement(&scaled, 0, 0, 0, 2, 3, -50, 0);
    EXPECT_EQ(scaled.length, 200);
    EXPECT_EQ(scaled.breadth, 150);
}

TEST(PlacementGrabs, SideGrabsOfRectangles)
{
    struct Case
    {
        const char* what;
        Angle angle;
        bool aroundCenter;
        APoint pointer;
        uint16_t length;
        APoint pivot;
    };
    // Grab 6 of a 512 × 256 rectangle at (1000, 1000), dragged 11 units past the right edge.
    const Case cases[] = {
        {"free", 0, false, {1267, 1000}, 523, {1005, 1000}},
        {"around the centre", 0, true, {1267, 1000}, 534, {1000, 1000}},
        {"turned a quarter", 0x4000, false, {1000, 1267}, 523, {1000, 1005}},
        {"shortened", 0, false, {1235, 1000}, 491, {990, 1000}},
    };
    for (const Case& c : cases) {
        Placement p = RectanglePlacement(512, 256, {1000, 1000}, c.angle);
        GrabMetrics metrics = Metrics();
        metrics.aroundCenter = c.aroundCenter;
        Drag(&p, metrics, c.pointer, kGrabRightMiddle);
        EXPECT_EQ(p.length, c.length) << c.what;
        EXPECT_EQ(p.breadth, 256) << c.what;
        EXPECT_EQ(p.pivot, c.pivot) << c.what;
    }

    // The top grab moves the top edge only.
    Placement p = RectanglePlacement(512, 256, {1000, 1000});
    Drag(&p, Metrics(), APoint{1000, 852}, kGrabTopMiddle);
    EXPECT_EQ(p.length, 512);
    EXPECT_EQ(p.breadth, 276);
    EXPECT_EQ(p.pivot, (APoint{1000, 990}));

    // Dragging through the opposite side stops at the smallest size.
    p = RectanglePlacement(512, 256, {1000, 1000});
    Drag(&p, Metrics(), APoint{500, 1000}, kGrabRightMiddle);
    EXPECT_EQ(p.length, 4);
}

TEST(PlacementGrabs, ConstrainedCornerGrabsKeepTheAspect)
{
    struct Case
    {
        int constrain;
        APoint offset;
        uint16_t length;
        uint16_t breadth;
    };
    // Grab 3 of a 400 × 200 rectangle at the origin (corner at (199, 99)), moved by the offset.
    const Case cases[] = {
        {0, {40, 10}, 440, 210}, {1, {40, 10}, 440, 220},  {2, {40, 10}, 440, 220},  {1, {10, 40}, 480, 240},
        {2, {10, 40}, 480, 240}, {2, {-40, 10}, 360, 180}, {1, {-40, 10}, 420, 210},
    };
    for (const Case& c : cases) {
        Placement p = RectanglePlacement(400, 200);
        GrabMetrics metrics = Metrics();
        metrics.constrain = c.constrain;
        Drag(&p, metrics, APoint{int16_t(200 + c.offset.x), int16_t(100 + c.offset.y)}, kGrabBottomRight);
        EXPECT_EQ(p.length, c.length) << c.constrain << " " << c.offset.x << "," << c.offset.y;
        EXPECT_EQ(p.breadth, c.breadth) << c.constrain << " " << c.offset.x << "," << c.offset.y;
        // The top left corner stays put.
        EXPECT_EQ(p.pivot.x - p.length / 2, -200);
        EXPECT_EQ(p.pivot.y - p.breadth / 2, -100);
    }
}

TEST(PlacementGrabs, RotationSkewAndMove)
{
    const APoint centre{1000, 1000};
    struct Case
    {
        const char* what;
        double degrees;
        int constrain;
        bool always90;
        Angle expected;
    };
    const Case cases[] = {
        {"free", 30, 0, false, Angle(std::lround(30 * 65536 / 360.0))},
        {"quarter turns", 100, 0, true, 0x4000},
        {"eighth turns", 50, 1, false, 0x2000},
        {"quarter turns backwards", -80, 0, true, 0xC000},
    };
    for (const Case& c : cases) {
        Placement p = RectanglePlacement(512, 256, centre);
        GrabMetrics metrics = Metrics();
        metrics.constrain = c.constrain;
        metrics.always90 = c.always90;
        const APoint pointer = Polar(centre, 1000, c.degrees);
        DragGrabEditPlacement(&p, &metrics, pointer.x, pointer.y, kGrabRotation);
        EXPECT_NEAR(p.baselineAngle, c.expected, 3) << c.what;
        EXPECT_EQ(metrics.rotationArm, 1000) << c.what;
        // The arm still points at the pointer (its base, the right side's last pixel, lies half a unit
        // inside the half length that the arm is measured in).
        const APoint arm = GetPlacementGrabs(p, metrics)[kGrabRotation];
        EXPECT_NEAR(arm.x, pointer.x, 5) << c.what;
        EXPECT_NEAR(arm.y, pointer.y, 5) << c.what;
    }

    // On a clockwise arc the arm rises from the top of the circle.
    Placement arc = ArcPlacement(Placement::kClockwiseArc, 1000, 100, 0x4000, 0x1000, centre);
    GrabMetrics arcMetrics = Metrics();
    DragGrabEditPlacement(&arc, &arcMetrics, 1000, 500, kGrabRotation);
    EXPECT_EQ(arc.baselineAngle, 0);
    EXPECT_NEAR(arcMetrics.rotationArm, 128, 1);

    // Skew: the arm from the right side's middle to the pointer leans by atan(64 / 128).
    Placement skewed = RectanglePlacement(512, 256);
    GrabMetrics metrics = Metrics();
    DragGrabEditPlacement(&skewed, &metrics, 255 + 64, -128, kGrabSkew);
    EXPECT_NEAR(skewed.skew, std::atan(0.5) * 65536 / (2 * std::numbers::pi), 3);
    EXPECT_NEAR(metrics.skewingArm, 286, 1);
    metrics.constrain = 1;
    skewed = RectanglePlacement(512, 256);
    DragGrabEditPlacement(&skewed, &metrics, 255 + 100, -128, kGrabSkew);
    EXPECT_EQ(skewed.skew, 0x2000);

    // Moving: with a constraint only the larger component remains.
    Placement moved = RectanglePlacement(100, 100, centre);
    Drag(&moved, Metrics(), APoint{1030, 990}, kGrabPivot);
    EXPECT_EQ(moved.pivot, (APoint{1030, 990}));
    moved = RectanglePlacement(100, 100, centre);
    metrics = Metrics();
    metrics.constrain = 1;
    Drag(&moved, metrics, APoint{1030, 990}, kGrabPivot);
    EXPECT_EQ(moved.pivot, (APoint{1030, 1000}));
    // The locate offset and the grid apply to the pointer.
    moved = RectanglePlacement(100, 100, centre);
    metrics = Metrics();
    metrics.locateDx = 5;
    metrics.grid = 10;
    Drag(&moved, metrics, APoint{1041, 1000}, kGrabPivot);
    EXPECT_EQ(moved.pivot, (APoint{1035, 995}));
}

TEST(PlacementGrabs, ArcGrabs)
{
    const uint8_t cw = Placement::kClockwiseArc;
    const uint8_t ccw = Placement::kCounterclockwiseArc;

    // The outer middle grab of a clockwise arc moves the outer edge; the band grows in proportion.
    Placement p = ArcPlacement(cw, 2000, 200, 0x4000);
    Drag(&p, Metrics(), APoint{0, -2100}, kGrabTopMiddle);
    EXPECT_NEAR(ArcPlacementOutsideRadius(p), 2100, 1);
    EXPECT_EQ(p.breadth, 210);
    EXPECT_EQ(p.angleRange, 0x4000);
    EXPECT_EQ(p.baselineAngle, 0);

    // The inner corner grab moves the inner edge only.
    p = ArcPlacement(cw, 2000, 200, 0x4000);
    Drag(&p, Metrics(), Polar({}, 1750, 315), kGrabBottomRight);
    EXPECT_NEAR(ArcPlacementOutsideRadius(p), 2000, 1);
    EXPECT_NEAR(p.breadth, 250, 1);

    // The end grabs change the span and keep the opposite end in place.
    struct Case
    {
        const char* what;
        uint8_t type;
        int grab;
        Angle pointerAngle;
        Angle range;
        Angle baseline;
    };
    const Case cases[] = {
        {"clockwise end", cw, kGrabRightMiddle, 0xE800, 0x4800, 0x0400},
        {"clockwise start", cw, kGrabLeftMiddle, 0x9800, 0x4800, 0xFC00},
        {"counter-clockwise end", ccw, kGrabRightMiddle, 0x1800, 0x4800, 0xFC00},
        {"counter-clockwise start", ccw, kGrabLeftMiddle, 0x6800, 0x4800, 0x0400},
    };
    for (const Case& c : cases) {
        p = ArcPlacement(c.type, 2000, 200, 0x4000);
        Drag(&p, Metrics(), Polar({}, 1900, c.pointerAngle * 360.0 / 65536), c.grab);
        EXPECT_NEAR(p.angleRange, c.range, 8) << c.what;
        EXPECT_NEAR(int16_t(p.baselineAngle), int16_t(c.baseline), 4) << c.what;
        EXPECT_NEAR(ArcPlacementOutsideRadius(p), 2000, 1) << c.what;
    }

    // Around the centre both ends move and the middle stays.
    p = ArcPlacement(cw, 2000, 200, 0x4000);
    GrabMetrics metrics = Metrics();
    metrics.aroundCenter = 1;
    Drag(&p, metrics, Polar({}, 1900, 0xE800 * 360.0 / 65536), kGrabRightMiddle);
    EXPECT_NEAR(p.angleRange, 0x5000, 8);
    EXPECT_EQ(p.baselineAngle, 0);

    // Constrained end grabs snap the span to quarter turns.
    p = ArcPlacement(cw, 2000, 200, 0x4000);
    metrics = Metrics();
    metrics.constrain = 1;
    Drag(&p, metrics, Polar({}, 1900, 0xF800 * 360.0 / 65536), kGrabRightMiddle);
    EXPECT_EQ(p.angleRange, 0x4000);
    Drag(&p, metrics, Polar({}, 1900, 0x0800 * 360.0 / 65536), kGrabRightMiddle);
    EXPECT_EQ(p.angleRange, 0x8000);
}
