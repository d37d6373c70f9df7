#include <gtest/gtest.h>

#include <QPainterPath>
#include <algorithm>
#include <array>
#include <set>
#include <utility>
#include <vector>

#include "RenderFixtures.h"
#include "../type/BoxFoundry.h"
#include "engine/core/Calclib.h"
#include "engine/core/CalclibPlacement.h"
#include "engine/device/GRecordingContext.h"
#include "engine/entry/SDapLib.h"
#include "engine/outline/VectorWorkspace.h"
#include "engine/render/BalloonFamily.h"
#include "engine/render/BlockFamily.h"
#include "engine/render/RowOrder.h"
#include "engine/shapes/BasicShapes.h"
#include "engine/type/MessageDrawing.h"

using namespace renderfixtures;

namespace {

using Paint = GRecordingContext::Operation;

class EffectGeometryTest : public ::testing::Test
{
protected:
    void SetUp() override { SDapLib::InitContextDrawDevice(&context); }
    void TearDown() override { SDapLib::CloseDrawDevice(); }

    std::vector<Paint> Draw(const std::vector<uint8_t>& graphic, const EffectData& recipe)
    {
        context.clear();
        DapBasicShape s = ShapeOf(graphic, recipe, colours.data());
        EXPECT_EQ(DaptypeDrawBasicShape(&s), 0);
        return context.paints();
    }

    std::vector<Paint> DrawMessageOf(Typemessage m, const EffectData& recipe)
    {
        context.clear();
        m.recipe = recipe;
        EXPECT_EQ(DrawMessage(&m), 0);
        return context.paints();
    }

    // Filled paints in one colour, in drawing order.
    static std::vector<Paint> FillsIn(const std::vector<Paint>& paints, uint32_t colour)
    {
        std::vector<Paint> out;
        for (const Paint& p : paints)
            if (p.mode != GContext::DrawingMode::Stroke && p.fill.rgb() == Palette(colour))
                out.push_back(p);
        return out;
    }
    static std::set<std::pair<int, int>> PointsOf(const QPainterPath& path)
    {
        std::set<std::pair<int, int>> points;
        for (int i = 0; i < path.elementCount(); ++i)
            points.insert({int(std::lround(path.elementAt(i).x)), int(std::lround(path.elementAt(i).y))});
        return points;
    }
    // Two-point lines stroked in one colour.
    static int LinesIn(const std::vector<Paint>& paints, uint32_t colour)
    {
        return int(std::count_if(paints.begin(), paints.end(), [&](const Paint& p) {
            return p.mode == GContext::DrawingMode::Stroke && p.stroke.rgb() == Palette(colour) &&
                   p.path.elementCount() == 2;
        }));
    }

