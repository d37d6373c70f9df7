/*
 * Checks how the path workspace is flattened into the polylist workspace: vertex and contour
 * counts, closeness to the curve, overflow and the breaking of long lines. The fixture resets the
 * shared workspaces; a test then builds a path, ends it, and calls BuildThePathPolylist, which
 * also reads the scales. Building again from the same path replaces the previous polylist.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "engine/outline/PathBuilding.h"
#include "engine/outline/Polylist.h"
#include "engine/outline/VectorWorkspace.h"

namespace {

class PolylistTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BuildPathOrigin(0, 0);
        // With these extents a path unit becomes 16 outline units, so 2048 lands on 32768.
        BuildPathExtents(4096, 4096);
        BuildPathStart(&path());
        VectorWorkspace& w = TheVectorWorkspace();
        w.vectorPlacement = Placement{};
        w.vectorShapeFlags = 0;
        setScales(256, 256);
    }
    static Outline& path() { return ThePathWorkspace(); }
    static Outline& polylist() { return ThePolylist(); }
    static void setScales(uint16_t x, uint16_t y)
    {
        TheVectorWorkspace().vectorXScale = x;
        TheVectorWorkspace().vectorYScale = y;
    }
};

TEST_F(PolylistTest, ClosedPolygonsLoseTheirClosingVertex)
{
    BuildRectanglePath(&path());
    ASSERT_EQ(BuildThePathPolylist(0), 0);
    EXPECT_EQ(polylist().count, 4);
    EXPECT_EQ(polylist().contours, 1);
    EXPECT_EQ(polylist().polygonCounts[0], 4);
    EXPECT_EQ(polylist().polygonCounts[1], 0);
    EXPECT_EQ(polylist().orientation, 1);
}

TEST_F(PolylistTest, CurvesAreFlattenedOntoTheCurve)
{
    // A circle of radius 1024 about (2048, 2048), in four arcs.
    ASSERT_EQ(BuildPathArcTo(&path(), 2048, 2048, 1024, 1024, 0, 0), 0);
    ASSERT_EQ(BuildPathEnd(&path()), 0);
    ASSERT_EQ(BuildThePathPolylist(0), 0);
    const Outline& p = polylist();
    // Guards the loop below, which would pass without checking anything on an empty polylist.
    ASSERT_GT(p.count, 16);
    for (uint16_t i = 0; i < p.count; ++i) {
        // Centre 2048 and radius 1024 become 32768 and 16384; a vertex may stray from the circle
        // by 1%, about 164 units.
        const double r = std::hypot(p.x[i] - 32768.0, p.y[i] - 32768.0);
        EXPECT_NEAR(r, 16384.0, 16384.0 * 0.01) << i;
    }
    // A finer target gives more vertices.
    const uint16_t coarse = p.count;
    setScales(4096, 4096);
    ASSERT_EQ(BuildThePathPolylist(0), 0);
    EXPECT_GT(polylist().count, coarse);
}

TEST_F(PolylistTest, StraightCurvesAddOnlyTheirEnd)
{
    ASSERT_EQ(BuildPathMoveTo(&path(), 0, 0), 0);
    // Both control points lie on the line between the ends, so flattening needs no vertex between
    // them: the start and the end make 2.
    ASSERT_EQ(BuildPathCurveTo(&path(), 1000, 0, 2000, 0, 3000, 0), 0);
    ASSERT_EQ(BuildPathEnd(&path()), 0);
    path().closed = 0;
    ASSERT_EQ(BuildThePathPolylist(0), 0);
    EXPECT_EQ(polylist().count, 2);
}

TEST_F(PolylistTest, OverflowRebuildsAtSevenEighths)
{
    for (int i = 0; i < 20; ++i) {
        // Centres run from 200 to 3620, so with radius 150 the circles stay inside 0..4096.
        const int16_t c = int16_t(200 + i * 180);
        ASSERT_EQ(BuildPathArcTo(&path(), c, c, 150, 150, 0, 0), 0);
        ASSERT_EQ(BuildPathMoveTo(&path(), c, c), 0);
    }
    ASSERT_EQ(BuildPathEnd(&path()), 0);
    setScales(0xFFFF, 0xFFFF);
    ASSERT_EQ(BuildThePathPolylist(0), 0);
    EXPECT_LE(polylist().count, Outline::kMaxVertices);
    EXPECT_EQ(polylist().contours, 20);
    // A lowered scale is the visible trace of the rebuild. Both scales started equal and must
    // still be equal, so they were reduced alike.
    EXPECT_LT(TheVectorWorkspace().vectorXScale, 0xFFFF);
    EXPECT_EQ(TheVectorWorkspace().vectorXScale, TheVectorWorkspace().vectorYScale);
}

TEST_F(PolylistTest, LineBreakingDividesLongEdges)
{
    ASSERT_EQ(BuildPathMoveTo(&path(), 0, 0), 0);
    // 4095 of 4096 units is nearly the full width, hence about 1000 target units at this scale.
    ASSERT_EQ(BuildPathLineTo(&path(), 4095, 0, 0), 0);
    ASSERT_EQ(BuildPathEnd(&path()), 0);
    path().closed = 0;
    setScales(1000, 1000);
    ASSERT_EQ(BuildThePathPolylist(2), 0);
    // About one vertex per ten target units: 1000 units give 99 between the ends.
    EXPECT_EQ(polylist().count, 2 + 99);
    for (uint16_t i = 1; i < polylist().count; ++i)
        EXPECT_GT(polylist().x[i], polylist().x[i - 1]);
    // With 0 in place of 2 the same path is left undivided and keeps its two ends.
    ASSERT_EQ(BuildThePathPolylist(0), 0);
    EXPECT_EQ(polylist().count, 2);
}

} // namespace
