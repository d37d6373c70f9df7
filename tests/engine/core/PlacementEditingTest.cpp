/*
 * Checks placement geometry directly on the core functions, mostly through tables of inputs and
 * expected results. Each case builds a fresh placement, applies one edit and compares size, pivot,
 * angle or range. Results that pass through trigonometry or rounding get a small tolerance, while
 * plain rectangle arithmetic must match exactly. An anchor or alignment byte holds the choice
 * along the length in its high four bits and the choice along the breadth in its low four.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/core/CalclibPlacement.h"
#include "engine/core/PlacementEditing.h"
#include "PlacementFixtures.h"

using namespace Calclib;
using namespace PlacementEditing;
using pwtest::ArcPlacement;
using pwtest::RectanglePlacement;

namespace {

// An arc's pivot is the centre of its circle, not of its band, so tests that compare arcs with
// rectangles need this point instead of the pivot.
APoint Centre(const Placement& p)
{
    APoint centre;
    PlacementCenter(&centre, p);
    return centre;
}

} // namespace

TEST(PlacementEditing, ResizeWithAnAnchor)
{
    struct Case
    {
        uint8_t anchor;
        Angle angle;
        uint16_t length;
        uint16_t breadth;
        APoint pivot;
    };
    // A 400 × 200 rectangle at the origin resized to 600 × 300.
    const Case cases[] = {
        {0x11, 0, 600, 300, {0, 0}},          {0x00, 0, 600, 300, {100, 50}},
        {0x22, 0, 600, 300, {-100, -50}},     {0x33, 0, 400, 200, {0, 0}},
        {0x31, 0, 400, 300, {0, 0}},          {0x02, 0, 600, 300, {100, -50}},
        {0x00, 0x4000, 600, 300, {-50, 100}},
    };
    for (const Case& c : cases) {
        Placement p = RectanglePlacement(400, 200, {}, c.angle);
        ResizePlacement(&p, 600, 300, c.anchor);
        // The cast makes the anchor print as a number; a uint8_t would be streamed as a character.
        EXPECT_EQ(p.length, c.length) << int(c.anchor);
        EXPECT_EQ(p.breadth, c.breadth) << int(c.anchor);
        EXPECT_EQ(p.pivot, c.pivot) << int(c.anchor);
    }

    // Arcs: the breadth anchor decides which edge stays, the length anchor which end.
    struct ArcCase
    {
        uint8_t type;
        uint8_t anchor;
        uint16_t breadth;
        uint16_t length;
        uint16_t outer;
        Angle range;
        Angle baseline;
    };
    const uint8_t cw = Placement::kClockwiseArc;
    const uint8_t ccw = Placement::kCounterclockwiseArc;
    const Placement arc = ArcPlacement(cw, 2000, 200, 0x4000);
    // The breadth cases pass the arc's own length back in, so that only the breadth changes.
    const uint16_t length = arc.length;
    // Holding the inner edge at 1800 with a breadth of 300 gives an outer radius of 2100. A
    // counterclockwise arc has its top on the inner edge, hence 2100 for 0x30 there. Doubling the
    // length adds 0x4000 to the range; holding one end moves the middle by half of that, 0x2000
    // one way or the other.
    const ArcCase arcCases[] = {
        {cw, 0x30, 300, length, 2000, 0x4000, 0},
        {cw, 0x31, 300, length, 2050, 0x4000, 0},
        {cw, 0x32, 300, length, 2100, 0x4000, 0},
        {ccw, 0x30, 300, length, 2100, 0x4000, 0},
        {cw, 0x13, 200, uint16_t(2 * length), 2000, 0x8000, 0},
        {cw, 0x03, 200, uint16_t(2 * length), 2000, 0x8000, 0x2000},
        {cw, 0x23, 200, uint16_t(2 * length), 2000, 0x8000, 0xE000},
    };
    for (const ArcCase& c : arcCases) {
        Placement p = ArcPlacement(c.type, 2000, 200, 0x4000);
        ResizePlacement(&p, c.length, c.breadth, c.anchor);
        EXPECT_EQ(p.breadth, c.breadth) << int(c.anchor);
        EXPECT_NEAR(ArcPlacementOutsideRadius(p), c.outer, 2) << int(c.anchor);
        EXPECT_NEAR(p.angleRange, c.range, 1) << int(c.anchor);
        // Signed values keep angles on either side of zero close together: 0xFFFF reads as -1, not
        // as 65535.
        EXPECT_NEAR(int16_t(p.baselineAngle), int16_t(c.baseline), 1) << int(c.anchor);
    }
}

TEST(PlacementEditing, ScaleAndProportion)
{
    Placement p = RectanglePlacement(400, 200);
    ScalePlacement(&p, 3, 2);
    EXPECT_EQ(p.length, 600);
    EXPECT_EQ(p.breadth, 300);
    // A zero denominator saturates the length at the largest signed 16-bit value instead of
    // dividing.
    ScalePlacement(&p, 1, 0);
    EXPECT_EQ(p.length, 0x7FFF);

    struct Case
    {
        uint16_t width;
        uint16_t height;
        uint16_t length;
        uint16_t breadth;
    };
    // The result is the largest box of the given ratio that fits in the old one: 4:1 in 400 × 200
    // gives 400 × 100. A zero on either side of the ratio changes nothing.
    const Case cases[] = {
        {1, 1, 200, 200}, {4, 1, 400, 100}, {1, 2, 100, 200}, {0, 5, 400, 200}, {5, 0, 400, 200}};
    for (const Case& c : cases) {
        p = RectanglePlacement(400, 200);
        ProportionPlacement(&p, c.width, c.height, 0x11);
        EXPECT_EQ(p.length, c.length) << c.width << ":" << c.height;
        EXPECT_EQ(p.breadth, c.breadth) << c.width << ":" << c.height;
        EXPECT_EQ(p.pivot, (APoint{})) << c.width << ":" << c.height;
    }
}

TEST(PlacementEditing, LayoutAndGroupEdits)
{
    struct Case
    {
        int mode;
        Angle angle;
        APoint pivot;
        uint16_t length;
        uint16_t breadth;
        uint16_t size;
    };
    // A 400 × 200 item at (100, 50) in a 1000 × 1000 area that becomes 2000 × 500.
    const Case cases[] = {
        {kLayoutMoveOnly, 0, {200, 25}, 400, 200, 80},
        {kLayoutScale, 0, {200, 25}, 200, 100, 40},
        {kLayoutScaleInPlace, 0, {100, 50}, 200, 100, 40},
        {kLayoutScaleByAngle, 0, {200, 25}, 800, 100, 40},
        {kLayoutScaleByAngleInPlace, 0x4000, {100, 50}, 200, 400, 40},
        {kLayoutScaleByAngleInPlace, 0xC000, {100, 50}, 200, 400, 40},
    };
    for (const Case& c : cases) {
        Placement p = RectanglePlacement(400, 200, {100, 50}, c.angle);
        uint16_t size = 80;
        LayoutEditPlacement(&p, &size, 1000, 1000, 2000, 500, c.mode);
        EXPECT_EQ(p.pivot, c.pivot) << c.mode;
        EXPECT_EQ(p.length, c.length) << c.mode;
        EXPECT_EQ(p.breadth, c.breadth) << c.mode;
        EXPECT_EQ(size, c.size) << c.mode;
    }
    // A zero old area leaves the item as it was.
    Placement p = RectanglePlacement(400, 200, {100, 50});
    // The size pointer is optional, as the null here and in the group edits shows.
    LayoutEditPlacement(&p, nullptr, 0, 0, 2000, 500, kLayoutScale);
    EXPECT_EQ(p, RectanglePlacement(400, 200, {100, 50}));

    // A member follows its group's move and turn.
    const Placement oldGroup = RectanglePlacement(1000, 1000, {1000, 1000});
    const Placement newGroup = RectanglePlacement(1000, 1000, {2000, 1000}, 0x4000);
    Placement member = RectanglePlacement(50, 20, {1100, 1000});
    // The member's offset from its group, (100, 0), turns to (0, 100) and is added to the new
    // pivot (2000, 1000).
    GroupEditPlacement(&member, nullptr, oldGroup, newGroup, kLayoutMoveOnly);
    EXPECT_EQ(member.pivot, (APoint{2000, 1100}));
    EXPECT_EQ(member.baselineAngle, 0x4000);
    // ... and its size when the group grows.
    member = RectanglePlacement(50, 20, {1100, 1000});
    // The group doubles, so the offset of 100 becomes 200 and the length of 50 becomes 100.
    GroupEditPlacement(&member, nullptr, oldGroup, RectanglePlacement(2000, 2000, {1000, 1000}),
                       kLayoutScale);
    EXPECT_EQ(member.pivot, (APoint{1200, 1000}));
    EXPECT_EQ(member.length, 100);
}

TEST(PlacementEditing, PivotAndLikewiseEdits)
{
    Placement p = RectanglePlacement(100, 50, {100, 0});
    // Doubling about the origin takes the pivot to (200, 0), and the quarter turn then takes it to
    // (0, 200).
    PivotEditPlacement(&p, 2, 1, 0x4000, 0, 0);
    EXPECT_EQ(p.length, 200);
    EXPECT_EQ(p.breadth, 100);
    EXPECT_EQ(p.pivot, (APoint{0, 200}));
    EXPECT_EQ(p.baselineAngle, 0x4000);

    const Placement before = RectanglePlacement(400, 200);
    const Placement after = RectanglePlacement(800, 200, {10, 20}, 0x1000, 0x0100);
    p = RectanglePlacement(100, 50, {500, 500});
    // Sizes follow the ratio between the two samples, 800 / 400 = 2, while pivot, angle and skew
    // follow the difference.
    LikewiseEditPlacement(&p, before, after);
    EXPECT_EQ(p.length, 200);
    EXPECT_EQ(p.breadth, 50);
    EXPECT_EQ(p.pivot, (APoint{510, 520}));
    EXPECT_EQ(p.baselineAngle, 0x1000);
    EXPECT_EQ(p.skew, 0x0100);

    const Placement arcBefore = ArcPlacement(Placement::kClockwiseArc, 1000, 100, 0x4000);
    const Placement arcAfter = ArcPlacement(Placement::kClockwiseArc, 2000, 100, 0x6000);
    p = ArcPlacement(Placement::kClockwiseArc, 500, 40, 0x2000);
    LikewiseEditPlacement(&p, arcBefore, arcAfter);
    EXPECT_NEAR(ArcPlacementOutsideRadius(p), 1000, 2);
    // The range also follows the difference: 0x2000 + (0x6000 - 0x4000) = 0x4000. A ratio would
    // have given 0x3000.
    EXPECT_EQ(p.angleRange, 0x4000);
}

TEST(PlacementEditing, Alignment)
{
    struct AlignismCase
    {
        Placement placement;
        uint8_t alignment;
        uint8_t expected;
    };
    // The result names page edges, not the placement's own. At 0x4000 the start of the length
    // faces the top of the page and the upper edge faces right. Centring gives no flag, and
    // neither does the arc.
    const AlignismCase alignisms[] = {
        {RectanglePlacement(10, 10), 0x00, kAlignLeft | kAlignTop},
        {RectanglePlacement(10, 10), 0x22, kAlignRight | kAlignBottom},
        {RectanglePlacement(10, 10), 0x34, kAlignMatchWidth | kAlignMatchHeight},
        {RectanglePlacement(10, 10), 0x11, 0},
        {RectanglePlacement(10, 10, {}, 0x8000), 0x00, kAlignRight | kAlignBottom},
        {RectanglePlacement(10, 10, {}, 0x4000), 0x00, kAlignTop | kAlignRight},
        {RectanglePlacement(10, 10, {}, 0xC000), 0x00, kAlignBottom | kAlignLeft},
        {ArcPlacement(Placement::kClockwiseArc, 100, 10, 0x9000), 0x00, 0},
    };
    for (const AlignismCase& c : alignisms)
        EXPECT_EQ(GetAlignism(c.placement, c.alignment), c.expected)
            << int(c.alignment) << " at " << c.placement.baselineAngle;

    const Placement reference = RectanglePlacement(200, 200, {1000, 1000});
    struct Case
    {
        uint8_t alignment;
        uint8_t referenceAlignment;
        int flags;
        APoint pivot;
        uint16_t length;
    };
    // The reference covers 900 to 1100 both ways, so a box 100 wide sits at 900 + 50 = 950 or 1100
    // - 50 = 1050. A direction without its flag keeps pivot and size: 0x30 widens the box to 200
    // horizontally, but vertically it only aligns the tops.
    const Case cases[] = {
        {0x00, 0x00, kAlignHorizontally, {950, 0}, 100},
        {0x00, 0x00, kAlignHorizontally | kAlignVertically, {950, 950}, 100},
        {0x22, 0x22, kAlignHorizontally | kAlignVertically, {1050, 1050}, 100},
        {0x11, 0x11, kAlignHorizontally, {1000, 0}, 100},
        {0x30, 0x30, kAlignHorizontally, {1000, 0}, 200},
        {0x30, 0x30, kAlignVertically, {0, 950}, 100},
    };
    for (const Case& c : cases) {
        Placement p = RectanglePlacement(100, 100);
        AlignPlacement(&p, c.alignment, reference, c.referenceAlignment, c.flags);
        EXPECT_EQ(p.pivot, c.pivot) << int(c.alignment) << " " << c.flags;
        EXPECT_EQ(p.length, c.length) << int(c.alignment) << " " << c.flags;
    }
}

TEST(PlacementEditing, FittingAndBuilding)
{
    Placement p = RectanglePlacement(100, 50);
    // The rectangle is 400 wide and 100 high. Factors of 4 and 2 would fill it, and the smaller
    // one keeps the 2:1 shape inside, centred at (200, 50).
    FitPlacementToRectangle(&p, Rect{0, 0, 100, 400});
    EXPECT_EQ(p.length, 200);
    EXPECT_EQ(p.breadth, 100);
    EXPECT_EQ(p.pivot, (APoint{200, 50}));

    // The area is 200 wide. A stretch of 8192 doubles the width when shown, so the stored length
    // is only 100.
    BuildRectanglePlacement(&p, Rect{10, 20, 110, 220}, 8192);
    Placement expected = RectanglePlacement(100, 100, {120, 60});
    expected.xStretch = 8192;
    EXPECT_EQ(p, expected);
    // A raw zero stretch is read as no stretch.
    BuildRectanglePlacement(&p, Rect{10, 20, 110, 220}, 0);
    EXPECT_EQ(p.length, 200);
}

TEST(PlacementEditing, TypeChangesKeepTheCentre)
{
    Placement p = RectanglePlacement(1000, 100, {300, 400});
    ChangePlacementType(&p, Placement::kClockwiseArc);
    EXPECT_TRUE(p.IsArc());
    // With half the length h = 500 and the breadth B = 100, the arc spans four times atan(B / h),
    // about 8236 units of 65536 to a turn.
    EXPECT_NEAR(p.angleRange, 4 * std::atan(0.2) * 65536 / (2 * std::numbers::pi), 8);
    EXPECT_EQ(p.breadth, 100);
    EXPECT_NEAR(Centre(p).x, 300, 2);
    EXPECT_NEAR(Centre(p).y, 400, 2);
    // Through the rectangle's top corners: r = (h² + B²) / 2B.
    EXPECT_NEAR(ArcPlacementOutsideRadius(p), (500.0 * 500 + 100 * 100) / 200, 3);

    ChangePlacementType(&p, Placement::kRectangle);
    EXPECT_FALSE(p.IsArc());
    // The rectangle's pivot is its centre again, so it can be compared without the helper.
    EXPECT_EQ(p.skew, 0);
    EXPECT_NEAR(p.pivot.x, 300, 2);
    EXPECT_NEAR(p.pivot.y, 400, 2);

    struct Case
    {
        uint16_t length;
        uint16_t breadth;
        Angle range;
        uint16_t radius;
        uint16_t newBreadth;
    };
    // When the breadth exceeds half the length, that half becomes the radius and the new breadth
    // is three quarters of it. For 400 × 250 the extra 50 over a radius of 200 adds 2 asin(50 /
    // 200) to a half turn, about 38040. For 200 × 300 the quotient would be 2, which has no
    // arcsine.
    const Case cases[] = {
        {200, 300, 64625 & 0xFFFE, 100, 75}, // a half-circle and more saturates
        {400, 250, 38040, 200, 150},
    };
    for (const Case& c : cases) {
        p = RectanglePlacement(c.length, c.breadth, {-50, 60});
        ChangePlacementType(&p, Placement::kCounterclockwiseArc);
        EXPECT_NEAR(p.angleRange, c.range, 8) << c.length << "x" << c.breadth;
        EXPECT_NEAR(ArcPlacementOutsideRadius(p), c.radius, 1) << c.length << "x" << c.breadth;
        EXPECT_EQ(p.breadth, c.newBreadth) << c.length << "x" << c.breadth;
        EXPECT_NEAR(Centre(p).x, -50, 2);
        EXPECT_NEAR(Centre(p).y, 60, 2);
    }

    p = ArcPlacement(Placement::kClockwiseArc, 1500, 200, 0x3000, 0x0800, {100, 100});
    const APoint centre = Centre(p);
    // A round trip through the rectangle may cost some rounding, but the band's centre has to stay
    // within 2 units.
    ChangePlacementType(&p, Placement::kRectangle);
    ChangePlacementType(&p, Placement::kClockwiseArc);
    EXPECT_NEAR(Centre(p).x, centre.x, 2);
    EXPECT_NEAR(Centre(p).y, centre.y, 2);
    const Placement arc = p;
    // Changing between the two arc directions touches only the type, so the whole record can be
    // compared exactly.
    ChangePlacementType(&p, Placement::kCounterclockwiseArc);
    Placement expected = arc;
    expected.type = Placement::kCounterclockwiseArc;
    EXPECT_EQ(p, expected);
}

TEST(PlacementEditing, Complements)
{
    Placement arc = ArcPlacement(Placement::kClockwiseArc, 1000, 100, 0xA000);
    ComplementPlacement(&arc);
    EXPECT_TRUE(arc.IsCounterclockwise());
    // The arc takes the rest of the circle less 2048: 65536 - 40960 - 2048 = 22528.
    EXPECT_EQ(arc.angleRange, 0x10000 - 0xA000 - 2048);
    EXPECT_NEAR(ArcPlacementOutsideRadius(arc), 1000, 1);
    // The second call flips the direction back but leaves the range at 22528, so two complements
    // do not restore the first arc.
    ComplementPlacement(&arc);
    EXPECT_FALSE(arc.IsCounterclockwise());
    EXPECT_EQ(arc.angleRange, 0x10000 - 0xA000 - 2048);

    Placement upright = RectanglePlacement(400, 80, {0, 0});
    ComplementPlacement(&upright);
    // The copy moves down by the breadth of 80 plus a gap of 10. For the turned rectangle the same
    // shift points left.
    EXPECT_EQ(upright.pivot, (APoint{0, 90}));
    Placement turned = RectanglePlacement(400, 80, {0, 0}, 0x4000);
    ComplementPlacement(&turned);
    EXPECT_EQ(turned.pivot, (APoint{-90, 0}));
    Placement diagonal = RectanglePlacement(400, 80, {0, 0}, 0x2000, 0x0100);
    ComplementPlacement(&diagonal);
    // At a slant the pivot stays, and the angle and skew change sign modulo 65536: 0x2000 becomes
    // 0xE000.
    EXPECT_EQ(diagonal.baselineAngle, 0xE000);
    EXPECT_EQ(diagonal.skew, 0xFF00);
    EXPECT_EQ(diagonal.pivot, (APoint{}));
}

TEST(PlacementEditing, HitTests)
{
    struct Case
    {
        const char* what;
        Placement placement;
        APoint point;
        bool inside;
    };
    Placement stretched = RectanglePlacement(100, 50);
    stretched.xStretch = 8192;
    const Placement arc = ArcPlacement(Placement::kClockwiseArc, 1000, 100, 0x4000);
    // Left and top edges count as inside, right and bottom ones do not. A skew of 0x1000 is 22.5
    // degrees: 40 above the middle the sides shift right by about 16.6, to -33.4 and 66.6, and
    // half the height shrinks to 50 × cos 22.5° ≈ 46.2, which leaves out -48. The arc's last point
    // has a radius of about 943, within the band, but lies 58 degrees from the top, past the end
    // at 45.
    const Case cases[] = {
        {"right edge", RectanglePlacement(100, 50), {50, 0}, false},
        {"left edge", RectanglePlacement(100, 50), {-50, 0}, true},
        {"top edge", RectanglePlacement(100, 50), {0, -25}, true},
        {"bottom edge", RectanglePlacement(100, 50), {0, 25}, false},
        {"turned, along", RectanglePlacement(100, 50, {}, 0x4000), {0, 49}, true},
        {"turned, across", RectanglePlacement(100, 50, {}, 0x4000), {49, 0}, false},
        {"stretched inside", stretched, {97, 0}, true},
        {"stretched outside", stretched, {99, 0}, false},
        {"skewed, leaning in", RectanglePlacement(100, 100, {}, 0, 0x1000), {60, -40}, true},
        {"skewed, leaning out", RectanglePlacement(100, 100, {}, 0, 0x1000), {-45, -40}, false},
        {"skewed, above the shortened height", RectanglePlacement(100, 100, {}, 0, 0x1000), {0, -48}, false},
        {"arc band", arc, {0, -950}, true},
        {"arc outer edge", arc, {0, -1000}, true},
        {"arc beyond", arc, {0, -1002}, false},
        {"arc inside the inner edge", arc, {0, -850}, false},
        {"arc opposite side", arc, {0, 950}, false},
        {"arc past its end", arc, {800, -500}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointInPlacement(c.placement, c.point.x, c.point.y), c.inside) << c.what;
}