    GRecordingContext context;
    std::array<uint32_t, 23> colours = kColours;
};

TEST_F(EffectGeometryTest, BlockSidesFollowTheEdgesThatFaceTheOffset)
{
    // The square lies on 200..600; down and to the right only its bottom and right edges show a side:
    // one strip reaching out beyond both, outlined in the edge colour, with one line at its corner.
    const std::vector<Paint> paints = Draw(Square(), Recipe(EffectData::kBlock, 1, 4000, 0x2000));
    const std::vector<Paint> sides = FillsIn(paints, colours[4]);
    ASSERT_EQ(sides.size(), 1u);
    const QRectF strip = sides[0].path.boundingRect();
    EXPECT_GT(strip.right(), 610);
    EXPECT_GT(strip.bottom(), 610);
    EXPECT_GE(strip.left(), 199);
    EXPECT_GE(strip.top(), 199);
    EXPECT_EQ(sides[0].stroke.rgb(), Palette(colours[5]));
    EXPECT_EQ(LinesIn(paints, colours[5]), 1);
    EXPECT_EQ(paints.back().fill.rgb(), Palette(colours[2]));

    // Banded sides, farthest band first, each with no outline of its own under an edge colour; the
    // whole side is then outlined and the corner line drawn.
    const std::vector<Paint> banded = Draw(Square(), Recipe(EffectData::kBlock, 2, 4000, 0x2000));
    std::vector<QRgb> order;
    for (const Paint& p : banded)
        if (p.mode == GContext::DrawingMode::Fill)
            order.push_back(p.fill.rgb());
    EXPECT_EQ(order, (std::vector<QRgb>{Palette(colours[5]), Palette(colours[4])}));
    EXPECT_EQ(LinesIn(banded, colours[6]), 1);

    // Offsets up and to the left show the top and left edges instead.
    const QRectF back = FillsIn(Draw(Square(), Recipe(EffectData::kBlock, 1, 4000, 0xA000)), colours[4])
                            .at(0)
                            .path.boundingRect();
    EXPECT_LT(back.left(), 190);
    EXPECT_LT(back.top(), 190);
    EXPECT_LE(back.right(), 601);
}

TEST_F(EffectGeometryTest, BlockSplitPointsOnlyOnArcs)
{
    Draw(Star(), Recipe(EffectData::kBlock, 2, 4000, 0x2000));
    EXPECT_EQ(TheDrawingState().xStart16, 0u);
    EXPECT_EQ(TheDrawingState().xReverse16, 0u);

    struct Case
    {
        uint16_t direction, range;
        bool counterclockwise;
        uint32_t start, reverse;
    };
    const Case cases[] = {
        {0x2000, 0x8000, false, 16384, 0}, // a quarter of the way along a half-turn arc
        {0x9000, 0x8000, false, 0, 8192},  // only the reverse point falls on the arc
        {0xA000, 0x8000, true, 49150, 0},  // counter-clockwise arcs count from the other end
        {0x2000, 0x0000, false, 0, 0},     // no span, no split
    };
    for (const Case& c : cases) {
        const BlockSplitPoints p = BlockArcSplitPoints(c.direction, c.range, c.counterclockwise);
        EXPECT_EQ(p.start, c.start) << c.direction;
        EXPECT_EQ(p.reverse, c.reverse) << c.direction;
    }
}

TEST(RowOrderTest, SplitPointsTurnTheRowAround)
{
    TheVectorWorkspace().vectorSourceWidth = 1000;
    const auto pointIn = [](int cell) { return uint32_t((100 * cell + 50) * 65536 / 1000); };
    struct Case
    {
        int start, reverse; // -1: no split point
        int16_t progression;
        std::vector<int> order;
        int16_t progressionAfter;
    };
    const Case cases[] = {
        {-1, -1, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 1}, {-1, -1, -1, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, -1},
        {3, 7, 1, {3, 2, 1, 0, 4, 5, 6, 7, 9, 8}, -1},  {7, 3, -1, {7, 8, 9, 6, 5, 4, 3, 0, 1, 2}, 1},
        {4, -1, -1, {4, 5, 6, 7, 8, 9, 3, 2, 1, 0}, 1},
    };
    for (const Case& c : cases) {
        std::vector<DrawingData> cells(10);
        for (int i = 0; i < 10; ++i) {
            cells[std::size_t(i)].index = int16_t(i);
            cells[std::size_t(i)].mapping.x = int16_t(100 * i);
            cells[std::size_t(i)].mapping.width = 100;
        }
        DrawingState& s = TheDrawingState();
        s = DrawingState{};
        s.xProgression = c.progression;
        s.xStart16 = c.start < 0 ? 0 : pointIn(c.start);
        s.xReverse16 = c.reverse < 0 ? 0 : pointIn(c.reverse);
        OrderRowCells(&cells);
        std::vector<int> order;
        for (const DrawingData& d : cells)
            order.push_back(d.index);
        EXPECT_EQ(order, c.order) << c.start << " " << c.reverse;
        EXPECT_EQ(s.xProgression, c.progressionAfter) << c.start << " " << c.reverse;
    }
    TheDrawingState() = DrawingState{};
}

TEST(BalloonizeTest, PointsBulgeOntoTheRound)
{
    Outline& poly = ThePolylist();
    const std::array<std::pair<uint16_t, uint16_t>, 4> points = {
        {{32767, 32767}, {65535, 65535}, {65535, 32767}, {0, 32767}}};
    poly.count = uint16_t(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        poly.x[i] = points[i].first;
        poly.y[i] = points[i].second;
    }
    BalloonizeThePolylist(0, 0, 65535, 65535);
    // The centre moves to the round's centre; a corner goes 3/16 turn round, sin = 0.924 of the radius,
    // along its diagonal; the middle of an edge (0.707 of the way) to sin(47.7 degrees) = 0.740.
    const std::array<std::pair<int, int>, 4> expected = {
        {{14336, 14336}, {14336 + 9366, 14336 + 9366}, {14336 + 10606, 14336}, {14336 - 10606, 14336}}};
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(poly.x[i], expected[i].first, 80) << i;
        EXPECT_NEAR(poly.y[i], expected[i].second, 80) << i;
    }
    poly.count = 0;
}

