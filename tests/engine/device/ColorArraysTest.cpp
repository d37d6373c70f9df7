/*
 * Checks that colour sets loaded by number fill the right slots and can be traced back to a
 * number. The tests get their slots from load() and either compare single entries or pass them to
 * IdentifyColorset and load the answer again. An answer of 8 or more is a loading number plus 8;
 * smaller ones mean the custom set with its transform bits. The last test applies the transforms
 * directly and reads their bits back.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/catalogues/colorRegistry.h"
#include "engine/device/ColorArrays.h"

namespace {

using Slots = std::array<uint8_t, kColorSlots>;

Slots load(uint16_t number, int16_t classIndex, uint16_t* count = nullptr)
{
    Slots colours;
    // A filler that is not a cleared slot: the check that slot 4 is 0 after a four-colour load
    // would otherwise pass even if the loader left the rest alone.
    colours.fill(99);
    const uint16_t loaded = LoadNumberedColorset(colours.data(), number, classIndex);
    if (count)
        *count = loaded;
    return colours;
}

TEST(ColorArraysTest, NumberedSetsOfThePlainClass)
{
    struct Case
    {
        uint16_t number;
        uint8_t slot0, slot1, slot2, slot3;
    };
    // A number is the set index times 8 plus three transform bits. Bit 2 swaps slots 2 and 3, bit
    // 4 lightens them, and bit 1 changes slot 0, so 8 is set 1 with no transform.
    const Case cases[] = {
        {0, 0, 0, 1, 17}, {1, 3, 0, 1, 17},
        {2, 0, 0, 17, 1}, {4, 0, 0, LightenColorCode(1), LightenColorCode(17)},
        {8, 0, 0, 4, 17}, // set index 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        uint16_t count = 0;
        const Slots colours = load(c.number, 0, &count);
        EXPECT_EQ(count, 4);
        EXPECT_EQ(colours[0], c.slot0);
        EXPECT_EQ(colours[1], c.slot1);
        EXPECT_EQ(colours[2], c.slot2);
        EXPECT_EQ(colours[3], c.slot3);
        EXPECT_EQ(colours[4], 0);
    }
}

TEST(ColorArraysTest, FixedSlotCodesOfTheTransformClasses)
{
    uint16_t count = 0;
    const Slots shades = load(16, 41, &count);
    EXPECT_EQ(count, 17);
    EXPECT_EQ(shades[0], 1);
    EXPECT_EQ(shades[16], 17);
    for (int slot = 1; slot <= 15; ++slot)
        EXPECT_NE(shades[size_t(slot)], 0) << slot;

    const Slots two = load(16, 42);
    EXPECT_EQ(two[0], 1);
    for (int slot = 1; slot <= 15; ++slot)
        EXPECT_EQ(two[size_t(slot)], 0) << slot;
    EXPECT_EQ(two[16], load(16, 0)[2]); // the set's face colour
    // Reversing the two-colour transform swaps its two ends.
    const Slots reversed = load(16 + kColorsetReversed, 42);
    EXPECT_EQ(reversed[0], two[16]);
    EXPECT_EQ(reversed[16], two[0]);
}

TEST(ColorArraysTest, EveryNumberedSetIsIdentifiedAgain)
{
    for (int16_t classIndex = 0; classIndex <= 43; ++classIndex) {
        // From a multiple of 8 the step is 6, then 2: 8, 14, 16, 22 and so on to 302. Less 8, that
        // loads sets 0 to 36, each plain and with bits 6.
        for (int number = 8; number <= 296 + 7; number += number % 8 == 0 ? 6 : 2) { // bits 0 and 6
            const Slots colours = load(uint16_t(number - 8), classIndex);
            Slots custom{};
            int16_t customId = kNumberedColorsetId;
            const uint16_t identified =
                IdentifyColorset(colours.data(), classIndex, custom.data(), &customId);
            // Has to stop the test here, since a smaller answer would wrap around in the
            // subtraction below.
            ASSERT_GE(identified, 8) << "class " << classIndex << " number " << number;
            // Another number may give the same colours; loading it must.
            EXPECT_EQ(load(uint16_t(identified - 8), classIndex), colours)
                << "class " << classIndex << " number " << number;
        }
    }
}

TEST(ColorArraysTest, UnknownColoursBecomeTheCustomSet)
{
    Slots colours{};
    colours[2] = 200;
    colours[3] = 201;
    Slots custom{};
    int16_t customId = kNumberedColorsetId;
    EXPECT_EQ(IdentifyColorset(colours.data(), 0, custom.data(), &customId), 0);
    EXPECT_EQ(customId, 0);
    EXPECT_EQ(custom, colours);

    // The custom set with transform bits is recognised as such.
    Slots lightened = custom;
    LoadColorset(lightened.data(), 0, kColorsetLightened, custom.data(), customId);
    EXPECT_EQ(lightened[2], LightenColorCode(200));
    Slots customAgain = custom;
    // The lightened colours are recognised by comparison with the custom set, so customAgain goes
    // in holding the plain colours, and customId is still 0 from the first call.
    EXPECT_EQ(IdentifyColorset(lightened.data(), 0, customAgain.data(), &customId), kColorsetLightened);
}

TEST(ColorArraysTest, TransformsAndTheirBits)
{
    Slots source{};
    const uint8_t layers[] = {40, 41, 42, 43, 44, 45};
    for (int i = 0; i < 6; ++i)
        source[size_t(4 + i)] = layers[i]; // class 19 transforms slots 4..9

    Slots rotated = source;
    RotateDrawingColors(rotated.data(), 19);
    // Each colour moves up one slot and the last wraps round to the first.
    EXPECT_EQ(rotated[4], 45);
    EXPECT_EQ(rotated[5], 40);
    EXPECT_EQ(rotated[9], 44);

    struct Case
    {
        bool lighten, reverse;
        uint16_t bits;
    };
    for (const Case& c :
         {Case{false, false, 0}, Case{true, false, 4}, Case{true, true, 6}, Case{false, true, 2}}) {
        Slots target = source;
        if (c.lighten)
            LightenDrawingColors(target.data(), 19);
        if (c.reverse)
            ReverseDrawingColors(target.data(), 19);
        EXPECT_EQ(DecipherCustomBits(target.data(), source.data(), 19), c.bits);
    }
    Slots inverted = source;
    InvertDrawingColors(inverted.data(), 19);
    EXPECT_EQ(inverted[4], InvertColorCode(40));
    EXPECT_EQ(inverted[2], 0); // outside the transform slots
    EXPECT_EQ(ColorsetSurfaceCount(16), 14);
    // The loop above ends at class 43; one further there are no surfaces and nothing is loaded.
    EXPECT_EQ(ColorsetSurfaceCount(44), 0);
    EXPECT_EQ(LoadNumberedColorset(rotated.data(), 0, 44), 0);
}

} // namespace
