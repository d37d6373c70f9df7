/*
 * Checks the mapping of outlines and cells onto a placement, the test for curved mappings, and the
 * sampled tables of a shape's top edge and height. The mapping tests set the shape, source size
 * and placement in the shared vector workspace before calling, because the functions under test
 * take part of their input from there. The expected coordinates follow from simple proportions,
 * with a small tolerance for rounding.
 */
#include <gtest/gtest.h>

#include "engine/outline/PathBuilding.h"
#include "engine/outline/VectorMapping.h"
#include "engine/outline/VectorShape.h"
#include "engine/outline/VectorWorkspace.h"

namespace {

Placement rectangle(uint16_t length, uint16_t breadth, int16_t x, int16_t y)
{
    Placement p;
    p.length = length;
    p.breadth = breadth;
    // The pivot is the middle of the rectangle: length 1000 about x = 1000 covers 500 to 1500.
    p.pivot = {x, y};
    return p;
}

TEST(VectorMapping, WholeCellMapsOntoThePlacement)
{
    VectorWorkspace& w = TheVectorWorkspace();
    SetVectorShape(nullptr);
    w.vectorSourceWidth = w.vectorSourceHeight = 256;
    w.vectorPlacement = rectangle(1000, 500, 1000, 1000);
    Outline& path = ThePathWorkspace();
    BuildRectanglePath(&path);
    MapOutline(w.vectorPlacement, &path, MappingData{0, 0, 256, 256, 256, 256});
    // Corners 0 and 2 lie opposite each other. Breadth 500 about y = 1000 gives 750 and 1250.
    EXPECT_NEAR(path.MappedX()[0], 500, 1);
    EXPECT_NEAR(path.MappedY()[0], 750, 1);
    EXPECT_NEAR(path.MappedX()[2], 1500, 1);
    EXPECT_NEAR(path.MappedY()[2], 1250, 1);

    CalculateVectorScale(w.vectorPlacement, MappingData{0, 0, 256, 256, 256, 256});
    // For a cell that fills the source, the scales are simply the placement's length and breadth.
    EXPECT_NEAR(w.vectorXScale, 1000, 1);
    EXPECT_NEAR(w.vectorYScale, 500, 1);
}

TEST(VectorMapping, HalfCellMapsOntoHalfThePlacement)
{
    VectorWorkspace& w = TheVectorWorkspace();
    SetVectorShape(nullptr);
    w.vectorSourceWidth = 512;
    w.vectorSourceHeight = 256;
    const Placement target = rectangle(2000, 500, 1000, 1000);
    Outline& path = ThePathWorkspace();
    BuildRectanglePath(&path);
    // The cell covers 128 to 384 of a source 512 wide, the middle half. On a placement running
    // from 0 to 2000 that is 500 to 1500.
    MapOutline(target, &path, MappingData{128, 0, 256, 256, 256, 256});
    EXPECT_NEAR(path.MappedX()[0], 500, 2);
    EXPECT_NEAR(path.MappedX()[1], 1500, 2);
}

TEST(VectorMapping, CurvinessFollowsShapeAndPlacement)
{
    VectorWorkspace& w = TheVectorWorkspace();
    SetVectorShape(nullptr);
    w.vectorPlacement = rectangle(100, 100, 0, 0);
    // A plain rectangle without a shape keeps straight lines straight.
    EXPECT_FALSE(MappingCurvy());
    Placement arc = w.vectorPlacement;
    arc.type = Placement::kClockwiseArc;
    arc.angleRange = 0x4000;
    w.vectorPlacement = arc;
    EXPECT_TRUE(MappingCurvy());

    ShapeData slanted;
    slanted.flags = 0x01; // straight top edge, flat bottom
    slanted.top.startHeight = 0;
    slanted.top.endHeight = 4096;
    SetVectorShape(&slanted);
    w.vectorPlacement = rectangle(100, 100, 0, 0);
    EXPECT_TRUE(MappingCurvy()); // sloped top over a flat bottom bends verticals unevenly
    slanted.flags = 0x11;
    slanted.bottom.startHeight = 8192;
    // The bottom now drops by 4096 from start to end, just as the top does, so the height between
    // them is constant.
    slanted.bottom.endHeight = 12288;
    SetVectorShape(&slanted);
    EXPECT_FALSE(MappingCurvy()); // parallel edges
    slanted.flags = 0x02;
    SetVectorShape(&slanted);
    EXPECT_TRUE(MappingCurvy());
    // The shape setting is shared and slanted is a local variable, so it is taken out before the
    // test ends.
    SetVectorShape(nullptr);
}

TEST(VectorMapping, ShapeTablesFollowTheEdges)
{
    Envelope table;
    ShapeData flat;
    flat.flags = 0x100;
    EXPECT_EQ(BuildShapeTable(flat, &table), 32768);
    EXPECT_EQ(table.top[0], 0);
    EXPECT_EQ(table.height[256], 32768);

    ShapeData wedge;
    wedge.flags = 0x01; // top falls from 0 to half the box; bottom flat
    // The table has twice the resolution of the shape: 8192 becomes 16384 at sample 256, and half
    // of that, 8192, at sample 128. The height there is what remains of 32768.
    wedge.top.endHeight = 8192;
    BuildShapeTable(wedge, &table);
    EXPECT_EQ(table.top[0], 0);
    EXPECT_EQ(table.top[128], 8192);
    EXPECT_EQ(table.top[256], 16384);
    EXPECT_EQ(table.height[256], 16384);

    ShapeData arch;
    arch.flags = 0x53; // symmetric curved top, mirrored bottom
    arch.top.startHeight = 4096;
    arch.top.control1X = 2048;
    // The control point lies above the ends at 4096, so the middle of the arch rises, which means
    // a smaller top value.
    arch.top.control1Y = 0;
    BuildShapeTable(arch, &table);
    EXPECT_EQ(table.top[0], 8192);
    EXPECT_LT(table.top[128], table.top[0]);
    EXPECT_NEAR(table.top[64], table.top[192], 64);
    // Equal margins above and below must add up with the height to the whole box: at sample 0, 2 *
    // 8192 + 16384 = 32768.
    for (int i = 0; i < Envelope::kSamples; ++i)
        EXPECT_EQ(table.top[i] * 2 + table.height[i], 32768) << i;
}

} // namespace