TEST_F(EffectGeometryTest, ShadowsAreBandedAwayFromTheBaseLine)
{
    // Down and to the right: the bands fall from the base line, nearest colour first.
    const std::vector<Paint> paints = Draw(Star(), Recipe(EffectData::kAnchoredShadow, 3, 16000, 0x3000));
    std::vector<QRectF> bands;
    for (uint16_t stage = 0; stage < 3; ++stage) {
        const std::vector<Paint> fills = FillsIn(paints, colours[4 + stage]);
        ASSERT_FALSE(fills.empty()) << stage;
        bands.push_back(fills[0].path.boundingRect());
    }
    EXPECT_GE(bands[1].top(), bands[0].bottom() - 1);
    EXPECT_GE(bands[2].top(), bands[1].bottom() - 1);
    EXPECT_EQ(paints.back().fill.rgb(), Palette(colours[2]));

    // One colour: the floating shadow is one polygon, uncut.
    colours[5] = colours[6] = colours[4];
    const std::vector<Paint> single = Draw(Star(), Recipe(EffectData::kFloatingShadow, 3, 16000, 0xD000));
    EXPECT_EQ(FillsIn(single, colours[4]).size(), 1u);
}

TEST_F(EffectGeometryTest, AnchoredShadowsStandOnTheLettersFeet)
{
    // Cast forwards the shadow hangs below the letters; cast backwards it rises behind them; either way
    // it starts at the base line the letters stand on.
    BoxFoundry foundry("aa");
    const Typemessage m = Message(&foundry, 2, 600, 200, colours.data());
    for (const uint16_t direction : {0x3000, 0xD000}) {
        const std::vector<Paint> paints =
            DrawMessageOf(m, Recipe(EffectData::kAnchoredShadow, 3, 16000, direction));
        const std::vector<Paint> faces = FillsIn(paints, colours[2]);
        const std::vector<Paint> nearest = FillsIn(paints, colours[4]);
        ASSERT_FALSE(faces.empty() || nearest.empty()) << direction;
        const QRectF face = faces[0].path.boundingRect();
        const QRectF band = nearest[0].path.boundingRect();
        if (direction == 0xD000) {
            EXPECT_NEAR(band.bottom(), face.bottom(), 2);
            EXPECT_LT(band.top(), face.bottom() - 2);
        } else {
            EXPECT_NEAR(band.top(), face.bottom(), 2);
        }
    }
}

TEST_F(EffectGeometryTest, AnchoredShadowsMakeRoomOnTheirSide)
{
    BoxFoundry foundry("a");
    const Typemessage m = Message(&foundry, 1, 400, 300, colours.data());
    const QRectF plain =
        FillsIn(DrawMessageOf(m, Recipe(EffectData::kAnchoredShadow, 1, 0, 0x6000)), colours[2])
            .at(0)
            .path.boundingRect();
    // Down and to the left, then down and to the right: the margin on the shadow's side widens, and the
    // shadow stays in the placement (100 .. 500 across).
    for (const uint16_t direction : {0x6000, 0x2000}) {
        const std::vector<Paint> paints =
            DrawMessageOf(m, Recipe(EffectData::kAnchoredShadow, 1, 12000, direction));
        const QRectF face = FillsIn(paints, colours[2]).at(0).path.boundingRect();
        const QRectF shadow = FillsIn(paints, colours[4]).at(0).path.boundingRect();
        if (direction == 0x6000)
            EXPECT_GT(face.left(), plain.left() + 10);
        else
            EXPECT_LT(face.right(), plain.right() - 10);
        EXPECT_GE(shadow.left(), 97) << direction;
        EXPECT_LE(shadow.right(), 503) << direction;
        EXPECT_LT(face.height(), plain.height()) << direction; // the row makes room below
    }
}

