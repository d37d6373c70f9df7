/*
 * Pins the stored byte layout of a placement and the way its type bits choose a shape. Serialising
 * must give an exact byte sequence, and reading it back must restore an equal placement.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "engine/core/Placement.h"

TEST(Placement, StoredFormIsLittleEndianFieldByField)
{
    Placement placement;
    placement.length = 0x1234;
    placement.breadth = 0x5678;
    placement.pivot = APoint{-2, 0x0102};
    placement.baselineAngle = 0x4000;
    placement.angleRange = 0x0A0B;
    placement.xStretch = -4096;
    placement.type = Placement::kClockwiseArc;
    placement.lengthFraction = 7;

    std::array<uint8_t, Placement::kStoredSize> bytes{};
    placement.Serialise(bytes);
    // Each 16-bit field has its low byte first: the pivot's x of -2 is 0xFFFE and becomes FE FF,
    // and the stretch of -4096 is 0xF000 and becomes 00 F0.
    const std::array<uint8_t, Placement::kStoredSize> expected = {
        0x34, 0x12, 0x78, 0x56, 0xFE, 0xFF, 0x02, 0x01, 0x00, 0x40, 0x0B, 0x0A, 0x00, 0xF0, 0x02, 0x07};
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(Placement::Deserialise(bytes), placement);
}

TEST(Placement, TypeBitsDecideTheShape)
{
    struct Case
    {
        uint8_t type;
        bool arc;
        bool counterclockwise;
    };
    // A type of 0 counts as a rectangle, and the rectangle bit outweighs a counterclockwise bit
    // set beside it.
    const Case cases[] = {{Placement::kRectangle, false, false},
                          {Placement::kClockwiseArc, true, false},
                          {Placement::kCounterclockwiseArc, true, true},
                          {0, false, false},
                          {Placement::kRectangle | Placement::kCounterclockwiseArc, false, false}};
    for (const Case& c : cases) {
        Placement placement;
        placement.type = c.type;
        EXPECT_EQ(placement.IsArc(), c.arc) << int(c.type);
        EXPECT_EQ(placement.IsRectangle(), !c.arc) << int(c.type);
        EXPECT_EQ(placement.IsCounterclockwise(), c.counterclockwise) << int(c.type);
    }
}
