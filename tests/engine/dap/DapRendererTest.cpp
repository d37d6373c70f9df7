/*
 * Draws small built graphics through the renderer and checks what reaches the drawing context.
 * DaptypeDrawGraphic takes no context, so SDapLib must have a device open on one before a draw;
 * the fixture's tests record the paints, while the golden test paints into an image. The progress
 * word of a DapGraphic links the calls: a draw counts it down as items are drawn, and an update
 * stores a redraw level in it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include "DapFixtures.h"
#include "engine/dap/DapRenderer.h"
#include "engine/device/DrawColors.h"
#include "engine/device/GPainterContext.h"
#include "engine/device/GRecordingContext.h"
#include "engine/entry/SDapLib.h"
#include "engine/entry/TypeResult.h"
#include "support/TestSupport.h"

namespace {

// Opens the drawing device on a recording context for the test's lifetime.
class DapRendererTest : public ::testing::Test
{
protected:
    void SetUp() override { SDapLib::InitContextDrawDevice(&context); }
    void TearDown() override { SDapLib::CloseDrawDevice(); }

    static DapGraphic graphicFor(const std::vector<uint8_t>& bytes, uint16_t length = 400,
                                 uint16_t breadth = 400)
    {
        DapGraphic g;
        g.graphicData = bytes;
        g.placement.length = length;
        g.placement.breadth = breadth;
        // With the default size this gives a 400 by 400 box from 800 to 1200 on both axes.
        g.placement.pivot = {1000, 1000};
        return g;
    }
    static QRgb paletteColour(uint8_t code)
    {
        const RGBColor c = GetDrawLibColor(code);
        return qRgb(c.red >> 8, c.green >> 8, c.blue >> 8);
    }

    // Lives as long as the fixture, so it is still there when TearDown closes the device that uses
    // it.
    GRecordingContext context;
};

// A square (fill 3, outline 5) and a triangle (fill 9) in a 100 x 100 box.
std::vector<uint8_t> squareAndTriangle()
{
    return dapfixtures::Build(
        {"Colour", "Other"},
        [] {
            dapfixtures::AddPolygon({0, 0, 100, 0, 100, 100, 0, 100}, 0x07, 5, {{3, 5}, {4, 6}});
            dapfixtures::AddPolygon({25, 25, 75, 25, 50, 75}, 0x05, 0, {{9, 0}, {10, 0}});
        },
        100, 100);
}

TEST_F(DapRendererTest, ItemsReachTheContextWithTheirColours)
{
    const std::vector<uint8_t> bytes = squareAndTriangle();
    DapGraphic g = graphicFor(bytes);
    ASSERT_EQ(DaptypeDrawGraphic(&g), 0);
    // Both items are drawn, so none remain. Drawing again needs the word set back to kDrawAll, as
    // below; left at 0 it would draw nothing.
    EXPECT_EQ(g.progress, 0);
    const auto paints = context.paints();
    ASSERT_EQ(paints.size(), 2u);
    EXPECT_EQ(paints[0].mode, GContext::DrawingMode::FillStroke);
    EXPECT_EQ(paints[0].fill.rgb(), paletteColour(3));
    EXPECT_EQ(paints[0].stroke.rgb(), paletteColour(5));
    EXPECT_NEAR(paints[0].lineWidth, 20, 1); // 5 of 100 of a 400 breadth
    EXPECT_EQ(paints[0].path.fillRule(), Qt::WindingFill);
    const QRectF square = paints[0].path.boundingRect();
    EXPECT_NEAR(square.left(), 800, 2);
    EXPECT_NEAR(square.top(), 800, 2);
    EXPECT_NEAR(square.right(), 1200, 2);
    EXPECT_EQ(paints[1].mode, GContext::DrawingMode::Fill);
    EXPECT_EQ(paints[1].fill.rgb(), paletteColour(9));

    context.clear();
    g.colorWord = 1;
    g.progress = DapGraphic::kDrawAll;
    ASSERT_EQ(DaptypeDrawGraphic(&g), 0);
    ASSERT_EQ(context.paints().size(), 2u);
    EXPECT_EQ(context.paints()[1].fill.rgb(), paletteColour(10));
}

TEST_F(DapRendererTest, CellByteAlignsTheGraphicInWiderPlacements)
{
    const std::vector<uint8_t> bytes = squareAndTriangle();
    struct Case
    {
        uint8_t cell;
        double left, right;
    };
    // The placement runs from 600 to 1400; the fitted square is 400 wide.
    for (const Case& c :
         {Case{0x00, 600, 1000}, Case{0x11, 800, 1200}, Case{0x21, 1000, 1400}, Case{0x51, 600, 1400}}) {
        context.clear();
        DapGraphic g = graphicFor(bytes, 800, 400);
        // The high nibble decides the place along the length: with 400 units to spare, 0 leaves
        // them all on the right, 1 puts 200 on each side, 2 leaves them on the left, and 5
        // stretches the graphic over all 800.
        g.cell = c.cell;
        ASSERT_EQ(DaptypeDrawGraphic(&g), 0);
        ASSERT_FALSE(context.paints().empty());
        const QRectF box = context.paints()[0].path.boundingRect();
        EXPECT_NEAR(box.left(), c.left, 2) << int(c.cell);
        EXPECT_NEAR(box.right(), c.right, 2) << int(c.cell);
    }
}

TEST_F(DapRendererTest, ProgressWordResumesAndStops)
{
    const std::vector<uint8_t> bytes = squareAndTriangle();
    DapGraphic g = graphicFor(bytes);
    // The word counts the items still to draw, from the end: 0 draws nothing, and 1 leaves out the
    // square.
    g.progress = 0;
    ASSERT_EQ(DaptypeDrawGraphic(&g), 0);
    EXPECT_TRUE(context.paints().empty());
    EXPECT_EQ(g.progress, 0);

    g.progress = 1; // only the last item
    ASSERT_EQ(DaptypeDrawGraphic(&g), 0);
    ASSERT_EQ(context.paints().size(), 1u);
    EXPECT_EQ(context.paints()[0].fill.rgb(), paletteColour(9));

    // A broken second item stops the draw there, after the first was drawn.
    std::vector<uint8_t> broken = bytes;
    // The graphic ends with the triangle's kind byte, and 0x80 gives it a run of length zero. The
    // word then stays at 1 for the undrawn triangle.
    broken.back() = 0x80;
    context.clear();
    DapGraphic b = graphicFor(broken);
    EXPECT_EQ(DaptypeDrawGraphic(&b), TYPERESULT_MALFORMED_PATH);
    EXPECT_EQ(context.paints().size(), 1u);
    EXPECT_EQ(b.progress, 1);
}

TEST_F(DapRendererTest, MirrorsAndColourTransforms)
{
    const std::vector<uint8_t> bytes = dapfixtures::Build(
        {"C"},
        [] {
            dapfixtures::AddPolygon({0, 0, 50, 0, 0, 100}, 0x05, 0, {{3, 0}});
        },
        100, 100);
    DapGraphic g = graphicFor(bytes);
    // Unmirrored, the triangle fills only the left half of its box, from 800 to 1000. Mirroring is
    // about the box, so it lands at 1000 to 1200; mirrored about itself it would not move.
    g.mirror = DapGraphic::kMirrorHorizontal;
    ASSERT_EQ(DaptypeDrawGraphic(&g), 0);
    const QRectF box = context.paints().at(0).path.boundingRect();
    EXPECT_NEAR(box.left(), 1000, 2);
    EXPECT_NEAR(box.right(), 1200, 2);

    context.clear();
    g.mirror = 0;
    g.progress = DapGraphic::kDrawAll;
    g.colorWord = DapGraphic::kInvert;
    ASSERT_EQ(DaptypeDrawGraphic(&g), 0);
    EXPECT_EQ(context.paints().at(0).fill.rgb(), paletteColour(InvertDapcolor(3)));

    // Mapping through the table: entry (class - 1) gives the code.
    std::array<DapGraphic::ColourTableEntry, 17> table{};
    const uint8_t colourClass = MonoviewDapcolor(uint8_t(3));
    // Must stop the test here: class 0 would turn into index -1, which as std::size_t lies far
    // outside the table.
    ASSERT_GT(colourClass, 0);
    table[std::size_t(colourClass - 1)][0] = 12;
    context.clear();
    g.colorWord = DapGraphic::kMapThroughTable;
    g.colorTable = table;
    g.progress = DapGraphic::kDrawAll;
    ASSERT_EQ(DaptypeDrawGraphic(&g), 0);
    EXPECT_EQ(context.paints().at(0).fill.rgb(), paletteColour(12));
}

TEST_F(DapRendererTest, NothingToDrawAndBitmaps)
{
    DapGraphic empty;
    EXPECT_EQ(DaptypeDrawGraphic(&empty), TYPERESULT_NOTHING_TO_DRAW);
    const std::vector<uint8_t> bytes = squareAndTriangle();
    DapGraphic flat = graphicFor(bytes, 400, 0);
    EXPECT_EQ(DaptypeDrawGraphic(&flat), TYPERESULT_NOTHING_TO_DRAW);
    DapGraphic bitmap = graphicFor(bytes);
    // This type id is accepted with result 0 but paints nothing, unlike the empty graphic and the
    // flat placement above, which return a code of their own.
    bitmap.typeId = 230;
    EXPECT_EQ(DaptypeDrawGraphic(&bitmap), 0);
    EXPECT_TRUE(context.paints().empty());
    for (const std::vector<uint8_t>& prefix : dapfixtures::Prefixes(bytes)) {
        DapGraphic g = graphicFor(prefix);
        // Only the result is checked, because a longer prefix may still hold a whole square that
        // is painted before the error.
        EXPECT_NE(DaptypeDrawGraphic(&g), 0) << prefix.size();
    }
}

TEST_F(DapRendererTest, RedrawLevels)
{
    const std::vector<uint8_t> bytes = squareAndTriangle();
    // Same content in another block: the level expected below shows that the data is compared by
    // its place in memory and not by its bytes.
    const std::vector<uint8_t> other = squareAndTriangle();
    const DapGraphic base = graphicFor(bytes);
    struct Case
    {
        const char* what;
        std::function<void(DapGraphic&)> change;
        uint16_t level;
    };
    const Case cases[] = {
        {"nothing", [](DapGraphic&) {}, 0},
        {"other data", [&](DapGraphic& g) { g.graphicData = other; }, 0xFFFE},
        {"moved", [](DapGraphic& g) { g.placement.pivot.x += 1; }, 0xFFFE},
        {"mirrored", [](DapGraphic& g) { g.mirror = DapGraphic::kMirrorVertical; }, 0xFFFE},
        {"colour set", [](DapGraphic& g) { g.colorWord = 1; }, 0xFFFC},
        {"inverted", [](DapGraphic& g) { g.colorWord = DapGraphic::kInvert; }, 0xFFFC},
    };
    for (const Case& c : cases) {
        DapGraphic before = base;
        // With nothing left to draw, the word afterwards shows just the level the change calls
        // for: 0xFFFE for other data, place or mirroring, 0xFFFC for colour alone.
        before.progress = 0;
        DapGraphic after = base;
        c.change(after);
        ASSERT_EQ(DaptypeUpdateGraphic(&before, &after), 0);
        EXPECT_EQ(before.progress, c.level) << c.what;
    }
    Rect bound;
    ASSERT_EQ(DaptypeBoundGraphic(&bound, &base), 0);
    EXPECT_EQ(bound.left, 800);
    EXPECT_EQ(bound.top, 800);
}

// Renders into an image and compares it with a golden image of our own; PW_WRITE_GOLDENS=1 rewrites it.
void checkGolden(const QString& name, const std::vector<uint8_t>& bytes, uint8_t cell, uint16_t colourSet)
{
    QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // Maps 1024 drawing units to the 128 pixels, 8 units to a pixel, so the pivot at 512 is
        // the image's centre.
        painter.scale(128.0 / 1024, 128.0 / 1024);
        GPainterContext context(painter);
        SDapLib::InitContextDrawDevice(&context);
        DapGraphic g;
        g.graphicData = bytes;
        g.placement.length = 960;
        g.placement.breadth = 640;
        g.placement.pivot = {512, 512};
        // 0x4000 is a quarter turn, so this turns the graphic by 11.25 degrees.
        g.placement.baselineAngle = 0x0800;
        g.cell = cell;
        g.colorWord = colourSet;
        EXPECT_EQ(DaptypeDrawGraphic(&g), 0);
        // The device must close before the context and the painter are destroyed at the end of
        // this block, and the painter must be finished before the image is compared.
        SDapLib::CloseDrawDevice();
    }
    EXPECT_TRUE(pwtest::matchesGoldenImage(image, "engine/dap/" + name + ".png", 24, 8));
}

TEST(DapRendererGolden, ImagesMatch)
{
    const std::vector<uint8_t> bytes = dapfixtures::Build(
        {"Warm", "Cool"},
        [] {
            dapfixtures::AddPolygon({0, 0, 1000, 0, 1000, 600, 0, 600}, 0x07, 20, {{60, 2}, {90, 2}});
            ASSERT_EQ(DapBuilder::GraphicItemOpen(), 0);
            ASSERT_EQ(DapBuilder::GraphicArcTo(500, 300, 250, 250, 0, 0), 0);
            ASSERT_EQ(DapBuilder::GraphicItemClose(0x07, 10,
                                                   std::vector<DapBuilder::ColourPair>{{120, 5}, {150, 5}}),
                      0);
            ASSERT_EQ(DapBuilder::GraphicItemOpen(), 0);
            ASSERT_EQ(DapBuilder::GraphicMoveTo(0, 600), 0);
            ASSERT_EQ(DapBuilder::GraphicCurveTo(300, 0, 700, 0, 1000, 600), 0);
            ASSERT_EQ(
                DapBuilder::GraphicItemClose(0x02, 15, std::vector<DapBuilder::ColourPair>{{0, 2}, {0, 3}}),
                0);
        },
        1000, 600);
    // At its own proportions the 1000 by 600 graphic becomes 960 by 576 in the 960 by 640
    // placement, so centring leaves 32 units at either side of the breadth.
    checkGolden("warm-centred", bytes, 0x11, 0);
    checkGolden("cool-filled", bytes, 0x55, 1);
}

} // namespace