TEST_F(EffectGeometryTest, FloatingShadowsTurnWithTheirPlacement)
{
    // Straight down from an upright star; on a placement turned a quarter the shadow falls beside it.
    colours[5] = colours[6] = colours[4];
    DapBasicShape s = ShapeOf(Star(), Recipe(EffectData::kFloatingShadow, 1, 12000, 0x4000), colours.data());
    const auto shadowAndFace = [&](uint16_t angle) {
        context.clear();
        s.placement.baselineAngle = angle;
        s.progress = int16_t(Typemessage::kRechart);
        EXPECT_EQ(DaptypeDrawBasicShape(&s), 0);
        return std::pair{FillsIn(context.paints(), colours[4]).at(0).path.boundingRect(),
                         FillsIn(context.paints(), colours[2]).at(0).path.boundingRect()};
    };
    const auto [upright, uprightFace] = shadowAndFace(0);
    EXPECT_GE(upright.top(), uprightFace.bottom() - 2);
    const auto [turned, turnedFace] = shadowAndFace(0x4000);
    EXPECT_LE(turned.right(), turnedFace.left() + 2);
    EXPECT_NEAR(turned.width(), upright.height(), 3);
    EXPECT_NEAR(turned.center().y(), turnedFace.center().y(), 40);
    // The shape's bounds take the turned shadow in.
    Rect bounds;
    ASSERT_EQ(DaptypeBoundBasicShape(&bounds, &s), 0);
    EXPECT_LE(bounds.left, turned.left() + 1);
    EXPECT_GE(bounds.right, turned.right() - 1);
}

TEST_F(EffectGeometryTest, StrataFramesOfStretchedRowsAreTheRows)
{
    // The short second row is stretched over the chart: its letter is split into both bands.
    BoxFoundry foundry("mmm\ni");
    Typemessage m = Message(&foundry, 5, 600, 400, colours.data());
    m.alignment = 0x50;
    const std::vector<Paint> paints = DrawMessageOf(m, Recipe(EffectData::kStrata, 2, 0, 0x1000, 1));
    std::vector<QRgb> fills;
    for (const Paint& p : paints)
        if (p.mode != GContext::DrawingMode::Stroke)
            fills.push_back(p.fill.rgb());
    ASSERT_GE(fills.size(), 2u);
    EXPECT_EQ(fills[fills.size() - 2], Palette(colours[2]));
    EXPECT_EQ(fills.back(), Palette(colours[3]));
}

TEST_F(EffectGeometryTest, StrataBandsRunAcrossNestAndCorner)
{
    const auto bandsOf = [&](const EffectData& recipe) {
        const std::vector<Paint> paints = Draw(Star(), recipe);
        std::vector<QRectF> bands;
        for (uint16_t stage = 0; stage < 3; ++stage) {
            const std::vector<Paint> fills = FillsIn(paints, colours[2 + stage]);
            EXPECT_EQ(fills.size(), 1u) << stage;
            bands.push_back(fills.empty() ? QRectF() : fills[0].path.boundingRect());
        }
        return bands;
    };
    // Vertical bands from left to right.
    const std::vector<QRectF> vertical = bandsOf(Recipe(EffectData::kStrata, 3, 0, 0x1000));
    EXPECT_LE(vertical[0].right(), vertical[1].left() + 1);
    EXPECT_LE(vertical[1].right(), vertical[2].left() + 1);
    // Nested bands lie inside one another, from the top and the bottom.
    const std::vector<QRectF> nested = bandsOf(Recipe(EffectData::kStrata, 3, 0, 0x4000, 2));
    for (std::size_t i = 1; i < nested.size(); ++i) {
        EXPECT_GT(nested[i].top(), nested[i - 1].top());
        EXPECT_LT(nested[i].bottom(), nested[i - 1].bottom());
    }
    // Corner bands shrink toward the bottom right.
    const std::vector<QRectF> corner = bandsOf(Recipe(EffectData::kStrata, 3, 0, 0x4000, 4));
    for (std::size_t i = 1; i < corner.size(); ++i) {
        EXPECT_GT(corner[i].left(), corner[i - 1].left());
        EXPECT_GT(corner[i].top(), corner[i - 1].top());
        EXPECT_LE(corner[i].right(), corner[i - 1].right() + 1);
    }
}

