/*
 * Checks the neighbour tables of a polygon list, the sides collected from them, and the cutting of
 * outlines into horizontal bands. The side tests follow a fixed order: fill the polylist, build
 * the wrap table from it, then collect sides. The slicing tests instead fill the path workspace
 * and read their result from the polylist, under scales set by their fixture. Both kinds work on
 * shared workspaces, so each case fills its outline anew.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/outline/Polylist.h"
#include "engine/outline/VectorWorkspace.h"
#include "engine/outline/WrapTables.h"

namespace {

using Polygon = std::vector<std::pair<uint16_t, uint16_t>>;

void fill(Outline* o, const std::vector<Polygon>& polygons)
{
    *o = Outline{};
    for (const Polygon& polygon : polygons) {
        for (auto [x, y] : polygon) {
            o->x[o->count] = x;
            o->y[o->count] = y;
            ++o->count;
        }
        // No end mark is written after the last count; the reset above provides the zero at which
        // polygonsOf stops.
        o->polygonCounts[o->contours++] = uint16_t(polygon.size());
    }
}

std::vector<Polygon> polygonsOf(const Outline& o)
{
    std::vector<Polygon> result;
    // Vertices of all polygons lie in one run, so this index is not restarted per polygon.
    int v = 0;
    for (int p = 0; o.polygonCounts[std::size_t(p)] != 0; ++p) {
        Polygon polygon;
        for (int k = 0; k < o.polygonCounts[std::size_t(p)]; ++k, ++v)
            polygon.emplace_back(o.x[std::size_t(v)], o.y[std::size_t(v)]);
        result.push_back(polygon);
    }
    return result;
}

const Polygon kClockwiseSquare = {{1000, 1000}, {9000, 1000}, {9000, 9000}, {1000, 9000}};

TEST(WrapTables, OrientationIsSettledFromTheTopVertex)
{
    Outline o;
    fill(&o, {kClockwiseSquare});
    BuildSafeWrapTable(&o);
    EXPECT_EQ(o.orientation, 1);
    // The last vertex links back to the first.
    EXPECT_EQ(TheWrapTable().successor[3], 0);

    fill(&o, {{{1000, 1000}, {1000, 9000}, {9000, 9000}, {9000, 1000}}});
    BuildSafe64KWrapTable(&o);
    // The same square listed the other way round. Its links are reversed to make up for it: from
    // vertex 0 at the top left the successor is 3, the top right corner, as in the clockwise
    // listing.
    EXPECT_EQ(o.orientation, -1);
    // The successors now turn the same way as for the clockwise square.
    EXPECT_EQ(TheWrapTable().successor[0], 3);
    EXPECT_EQ(TheWrapTable().predecessor[3], 0);

    // Two vertices enclose no area, so there is no direction to settle.
    fill(&o, {{{0, 0}, {10, 10}}});
    BuildSafeWrapTable(&o);
    EXPECT_EQ(o.orientation, 0);
}

bool goesRight(uint16_t from, uint16_t to)
{
    // The arguments are vertex indices into the shared polylist, so the outline under test must be
    // stored there.
    return ThePolylist().x[to] > ThePolylist().x[from];
}

bool always(uint16_t, uint16_t)
{
    return true;
}

TEST(WrapTables, SidesAreRunsOfVisibleEdges)
{
    Outline& p = ThePolylist();
    // Both squares turn clockwise but start at opposite corners. Only the top edge goes right: it
    // is 0 to 1 in the first, and 6 to 7 in the second, whose vertices are numbered from 4.
    fill(&p, {kClockwiseSquare, {{9000, 9000}, {1000, 9000}, {1000, 1000}, {9000, 1000}}});
    BuildTheWrapTable(p);
    BuildTheSideArray(goesRight);
    ASSERT_EQ(TheSideArray().count, 2);
    EXPECT_EQ(TheSideArray().sides[0].first, 0); // leading visible edges wrap to the first hidden one
    EXPECT_EQ(TheSideArray().sides[0].last, 1);
    EXPECT_EQ(TheSideArray().sides[1].first, 6); // a run opened after a hidden edge
    EXPECT_EQ(TheSideArray().sides[1].last, 7);

    BuildTheSideArray(always);
    ASSERT_EQ(TheSideArray().count, 2);
    // With no hidden edge to end the run, the side goes round the whole polygon and ends where it
    // began.
    EXPECT_EQ(TheSideArray().sides[0].first, TheSideArray().sides[0].last);

    // One side per triangle would make 120, more than the array takes; the surplus is dropped and
    // the count stays at the limit.
    std::vector<Polygon> many(120, {{0, 0}, {10, 0}, {5, 5}});
    fill(&p, many);
    BuildTheWrapTable(p);
    BuildTheSideArray(always);
    EXPECT_EQ(TheSideArray().count, SideArray::kMaxSides);
}

TEST(WrapTables, SidesSortBackToFront)
{
    Outline& p = ThePolylist();
    // Two sides running right to left, one above the other.
    fill(&p, {{{100, 50}, {0, 50}, {0, 45}}, {{100, 10}, {0, 10}, {0, 5}}});
    BuildTheWrapTable(p);
    SideArray& sides = TheSideArray();
    // The sides are entered by hand, not collected, so that their starting order is known: the
    // lower one, at y = 50, comes first.
    sides.count = 0;
    AddToTheSideArray(0, 1);
    AddToTheSideArray(3, 4);
    // A positive result puts the first argument after the second.
    EXPECT_GT(CompareSides(sides.sides[0], sides.sides[1]), 0);
    SortTheSideArray();
    EXPECT_EQ(sides.sides[0].first, 3); // the upper one first
    EXPECT_EQ(sides.sides[1].first, 0);
}

class SlicingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Known equal scales, so that a test can tell whether slicing has changed them.
        TheVectorWorkspace().vectorXScale = TheVectorWorkspace().vectorYScale = 1000;
        TheVectorWorkspace().vectorPlacement = Placement{};
        TheVectorWorkspace().vectorShapeFlags = 0;
    }
};

TEST_F(SlicingTest, BandAroundThePolygonKeepsItWhole)
{
    fill(&ThePathWorkspace(), {kClockwiseSquare});
    // The band spans the full 16-bit range and cuts nothing; even the starting vertex must stay
    // the same.
    ASSERT_EQ(BuildSlicedPolylist(0, 0xFFFF, 0, AddVertex), 0);
    EXPECT_EQ(polygonsOf(ThePolylist()), std::vector<Polygon>{kClockwiseSquare});
}

TEST_F(SlicingTest, BandCutsAndJoinsThePieces)
{
    fill(&ThePathWorkspace(), {kClockwiseSquare});
    // The band's bounds are given here with the larger first; the result is still the part between
    // 3000 and 5000.
    ASSERT_EQ(BuildSlicedPolylist(5000, 3000, 0, AddVertex), 0);
    ASSERT_EQ(polygonsOf(ThePolylist()).size(), 1u);
    const Polygon band = polygonsOf(ThePolylist())[0];
    ASSERT_EQ(band.size(), 4u);
    for (auto [x, y] : band) {
        EXPECT_TRUE(x == 1000 || x == 9000);
        EXPECT_TRUE(y == 3000 || y == 5000);
    }

    // A U shape cut across its arms gives two polygons.
    const Polygon u = {{1000, 1000}, {3000, 1000}, {3000, 7000}, {7000, 7000},
                       {7000, 1000}, {9000, 1000}, {9000, 9000}, {1000, 9000}};
    fill(&ThePathWorkspace(), {u});
    // The arms join only below y = 7000, so this band meets two separate rectangles of four
    // corners.
    ASSERT_EQ(BuildSlicedPolylist(2000, 4000, 0, AddVertex), 0);
    const std::vector<Polygon> polygons = polygonsOf(ThePolylist());
    ASSERT_EQ(polygons.size(), 2u);
    EXPECT_EQ(polygons[0].size(), 4u);
    EXPECT_EQ(polygons[1].size(), 4u);

    // Turned a quarter: (x, y) becomes (y, 65535 - x).
    fill(&ThePathWorkspace(), {kClockwiseSquare});
    ASSERT_EQ(BuildSlicedPolylist(0, 0xFFFF, 0, AddVertex90Counterclockwise), 0);
    EXPECT_EQ(polygonsOf(ThePolylist())[0][0], (std::pair<uint16_t, uint16_t>{1000, 64535}));
}

TEST_F(SlicingTest, TooManyCrossingsLeaveTheBandEmpty)
{
    // A comb with 60 teeth crosses the band edge 120 times.
    Polygon comb = {{0, 60000}};
    // An edge runs down and another back up for each tooth, giving 60 * 2 crossings of y = 2000.
    // The largest tooth coordinate, 59500, still fits in 16 bits.
    for (uint16_t t = 0; t < 60; ++t) {
        comb.emplace_back(uint16_t(t * 1000), 1000);
        comb.emplace_back(uint16_t(t * 1000 + 500), 1000);
        comb.emplace_back(uint16_t(t * 1000 + 500), 50000);
    }
    comb.emplace_back(60000, 60000);
    fill(&ThePathWorkspace(), {comb});
    EXPECT_EQ(BuildSlicedPolylist(2000, 0xFFFF, 0, AddVertex), 1);
    EXPECT_EQ(ThePolylist().count, 0);
    // The scale is untouched, so this failure is reported directly and not answered by a rebuild
    // at a lower scale.
    EXPECT_EQ(TheVectorWorkspace().vectorXScale, 1000);
}

} // namespace
