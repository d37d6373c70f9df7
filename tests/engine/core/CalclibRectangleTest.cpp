/*
 * Checks the integer rectangle helpers: building and growing, containment, and mapping from one
 * rectangle into another. Rectangles list top, left, bottom, right and exclude their bottom and
 * right edges, which explains the extra 1 in many expected values. Mapped coordinates round to
 * whole units and stop at the 16-bit limits.
 */
#include <gtest/gtest.h>

#include "engine/core/CalclibRectangle.h"

using namespace Calclib;

TEST(CalclibRectangle, BuildingAndGrowing)
{
    Rect rect;
    // The arguments are a centre, a width and a height: left is 10 - 5 / 2 = 8 and top is 20 - 3 /
    // 2 = 19, with integer halves.
    SetRectangle(&rect, 10, 20, 5, 3);
    EXPECT_EQ(rect, (Rect{19, 8, 22, 13}));

    EmptyRectangle(&rect);
    EXPECT_TRUE(RectangleIsEmpty(rect));
    // The return value matches the number of edges moved: 4 for the first point, 0 for a repeated
    // one, and 2 when (10, 0) moves the top and the right.
    EXPECT_EQ(AddToARectangle(&rect, 3, 4), 4);
    EXPECT_EQ(rect, (Rect{4, 3, 5, 4}));
    EXPECT_EQ(AddToARectangle(&rect, 3, 4), 0);
    EXPECT_EQ(AddAPointToARectangle(&rect, APoint{10, 0}), 2);
    EXPECT_EQ(rect, (Rect{0, 3, 5, 11}));

    Rect empty;
    EmptyRectangle(&empty);
    const Rect before = rect;
    UnionRectangle(&rect, empty);
    EXPECT_EQ(rect, before);
    UnionRectangle(&rect, Rect{-5, 0, 1, 2});
    EXPECT_EQ(rect, (Rect{-5, 0, 5, 11}));

    BuildRectangle(&rect, APoint{7, -1}, APoint{2, 3});
    EXPECT_EQ(rect, (Rect{-1, 2, 4, 8}));

    // The rightmost coordinate cannot grow a right edge past the word.
    EmptyRectangle(&rect);
    AddToARectangle(&rect, 32767, 0);
    EXPECT_EQ(rect.right, 32767);
}

TEST(CalclibRectangle, HalfOpenTests)
{
    const Rect rect{0, 0, 10, 10};
    EXPECT_TRUE(PointInRectangle(rect, APoint{0, 0}));
    EXPECT_TRUE(PointInRectangle(rect, APoint{9, 9}));
    EXPECT_FALSE(PointInRectangle(rect, APoint{10, 5}));
    EXPECT_FALSE(PointInRectangle(rect, APoint{5, 10}));
    // Sharing the edge x = 10 is no overlap, while the next pair shares just the point (9, 9).
    EXPECT_FALSE(RectanglesIntersect(rect, Rect{0, 10, 10, 20}));
    EXPECT_TRUE(RectanglesIntersect(rect, Rect{9, 9, 20, 20}));
}

TEST(CalclibRectangle, FittingCentringAndMapping)
{
    Rect out;
    // The content is 100 wide and 50 high, so it already fills the width. The spare 50 is split
    // evenly above and below, which gives a top of 25.
    FitRectangle(&out, Rect{0, 0, 50, 100}, Rect{0, 0, 100, 100});
    EXPECT_EQ(out, (Rect{25, 0, 75, 100}));
    FitRectangle(&out, Rect{0, 0, 0, 0}, Rect{0, 0, 100, 100});
    EXPECT_EQ(out.Width(), 0);

    Rect rect{0, 0, 10, 20};
    CenterRectangle(&rect, APoint{100, 100});
    EXPECT_EQ(rect, (Rect{95, 90, 105, 110}));

    const Rect from{0, 0, 100, 100};
    const Rect to{0, 0, 200, 200};
    struct Case
    {
        int16_t v;
        Rect from;
        Rect to;
        int16_t expected;
    };
    // Values are scaled as distances from the centres: 75 is 25 right of 50, doubles to 50 and
    // lands at 100 + 50 = 150. For 1 between widths 4 and 2, the distance -0.5 becomes -1 and
    // lands at 1 - 1 = 0.
    const Case cases[] = {
        {75, from, to, 150},
        {1, Rect{0, 0, 4, 4}, Rect{0, 0, 2, 2}, 0}, // -0.5 rounds away from zero
        {3, Rect{0, 0, 4, 4}, Rect{0, 0, 2, 2}, 2}, // +0.5 likewise
        {30000, Rect{0, 0, 2, 2}, Rect{0, 0, 4, 4}, 32767},
        {75, Rect{0, 50, 0, 50}, to, 100}, // an empty source maps to the centre
    };
    for (const Case& c : cases)
        EXPECT_EQ(RectangleCenterMapX(c.v, c.from, c.to), c.expected) << c.v;

    APoint point;
    RectangleCenterMapPoint(&point, APoint{75, 25}, from, to);
    EXPECT_EQ(point, (APoint{150, 50}));
    RectangleMapPoint(&point, APoint{75, 25}, from, Rect{0, 0, 50, 400});
    EXPECT_EQ(point, (APoint{300, 12}));
    // The mapped coordinate saturates, not the scaled offset: an offset past 16 bits whose place in
    // the destination is not lands at that place, and a place past 16 bits stops at the edge.
    const Rect two{0, 0, 2, 2};
    // Measured from the left edge, x = 3 scales to 3 · 16384 = 49152, beyond a signed word, yet
    // -32768 + 49152 = 16384 fits. Clamping before the addition would give a wrong place.
    RectangleMapPoint(&point, APoint{3, 1}, two, Rect{0, -32768, 2, 0});
    EXPECT_EQ(point.x, 16384);
    RectangleMapPoint(&point, APoint{3, 1}, two, Rect{0, 0, 2, 32767});
    EXPECT_EQ(point.x, 32767);
    RectangleMapPoint(&point, APoint{-1, 1}, two, Rect{0, -32767, 2, 0});
    EXPECT_EQ(point.x, -32768);

    Placement placement;
    placement.length = 40;
    placement.breadth = 10;
    placement.pivot = APoint{50, 50};
    Placement mapped;
    // The target is 200 wide and 300 high. The pivot follows both scales, while length and breadth
    // both take the vertical factor 3.
    RectangleMapPlacement(&mapped, placement, from, Rect{0, 0, 300, 200});
    EXPECT_EQ(mapped.pivot, (APoint{100, 150}));
    EXPECT_EQ(mapped.length, 120);
    EXPECT_EQ(mapped.breadth, 30);
}