TEST_F(EffectGeometryTest, PerspectiveSidesMeetAtTheVanishingPointWithoutFinish)
{
    EffectData recipe = Recipe(EffectData::kPerspective, 1, 16000, 0);
    recipe.finish = 0;
    const std::vector<Paint> sides = FillsIn(Draw(Star(), recipe), colours[4]);
    ASSERT_GE(sides.size(), 2u);
    // Every strip ends in the same point.
    std::set<std::pair<int, int>> common = PointsOf(sides[0].path);
    for (const Paint& p : sides) {
        std::set<std::pair<int, int>> both;
        const std::set<std::pair<int, int>> points = PointsOf(p.path);
        std::set_intersection(common.begin(), common.end(), points.begin(), points.end(),
                              std::inserter(both, both.begin()));
        common = both;
    }
    EXPECT_EQ(common.size(), 1u);
}

TEST_F(EffectGeometryTest, PerspectiveOnAnArcVanishesFromItsUprightBounds)
{
    // At depth 4096 the vanishing point is the mapped one: a quarter down the arc's upright bounds, in
    // the middle, turned with the arc about its centre.
    BoxFoundry foundry("aaa");
    Typemessage m = Message(&foundry, 3, 600, 150, colours.data());
    m.placement.type = Placement::kClockwiseArc;
    m.placement.angleRange = 0x4000;
    m.placement.pivot = {400, 500};
    EffectData recipe = Recipe(EffectData::kPerspective, 1, 4096, 0);
    recipe.finish = 0;
    for (const uint16_t angle : {0x0000, 0x4000}) {
        m.placement.baselineAngle = angle;
        Placement upright = m.placement;
        upright.baselineAngle = 0;
        Rect bounds;
        Calclib::BoundRightedPlacement(&bounds, upright);
        const double dx = bounds.left + bounds.Width() / 2.0 - 400,
                     dy = bounds.top + bounds.Height() / 4.0 - 500;
        const QPointF expected = angle == 0 ? QPointF(400 + dx, 500 + dy) : QPointF(400 - dy, 500 + dx);
        const std::vector<Paint> sides = FillsIn(DrawMessageOf(m, recipe), colours[4]);
        ASSERT_FALSE(sides.empty()) << angle;
        for (const Paint& p : sides) {
            const std::set<std::pair<int, int>> points = PointsOf(p.path);
            EXPECT_TRUE(std::any_of(points.begin(), points.end(), [&](const std::pair<int, int>& q) {
                return std::abs(q.first - expected.x()) <= 3 && std::abs(q.second - expected.y()) <= 3;
            })) << angle;
        }
    }
}

TEST_F(EffectGeometryTest, PerspectiveZoomLinesJoinTheStages)
{
    // Zoom lines in each stage's colour; the farthest stage outlined once in surface k + 4.
    const std::vector<Paint> paints = Draw(Star(), Recipe(EffectData::kPerspective, 2, 8000, 0, 2));
    EXPECT_GE(LinesIn(paints, colours[5]), 5); // the star turns sharply at all ten corners
    EXPECT_GE(LinesIn(paints, colours[4]), 5);
    const auto outlines = std::count_if(paints.begin(), paints.end(), [&](const Paint& p) {
        return p.mode == GContext::DrawingMode::Stroke && p.stroke.rgb() == Palette(colours[6]) &&
               p.path.elementCount() > 2;
    });
    EXPECT_EQ(outlines, 1);
}

} // namespace
