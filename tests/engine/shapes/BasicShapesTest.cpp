/*
 * Checks how basic shapes are drawn, updated and measured, by looking at recorded paints instead
 * of pixels. The tests fill a DapBasicShape, call an engine entry point and compare the recorded
 * paints, the progress field or the bounds with what they expect. The fixture opens the shared
 * draw device on its recording context before each test and closes it afterwards, so the tests
 * draw without setting up a device themselves.
 */
#include <gtest/gtest.h>

#include <array>

#include "../dap/DapFixtures.h"
#include "engine/device/DrawColors.h"
#include "engine/device/GRecordingContext.h"
#include "engine/entry/SDapLib.h"
#include "engine/outline/Outline.h"
#include "engine/shapes/BasicShapes.h"

namespace {

class BasicShapesTest : public ::testing::Test
{
protected:
    void SetUp() override { SDapLib::InitContextDrawDevice(&context); }
    void TearDown() override { SDapLib::CloseDrawDevice(); }

    DapBasicShape Shape(uint16_t length = 400, uint16_t breadth = 200)
    {
        DapBasicShape s;
        s.placement.length = length;
        s.placement.breadth = breadth;
        s.placement.pivot = {1000, 1000};
        s.recipe.stages = 1;
        // Points at the fixture's array, so a test can still change a colour after this call, and
        // the array must outlive the shape.
        s.colours = colours.data();
        return s;
    }
    static QRgb Palette(uint8_t code)
    {
        const RGBColor c = GetDrawLibColor(code);
        return qRgb(c.red >> 8, c.green >> 8, c.blue >> 8);
    }

    // Index 2 holds the code expected as the fill and index 3 the one expected as the stroke;
    // entries not listed are zero.
    std::array<uint32_t, 23> colours{0, 0, 3, 5};
    GRecordingContext context;
};

// A triangle in a 200 x 100 box.
std::vector<uint8_t> Triangle()
{
    return dapfixtures::Build(
        {"Colour"},
        [] {
            dapfixtures::AddPolygon({0, 100, 100, 0, 200, 100}, 0x05, 0, {{9, 0}});
        },
        200, 100);
}

TEST_F(BasicShapesTest, PlainRectangleIsPaintedAsTheBackground)
{
    DapBasicShape s = Shape();
    s.outlineWidth = 300;
    colours[3] = 0;
    ASSERT_EQ(DaptypeDrawBasicShape(&s), 0);
    EXPECT_EQ(s.progress, 0);
    const auto paints = context.paints();
    ASSERT_EQ(paints.size(), 1u); // the blank character draws nothing
    EXPECT_EQ(paints[0].fill.rgb(), Palette(3));
    const QRectF r = paints[0].path.boundingRect();
    EXPECT_NEAR(r.width(), 400, 2);
    EXPECT_NEAR(r.height(), 200, 2);
    EXPECT_NEAR(r.center().x(), 1000, 2);
}

TEST_F(BasicShapesTest, OutlinedRectangleIsACharacterFillingThePlacement)
{
    DapBasicShape s = Shape();
    s.outlineWidth = 200;
    s.style = 0x0010; // italic keeps it off the background road
    ASSERT_EQ(DaptypeDrawBasicShape(&s), 0);
    const auto paints = context.paints();
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0].fill.rgb(), Palette(3));
    EXPECT_EQ(paints[0].stroke.rgb(), Palette(5));
    // The drawn path need not match the 400 x 200 placement exactly, so its size is held to loose
    // limits.
    const QRectF r = paints[0].path.boundingRect();
    EXPECT_GT(r.width(), 300);
    EXPECT_LT(r.width(), 420);
    EXPECT_GT(r.height(), 120);
}

TEST_F(BasicShapesTest, GraphicShapesKeepTheirAspect)
{
    const std::vector<uint8_t> triangle = Triangle();
    BasicShapeFoundry foundry(triangle, 200, 100, false);
    FoundryGlobalMetrics global;
    ASSERT_EQ(foundry.Forge(Foundry::kGlobalMetrics, &global, 0, 0, 0xFFFF, 0xFFFF), 0);
    EXPECT_EQ(global.descentLine, 32764);
    FoundryCharMetrics metrics;
    ASSERT_EQ(foundry.Forge(Foundry::kCharMetrics, &metrics, 0, 0, 0xFFFF, 0xFFFF), 0);
    // The longer side of the 200 x 100 box takes nearly the whole em and the other keeps the
    // ratio: 65528 / 200 * 100 = 32764.
    EXPECT_EQ(metrics.width, 65528);
    EXPECT_EQ(metrics.largestY, 32764);
    static Outline outline;
    ASSERT_EQ(foundry.Forge(Foundry::kOutline, &outline, 0, 0, 0xFFFF, 0xFFFF), 0);
    ASSERT_EQ(outline.count, 3);
    for (uint16_t k = 0; k < outline.count; ++k)
        EXPECT_LE(outline.y[k], 32768);

    // Drawn into a square placement, the 2:1 triangle stays twice as wide as it is high.
    DapBasicShape s = Shape(400, 400);
    s.graphicData = triangle;
    s.alignment = 0x11;
    ASSERT_EQ(DaptypeDrawBasicShape(&s), 0);
    const auto paints = context.paints();
    ASSERT_EQ(paints.size(), 1u);
    const QRectF r = paints[0].path.boundingRect();
    EXPECT_NEAR(r.width() / r.height(), 2.0, 0.1);
    EXPECT_NEAR(r.center().x(), 1000, 4);
    EXPECT_NEAR(r.center().y(), 1000, 4);
}

TEST_F(BasicShapesTest, UpdateAndBounds)
{
    // Equal bytes in two separate buffers: the expected -2 means that graphics are told apart by
    // their buffer and not by their content.
    const std::vector<uint8_t> a = Triangle(), b = Triangle();
    DapBasicShape before = Shape(), after = Shape();
    before.progress = 0;
    before.graphicData = a;
    after.graphicData = b;
    ASSERT_EQ(DaptypeUpdateBasicShape(&before, &after), 0);
    EXPECT_EQ(before.progress, -2);

    // With one shared buffer, the only difference left is colour 2, changed from 3 to 8, and the
    // expected progress is 1. Progress is reset first because the earlier update wrote to it.
    after.graphicData = a;
    before.progress = 0;
    std::array<uint32_t, 23> recoloured = colours;
    recoloured[2] = 8;
    after.colours = recoloured.data();
    ASSERT_EQ(DaptypeUpdateBasicShape(&before, &after), 0);
    EXPECT_EQ(before.progress, 1);

    Rect bounds;
    ASSERT_EQ(DaptypeBoundBasicShape(&bounds, &before), 0);
    // The placement is centred on the pivot: 1000 - 400 / 2 = 800, 1000 + 400 / 2 = 1200 and 1000
    // - 200 / 2 = 900.
    EXPECT_EQ(bounds.left, 800);
    EXPECT_EQ(bounds.right, 1200);
    EXPECT_EQ(bounds.top, 900);
}

} // namespace
