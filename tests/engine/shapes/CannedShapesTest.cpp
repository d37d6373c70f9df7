#include <gtest/gtest.h>

#include "engine/outline/VectorShape.h"
#include "engine/shapes/BasicShapes.h"
#include "engine/shapes/CannedShapes.h"

namespace {

using namespace CannedShapes;

TEST(CannedShapes, ComplementsPairUpAndMirror)
{
    for (uint16_t n = 0; n < kCount; ++n)
        EXPECT_EQ(ComplementCannedShape(ComplementCannedShape(n)), n) << n;
    // The slanted and swinging pairs are left-right mirrors: one's table is the other's read backwards.
    for (uint16_t n : {1, 3, 5, 7, 8, 11, 13, 23, 29}) {
        const uint16_t c = ComplementCannedShape(n);
        Envelope a, b;
        BuildShapeTable(Shape(n), &a);
        BuildShapeTable(Shape(c), &b);
        const std::size_t last = Envelope::kSamples - 1;
        for (std::size_t i = 0; i <= last; i += 32) {
            EXPECT_NEAR(a.top[i], b.top[last - i], 400) << n << " column " << i;
            EXPECT_NEAR(a.height[i], b.height[last - i], 400) << n << " column " << i;
        }
    }
    EXPECT_EQ(ComplementCannedShape(7), 9);
    EXPECT_EQ(ComplementCannedShape(40), 40);
}

TEST(CannedShapes, EveryShapeIsRecognisedAndReadsClamp)
{
    for (uint8_t n = 0; n < kCount; ++n)
        EXPECT_EQ(CannedShapeCode(Shape(n)), n);
    // Values an edge kind does not use do not matter.
    ShapeData noisy = Shape(1);
    noisy.top.control1X = 77;
    noisy.bottom.control2Y = 5;
    EXPECT_EQ(CannedShapeCode(noisy), 1);
    ShapeData odd = Shape(1);
    odd.top.endHeight = 1234;
    EXPECT_EQ(CannedShapeCode(odd), kNone);

    ShapeData copy;
    ASSERT_EQ(DaptypeCannedShapeData(&copy, 40), 0);
    EXPECT_EQ(copy, Shape(32));
}

TEST(CannedShapes, Alignments)
{
    struct Case
    {
        uint8_t in, out;
    } complements[] = {{0x20, 0x02}, {0x11, 0x11}, {0x00, 0x22}, {0x54, 0x54}, {0x02, 0x20}};
    for (const Case& c : complements)
        EXPECT_EQ(ComplementAlignment(c.in), c.out) << int(c.in);

    struct Default
    {
        uint8_t placementType;
        uint16_t effectCode;
        int16_t effectClass;
        uint16_t shape;
        uint8_t alignment;
    } defaults[] = {
        {Placement::kClockwiseArc, 0, 0, 1, 0x54},   {Placement::kRectangle, 0, 0, 255, 0x54},
        {Placement::kRectangle, 0, 0, 0, 17},        {Placement::kRectangle, 0, 0, 5, 49},
        {Placement::kRectangle, 0, 3, 5, 0x51},      // a class turns justify into stretch
        {Placement::kRectangle, 0x6001, 0, 0, 0x12}, // perspective: both nibbles from its table
        {Placement::kRectangle, 0x6000, 0, 1, 0x02}, // perspective: vertical from its table
        {Placement::kRectangle, 0x3104, 0, 0, 0x12}, // floating shadow stands on the bottom
    };
    for (const Default& d : defaults) {
        uint8_t a = 0;
        ASSERT_EQ(DaptypeCannedDefaultAlignment(&a, d.placementType, d.effectCode, d.effectClass, d.shape),
                  0);
        EXPECT_EQ(a, d.alignment) << d.effectCode << " shape " << d.shape;
    }
}

TEST(CannedShapes, FindComplementsMirrorsWhatItIsGiven)
{
    Placement placement;
    placement.length = 800;
    placement.breadth = 160;
    placement.pivot = {1000, 1000};
    uint16_t shape = 7;
    uint8_t alignment = 0x20;
    ASSERT_EQ(DaptypeFindComplements(&placement, &shape, &alignment), 0);
    // A level rectangle moves down by one and an eighth breadths.
    EXPECT_EQ(placement.pivot.x, 1000);
    EXPECT_EQ(placement.pivot.y, 1180);
    EXPECT_EQ(shape, 9);
    EXPECT_EQ(alignment, 0x02);

    // Arguments not given are left alone.
    uint8_t centred = 0x11;
    EXPECT_EQ(DaptypeFindComplements(nullptr, nullptr, &centred), 0);
    EXPECT_EQ(centred, 0x11);
}

} // namespace
