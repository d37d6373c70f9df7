/*
 * Checks the geometry of placements, which are rectangles or arcs with a pivot, an angle and a
 * stretch, from their corners and bounds to the mapping of unit coordinates onto them. A mapper
 * takes a placement in SetUp, which selects a rectangle, quad or arc function, and then maps
 * points or whole arrays with it, so SetUp has to come before mapping. Unit coordinates are
 * unsigned 16-bit words in which 0 to 0xFFFF spans the placement, and y grows downwards. The last
 * test ties the array path to the point path by comparing their results word for word.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "engine/core/CalclibPlacement.h"
#include "engine/core/PlacementMapper.h"
#include "foundation/ErrorLogCapture.h"
#include "PlacementFixtures.h"

using namespace Calclib;

namespace {

Placement Rectangle(uint16_t length, uint16_t breadth, APoint pivot = {}, Angle angle = 0, Angle skew = 0)
{
    return pwtest::RectanglePlacement(length, breadth, pivot, angle, skew);
}

Placement Arc(uint8_t type, uint16_t radius, uint16_t breadth, Angle range, Angle angle = 0,
              APoint pivot = {})
{
    return pwtest::ArcPlacement(type, radius, breadth, range, angle, pivot);
}

// A full turn is 65536 angle units, so 0x4000 is a quarter turn and becomes pi/2.
double Radians(Angle a)
{
    return a * 2 * std::numbers::pi / 65536;
}

} // namespace

TEST(CalclibPlacement, CornersAndBoundsOfRectangles)
{
    APoint corners[4];
    // The corners come in the order top left, top right, bottom left, bottom right. They are
    // inclusive, so a length of 512 about x = 0 runs from -256 to 255.
    QuadPlacement(corners, Rectangle(512, 256));
    EXPECT_EQ(corners[0], (APoint{-256, -128}));
    EXPECT_EQ(corners[1], (APoint{255, -128}));
    EXPECT_EQ(corners[2], (APoint{-256, 127}));
    EXPECT_EQ(corners[3], (APoint{255, 127}));

    Rect bound;
    BoundPlacement(&bound, Rectangle(512, 256));
    // Rect lists top, left, bottom, right, and its right and bottom edges are exclusive, so they
    // lie one past the last corner: 256 against 255.
    EXPECT_EQ(bound, (Rect{-128, -256, 128, 256}));

    // A quarter turn swaps the extents: the length of 512 now runs from top to bottom and the
    // breadth of 256 from left to right.
    BoundPlacement(&bound, Rectangle(512, 256, {}, 0x4000));
    EXPECT_EQ(bound.top, -256);
    EXPECT_EQ(bound.bottom, 256);
    EXPECT_NEAR(bound.left, -128, 1);
    EXPECT_NEAR(bound.right, 128, 1);

    // A skew leans the sides: the top corners move right, the bottom ones left, by breadth/2 · sin.
    QuadPlacement(corners, Rectangle(512, 256, {}, 0, 0x1000));
    // The sine of 0x1000 (22.5 degrees) is 6270 in units of 1/16384, so e is 128 · 6270 / 16384
    // truncated to 48. The cosine term leaves g = 128 - 118 = 10, which puts the first corner at
    // (-208, -118).
    const int e = Scale14Signed(128, Sin(0x1000));
    const int g = 128 - Scale14Signed(128, Cos(0x1000));
    EXPECT_EQ(corners[0], (APoint{int16_t(-256 + e), int16_t(-128 + g)}));
    EXPECT_EQ(corners[3], (APoint{int16_t(255 - e), int16_t(127 - g)}));

    int16_t height = 0;
    // The measure ignores pivot and angle: the turned rectangle still reports 512 by 256.
    EXPECT_EQ(MeasureRightedPlacement(&height, Rectangle(512, 256, {100, 100}, 0x3000)), 512);
    EXPECT_EQ(height, 256);
}

TEST(CalclibPlacement, ArcBoundsTakeTheCircleExtremesInsideTheSpan)
{
    // A clockwise arc is centred on the upward direction. A span of 0x8000 reaches a quarter turn
    // to either side and so covers the upper half circle. The topmost point lies inside the span
    // and not at one of its ends, so bounds taken from the end points alone would miss it.
    const Placement upper = Arc(Placement::kClockwiseArc, 1000, 100, 0x8000);
    Rect bound;
    BoundPlacement(&bound, upper);
    EXPECT_EQ(bound.top, -ArcPlacementOutsideRadius(upper));
    EXPECT_LE(bound.bottom, 2);
    EXPECT_NEAR(bound.left, -1000, 1);
    EXPECT_NEAR(bound.right, 1001, 1);

    // The same span counter-clockwise lies under the centre.
    const Placement lower = Arc(Placement::kCounterclockwiseArc, 1000, 100, 0x8000);
    BoundPlacement(&bound, lower);
    // The extra 1 makes the bottom edge exclusive, while the top edge of the upper arc above is
    // the plain negative radius.
    EXPECT_EQ(bound.bottom, ArcPlacementOutsideRadius(lower) + 1);
    EXPECT_GE(bound.top, -2);

    APoint centre;
    PlacementCenter(&centre, upper);
    // The centre found is the middle of the bounds and not the centre of the circle: the upper
    // half of radius 1000 spans about -1000 to 0, so its middle is near -500.
    EXPECT_NEAR(centre.y, -500, 2);
    Placement moved = upper;
    CenterPlacement(&moved, APoint{0, 0});
    PlacementCenter(&centre, moved);
    EXPECT_NEAR(centre.x, 0, 1);
    EXPECT_NEAR(centre.y, 0, 1);
}

TEST(CalclibPlacement, ArcRadiiRoundTripThroughTheLength)
{
    struct Case
    {
        Angle range;
        uint16_t breadth;
        uint16_t radius;
    };
    const Case cases[] = {
        {910, 4, 8}, {0x4000, 200, 2000}, {0x8000, 1000, 1001}, {64624, 300, 10000}, {12345, 77, 5555}};
    for (const Case& c : cases) {
        for (uint8_t type : {Placement::kClockwiseArc, Placement::kCounterclockwiseArc}) {
            const Placement arc = Arc(type, c.radius, c.breadth, c.range);
            // The radius is worked out from the stored length and the span, so rounding may cost
            // one unit. The inside radius is then exactly the breadth less, which the next check
            // compares without tolerance.
            EXPECT_NEAR(ArcPlacementOutsideRadius(arc), c.radius, 1) << c.range << " " << c.radius;
            EXPECT_EQ(ArcPlacementInsideRadius(arc), ArcPlacementOutsideRadius(arc) - c.breadth);
        }
    }

    // Lengths beyond the word saturate instead of wrapping.
    Placement huge = Arc(Placement::kClockwiseArc, 0, 0, 64624);
    SetArcPlacementLength(&huge, 65535);
    EXPECT_EQ(huge.length, 0xFFFF);
    EXPECT_EQ(huge.lengthFraction, 0);

    // A raw arc without a span has no finite radius; it must not divide by zero.
    Placement flat = Arc(Placement::kClockwiseArc, 100, 10, 0);
    // The length is set by hand because a span of 0 combined with a length is the case under test.
    // The radius then saturates at 0xFFFF.
    flat.length = 500;
    EXPECT_EQ(ArcPlacementOutsideRadius(flat), 0xFFFF);
    Rect bound;
    // Nothing is compared here: the call only has to return for an arc whose span is 0.
    BoundPlacement(&bound, flat);
}

TEST(CalclibPlacement, ArcAngles)
{
    Angle min = 1;
    Angle max = 1;
    // The limits are the middle direction minus half the span, and one unit before the far end.
    // Clockwise that is 0xC000 - 0x1000 = 0xB000, and 0xB000 + 0x2000 - 1 = 0xCFFF.
    // Counter-clockwise the middle direction is 0x4000 plus the baseline angle 0x100, which gives
    // 0x3100.
    ArcPlacementMinAndMaxAngle(Arc(Placement::kClockwiseArc, 1000, 10, 0x2000), &min, &max);
    EXPECT_EQ(min, 0xB000);
    EXPECT_EQ(max, 0xCFFF);
    ArcPlacementMinAndMaxAngle(Arc(Placement::kCounterclockwiseArc, 1000, 10, 0x2000, 0x100), &min, &max);
    EXPECT_EQ(min, 0x3100);
    EXPECT_EQ(max, 0x50FF);

    ErrorLogCapture log;
    // A rectangle has no arc angles. Both outputs still hold the previous arc's values, so the
    // zeros show that they are overwritten and not left alone.
    ArcPlacementMinAndMaxAngle(Rectangle(10, 10), &min, &max);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 0);
    ASSERT_EQ(log.count(), 1u);
    EXPECT_NE(log.lines()[0].find(kPlacementSource), std::string::npos);
}

TEST(CalclibPlacement, MapsOfTheThreeKinds)
{
    PlacementMapper map;
    map.SetUp(Rectangle(512, 256, {100, 50}));
    EXPECT_EQ(map.MappingFunction(), PlacementMapper::Function::Rectangle);
    // The left edge is 100 - 256 = -156 and the top is 50 - 128 = -78. The largest word lands on
    // the last inclusive coordinate, 100 + 255 = 355, and 0x8000 lands on the pivot.
    EXPECT_EQ(map.MapPoint(0, 0), (APoint{-156, -78}));
    EXPECT_EQ(map.MapPoint(0xFFFF, 0xFFFF), (APoint{355, 177}));
    EXPECT_EQ(map.MapPoint(0x8000, 0x8000), (APoint{100, 50}));

    // A turned, skewed rectangle uses the bilinear map, which meets all four corners.
    const Placement turned = Rectangle(800, 300, {-40, 70}, 0x1555, 0x0800);
    map.SetUp(turned);
    EXPECT_EQ(map.MappingFunction(), PlacementMapper::Function::Quad);
    APoint corners[4];
    QuadPlacement(corners, turned);
    EXPECT_EQ(map.MapPoint(0, 0), corners[0]);
    EXPECT_EQ(map.MapPoint(0xFFFF, 0), corners[1]);
    EXPECT_EQ(map.MapPoint(0, 0xFFFF), corners[2]);
    EXPECT_EQ(map.MapPoint(0xFFFF, 0xFFFF), corners[3]);
    Placement mirrored = Rectangle(800, 300);
    // A stretch of 4096 stands for 1.0, so -4096 mirrors without resizing. That alone moves an
    // unturned rectangle from the rectangle function to the quad function.
    mirrored.xStretch = -4096;
    map.SetUp(mirrored);
    EXPECT_EQ(map.MappingFunction(), PlacementMapper::Function::Quad);

    // Arcs: v = 0 is the outer edge of a clockwise arc and the inner edge of a counter-clockwise one.
    for (uint8_t type : {Placement::kClockwiseArc, Placement::kCounterclockwiseArc}) {
        const Placement arc = Arc(type, 2000, 300, 0x4000, 0x0800, APoint{10, 20});
        map.SetUp(arc);
        EXPECT_EQ(map.MappingFunction(), PlacementMapper::Function::Arc);
        const bool ccw = type == Placement::kCounterclockwiseArc;
        EXPECT_EQ(map.CounterclockwiseMask(), ccw ? 0xFFFF : 0);
        // Both kinds start at their left end. For a clockwise arc that is the smallest angle,
        // 0x0800 - 0x6000 = 0xA800 after wrapping to 16 bits, and for a counter-clockwise one the
        // largest, 0x0800 + 0x6000 = 0x6800.
        const double start = Radians(ccw ? Angle(0x0800 + 0x2000 + 0x4000) : Angle(0x0800 - 0x2000 - 0x4000));
        const double top = ccw ? ArcPlacementInsideRadius(arc) : ArcPlacementOutsideRadius(arc);
        const APoint first = map.MapPoint(0, 0);
        EXPECT_NEAR(first.x, 10 + top * std::cos(start), 2) << int(type);
        EXPECT_NEAR(first.y, 20 + top * std::sin(start), 2) << int(type);
        const APoint middle = map.MapPoint(0x8000, 0xFFFF);
        // v = 0xFFFF stops one unit short of the far edge, so the expected radius is one less than
        // the outside radius or one more than the inside radius.
        const double bottom = ccw ? ArcPlacementOutsideRadius(arc) - 1 : ArcPlacementInsideRadius(arc) + 1;
        const double middleAngle = Radians(ccw ? Angle(0x0800 + 0x4000) : Angle(0x0800 - 0x4000));
        EXPECT_NEAR(middle.x, 10 + bottom * std::cos(middleAngle), 2) << int(type);
        EXPECT_NEAR(middle.y, 20 + bottom * std::sin(middleAngle), 2) << int(type);
    }

    // Radii of 32768 and more still map, at half precision.
    const Placement wide = Arc(Placement::kClockwiseArc, 40000, 100, 0x1000);
    map.SetUp(wide);
    // The middle of the arc is its topmost point, near y = -40000, which saturates at the lowest
    // 16-bit coordinate.
    EXPECT_EQ(map.MapPoint(0x8000, 0).y, -32768);

    // The global map processes arrays in place the same way.
    SetUpPlacementMap(turned);
    // The arrays carry unsigned unit coordinates in as the bit patterns of signed words and signed
    // positions out, hence the casts of 0xFFFF and 0x8000.
    int16_t x[3] = {0, int16_t(0xFFFF), int16_t(0x8000)};
    int16_t y[3] = {0, int16_t(0xFFFF), 0x1234};
    PlacementMap(x, y, 3);
    map.SetUp(turned);
    EXPECT_EQ((APoint{x[0], y[0]}), corners[0]);
    EXPECT_EQ((APoint{x[1], y[1]}), corners[3]);
    EXPECT_EQ((APoint{x[2], y[2]}), map.MapPoint(0x8000, 0x1234));
}

TEST(CalclibPlacement, SubPlacements)
{
    const Placement rect = Rectangle(512, 256);
    Placement sub;
    // Spans use 0x8000 for the whole extent, so this request covers everything and gives the
    // placement back unchanged, breadth 256 included.
    SubPlacement(&sub, 0, 0, 0x8000, 0x8000, rect);
    EXPECT_EQ(sub, rect);

    // Half the horizontal span keeps x from -256 to 0, which has its middle at -128 and a length
    // of 256. On this path the breadth comes out as 255.
    SubPlacement(&sub, 0, 0, 0x4000, 0x8000, rect);
    EXPECT_EQ(sub.pivot, (APoint{-128, 0}));
    EXPECT_EQ(sub.length, 256);
    EXPECT_EQ(sub.breadth, 255);

    const Placement arc = Arc(Placement::kClockwiseArc, 2000, 200, 0x4000);
    SubPlacement(&sub, 0, 0, 0x4000, 0x8000, arc);
    EXPECT_EQ(sub.angleRange, 0x2000);
    // The first half of the span is centred a quarter of 0x4000 before the old middle, so the
    // baseline angle becomes 0 - 0x1000, which wraps to 0xF000. The radius has to stay the same.
    EXPECT_EQ(sub.baselineAngle, 0xF000);
    EXPECT_NEAR(ArcPlacementOutsideRadius(sub), 2000, 2);
}

TEST(CalclibPlacement, RotangleMapBetweenFrames)
{
    Placement p = Rectangle(300, 200, {700, 300}, 0x1000);
    const Rect square{0, 0, 1000, 1000};
    Placement out;

    RotangleMap(&out, p, square, Rotangle{square, 0, 0});
    EXPECT_EQ(out, p);

    // The second member counts clockwise quarter turns about the middle of the frame. The pivot
    // offset from (500, 500) is (200, -200) and turns into (200, 200), which gives (700, 700),
    // while the angle grows by 0x4000.
    RotangleMap(&out, p, square, Rotangle{square, 1, 0});
    EXPECT_EQ(out.baselineAngle, 0x5000);
    EXPECT_EQ(out.pivot, (APoint{700, 700}));
    EXPECT_EQ(out.length, 300);
    EXPECT_EQ(out.breadth, 200);
    EXPECT_EQ(out.xStretch, 4096);

    // out may be the input.
    Placement inPlace = p;
    RotangleMap(&inPlace, inPlace, square, Rotangle{square, 2, 0});
    EXPECT_EQ(inPlace.pivot, (APoint{300, 700}));
    EXPECT_EQ(inPlace.baselineAngle, 0x9000);

    // The third member mirrors horizontally: x = 700 becomes 300 and the sign of the stretch
    // flips, while the baseline angle stays as it was.
    RotangleMap(&out, p, square, Rotangle{square, 0, 1});
    EXPECT_EQ(out.pivot, (APoint{300, 300}));
    EXPECT_EQ(out.xStretch, -4096);
    EXPECT_EQ(out.baselineAngle, 0x1000);

    // Mirrored content in an unchanged frame stays where it is.
    Placement mirrored = p;
    mirrored.xStretch = -4096;
    RotangleMap(&out, mirrored, square, Rotangle{square, 0, 0});
    EXPECT_EQ(out, mirrored);

    // Vertical scale goes into the sizes, the horizontal difference into the stretch.
    const Rect small{0, 0, 100, 100};
    // The target is 400 wide and 200 high, so the scales are 4 across and 2 down. Both sizes take
    // the factor 2, and the remaining 4 / 2 = 2.0 becomes the stretch 8192. The length times the
    // stretch is 160, four times the original 40.
    RotangleMap(&out, Rectangle(40, 20, {50, 50}), small, Rotangle{Rect{0, 0, 200, 400}, 0, 0});
    EXPECT_EQ(out.pivot, (APoint{200, 100}));
    EXPECT_EQ(out.length, 80);
    EXPECT_EQ(out.breadth, 40);
    EXPECT_EQ(out.xStretch, 8192);

    // Stretches of 4.0 and more move into the length, keeping their product.
    RotangleMap(&out, Rectangle(40, 20, {50, 50}), small, Rotangle{Rect{0, 0, 100, 1000}, 0, 0});
    EXPECT_EQ(out.xStretch, 10240);
    EXPECT_EQ(out.length, 160);
    EXPECT_EQ(out.breadth, 20);

    // A source without extent has nothing to scale by.
    RotangleMap(&out, p, Rect{0, 0, 1, 1000}, Rotangle{square, 1, 0});
    EXPECT_EQ(out, p);
}

TEST(CalclibPlacement, EnvelopeMapping)
{
    Envelope flat;
    flat.top.fill(0);
    // Envelope heights use 0x8000 for the full height, so a top of 0 with this height is the
    // identity.
    flat.height.fill(0x8000);
    MappingRange whole;
    uint16_t u[3] = {0, 0x8000, 0xFFFF};
    uint16_t v[3] = {0, 0x1234, 0xFFFF};
    ShapeMap(u, v, 3, whole, flat);
    EXPECT_EQ((std::vector<uint16_t>(v, v + 3)), (std::vector<uint16_t>{0, 0x1234, 0xFFFF}));
    EXPECT_EQ((std::vector<uint16_t>(u, u + 3)), (std::vector<uint16_t>{0, 0x8000, 0xFFFF}));

    Envelope sloped;
    for (int i = 0; i < Envelope::kSamples; ++i) {
        sloped.top[i] = uint16_t(16 * i);
        sloped.height[i] = 0x4000;
    }
    // 0x8080 lies halfway between samples 128 and 129, so the top interpolates to 16 · 128.5 =
    // 2056. Envelope values count 0x8000 as one and v counts 0x10000, so the result doubles to
    // 4112. At u = 0 the half height turns 0xFFFF into 0x7FFF.
    uint16_t su[2] = {0x8080, 0};
    uint16_t sv[2] = {0, 0xFFFF};
    ShapeMap(su, sv, 2, whole, sloped);
    EXPECT_EQ(sv[0], 4112);
    EXPECT_EQ(sv[1], 0x7FFF);

    MappingRange range{0, 0, 0x8000, 0x8000};
    AdjustMappingRange(&range, sloped);
    EXPECT_EQ(range.verticalOffset, 0);
    // The span reaches from the highest top, 0, to the lowest bottom, which is at the last sample:
    // 4096 + 0x4000 = 0x5000.
    EXPECT_EQ(range.verticalSpan, 0x5000);
    // Offsets count 0x10000 as one and spans count 0x8000, so this is the right half. Its tops
    // start at sample 128 with 2048, which is an offset of 4096. The lowest bottom is 4096 + 16384
    // = 20480, which leaves a span of 20480 - 2048 = 18432.
    range = MappingRange{0x8000, 0, 0x4000, 0x8000};
    AdjustMappingRange(&range, sloped);
    EXPECT_EQ(range.verticalOffset, 4096);
    EXPECT_EQ(range.verticalSpan, 18432);
}

// Arrays go through 16-bit lanes where every product fits; they must agree with the point map.
TEST(CalclibPlacement, ArrayMapsAgreeWithPointMaps)
{
    Placement mirrored = Rectangle(3000, 700, {5, 5});
    mirrored.xStretch = -4096;
    // The sizes sit on both sides of the signed word limit, 32767 and 0xFFFF, and go down to a
    // breadth of 0, so products that fit 16-bit lanes and products that do not both occur.
    const Placement placements[] = {
        Rectangle(32767, 32767),
        Rectangle(32767, 32767, {}, 0x2000),
        Rectangle(32767, 32767, {}, 0x1234, 0x3000),
        Rectangle(6000, 2500, {1200, -800}, 0x1555, 0x071C),
        Rectangle(1, 0, {-30000, 30000}),
        Rectangle(0xFFFF, 0xFFFF),
        Rectangle(0xFFFF, 0xFFFF, {}, 0x4000),
        mirrored,
        Arc(Placement::kCounterclockwiseArc, 3000, 500, 0x7000, 0x9000, APoint{-100, 100}),
    };
    std::vector<int16_t> u;
    std::vector<int16_t> v;
    for (int i = 0; i <= 64; ++i)
        for (int j = 0; j <= 64; ++j) {
            // The grid has 65 × 65 points. The last step, 65536, is capped at 0xFFFF, and the
            // exclusive-or varies the lowest bit so that the inputs are not only multiples of
            // 1024.
            u.push_back(int16_t(std::min(i * 1024, 0xFFFF) ^ (j & 1)));
            v.push_back(int16_t(std::min(j * 1024, 0xFFFF) ^ (i & 1)));
        }
    // Words of every bit pattern, where the rounding of each product lands anywhere.
    std::mt19937 random(7);
    for (int i = 0; i < 4099; ++i) {
        u.push_back(int16_t(random()));
        v.push_back(int16_t(random()));
    }
    for (const Placement& placement : placements) {
        PlacementMapper map;
        map.SetUp(placement);
        // Map overwrites its arrays, so it works on copies and leaves u and v intact for the point
        // map and for the next placement.
        std::vector<int16_t> x = u;
        std::vector<int16_t> y = v;
        map.Map(x.data(), y.data(), x.size());
        for (std::size_t i = 0; i < u.size(); ++i) {
            const APoint expected = map.MapPoint(uint16_t(u[i]), uint16_t(v[i]));
            ASSERT_EQ((APoint{x[i], y[i]}), expected) << placement.length << " " << placement.baselineAngle
                                                      << " at " << uint16_t(u[i]) << "," << uint16_t(v[i]);
        }
    }
}
