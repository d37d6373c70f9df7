/*
 * Checks the fixed-point helpers and the operations on GlyphOutline, which keeps its points in
 * parallel arrays and marks contours by the index of their last point. Small squares are appended,
 * moved, scaled, mapped and flattened into a block of 32-bit words. In the transform test the
 * steps build on one another, so changing one changes the numbers expected after it.
 */
#include <gtest/gtest.h>

#include "engine/type/FixedMath.h"
#include "engine/type/GlyphOutline.h"

namespace {

GlyphOutline Square(int32_t left, int32_t size)
{
    GlyphOutline o;
    // An end point is the index of the contour's last point, so four points give 3. The second
    // point is off the curve, which lets tests recognise it after a change.
    o.endPoints = {3};
    o.onCurve = {1, 0, 1, 1};
    o.x = {left, left + size, left + size, left};
    o.y = {0, 0, size, size};
    return o;
}

TEST(FixedMath, MultiplyAndDivideRoundAndSaturate)
{
    struct Case
    {
        Fixed a, b, product, quotient;
    } cases[] = {
        {kFixedOne * 3, kFixedOne / 2, kFixedOne * 3 / 2, kFixedOne * 6},
        {-kFixedOne * 3, kFixedOne / 2, -kFixedOne * 3 / 2, -kFixedOne * 6},
        {1, kFixedOne / 2, 1, 2},                         // half a unit rounds away from zero
        {kFixedOne, 3 * kFixedOne, 3 * kFixedOne, 21845}, // 1/3 rounds to nearest
        {0x7FFFFFFF, 2 * kFixedOne, 0x7FFFFFFF, 0x40000000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FixMul(c.a, c.b), c.product) << c.a << " * " << c.b;
        EXPECT_EQ(FixDiv(c.a, c.b), c.quotient) << c.a << " / " << c.b;
    }
    // Division by zero gives the limit that has the sign of the dividend.
    EXPECT_EQ(FixDiv(5, 0), 0x7FFFFFFF);
    EXPECT_EQ(FixDiv(-5, 0), int32_t(0x80000000));
}

TEST(GlyphOutline, AppendRenumbersEndPointsAfterExistingOnes)
{
    GlyphOutline outline = Square(0, 10);
    AppendGlyphOutline(&outline, Square(20, 10));
    EXPECT_EQ(outline.ContourCount(), 2);
    // The appended end point 3 moves up by the four points already there and becomes 7.
    EXPECT_EQ(outline.endPoints, (std::vector<int16_t>{3, 7}));
    EXPECT_EQ(outline.x[4], 20);
    EXPECT_EQ(outline.onCurve[5], 0);
}

TEST(GlyphOutline, MovesScalesAndMapsPointsOriginAndAdvance)
{
    GlyphOutline outline = Square(0, 10);
    outline.advanceX = 12 * kFixedOne;
    MoveGlyphOutline(&outline, 5, -2);
    EXPECT_EQ(outline.x[1], 15);
    EXPECT_EQ(outline.y[2], 8);
    // Points move in whole units, but the origin is kept in fixed point.
    EXPECT_EQ(outline.originX, 5 * kFixedOne);

    // Moves the origin back to zero and the points with it, so x[0] goes from 5 to 0 and y[0] from
    // -2 to 0.
    MoveToGlyphOutline(&outline, 0, 0);
    EXPECT_EQ(outline.x[0], 0);
    EXPECT_EQ(outline.y[0], 0);

    ScaleGlyphOutline(&outline, kFixedOne / 2, 2 * kFixedOne);
    EXPECT_EQ(outline.x[1], 5);
    EXPECT_EQ(outline.y[2], 20);
    EXPECT_EQ(outline.advanceX, 6 * kFixedOne);

    GlyphMatrix matrix;
    InitMatrix(&matrix);
    matrix[2][0] = 100 * kFixedOne; // translation row
    matrix[1][0] = kFixedOne;       // x += y: a shear
    MapGlyphOutline(&outline, matrix);
    // Points are row vectors: x is 5, the shear adds y = 20, and the translation row adds 100.
    EXPECT_EQ(outline.x[2], 5 + 20 + 100);
    EXPECT_EQ(outline.y[2], 20);

    // A perspective column divides the mapped point out.
    InitMatrix(&matrix);
    matrix[2][2] = 2 * kFixedOne;
    MapGlyphOutline(&outline, matrix);
    // The mapped 125 is divided by 2, and 62.5 rounds up to 63.
    EXPECT_EQ(outline.x[2], (5 + 20 + 100 + 1) / 2);
}

TEST(GlyphOutline, PathsBlockCarriesCountsControlBitsAndPoints)
{
    GlyphOutline outline = Square(0, 10);
    // A 33-point contour needs two control words.
    GlyphOutline wide;
    // One point more than the 32 bits of a control word. Points 0 and 32 are off the curve, so
    // both land in the top bit of their word.
    wide.endPoints = {32};
    wide.onCurve.assign(33, 1);
    wide.onCurve[0] = 0;
    wide.onCurve[32] = 0;
    wide.x.assign(33, 7);
    wide.y.assign(33, 9);
    AppendGlyphOutline(&outline, wide);

    const std::vector<int32_t> block = OutlineToPaths(outline);
    // A contour takes its point count, its control words and two words per point, after one
    // leading contour count: 1 + 10 + 69 = 80. The second contour therefore starts at index 11.
    ASSERT_EQ(block.size(), std::size_t(1 + (1 + 1 + 8) + (1 + 2 + 66)));
    EXPECT_EQ(block[0], 2);
    EXPECT_EQ(block[1], 4);
    EXPECT_EQ(uint32_t(block[2]), 0x40000000u); // the second point is off the curve
    EXPECT_EQ(block[3], 0);
    EXPECT_EQ(block[5], 10); // second point x
    EXPECT_EQ(block[11], 33);
    EXPECT_EQ(uint32_t(block[12]), 0x80000000u);
    EXPECT_EQ(uint32_t(block[13]), 0x80000000u);
    EXPECT_EQ(block[14], 7);
}

} // namespace
