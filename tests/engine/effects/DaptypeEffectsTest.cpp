/*
 * Exercises the Daptype calls that put an effect code to use: finding its colour class, listing
 * the choices that can be offered for it, building a new code from such choices, giving its
 * modifier mask and setting default colours. Where a call returns 0 and delivers its answer
 * through a pointer, the test asserts the result before it reads the output. The colour test first
 * builds a small graphic in memory with DapBuilder and then passes the same slots and flag through
 * several calls.
 */
#include <gtest/gtest.h>

#include "engine/dap/DapBuilder.h"
#include "engine/effects/DaptypeEffects.h"
#include "engine/entry/TypeResult.h"

namespace {

TEST(DaptypeEffects, ClassOfGraphicsAndCodes)
{
    int16_t colourClass = 0;
    // With 3 as the third argument the class is -4 whatever stage bits the code has here; with 1
    // the code decides, and bits 01 in 0x54 add one to 21.
    ASSERT_EQ(DaptypeGetClass(&colourClass, 0x4054, 3, {}, 235), 0);
    EXPECT_EQ(colourClass, -4);
    ASSERT_EQ(DaptypeGetClass(&colourClass, 0x4054, 1, {}, 235), 0);
    EXPECT_EQ(colourClass, 21 + 1);

    ColourSlots colours{}, custom{};
    int16_t customId = 0;
    EXPECT_EQ(DaptypeIdentifyColorset(colours, -1, &custom, &customId), -1);

    EffectData data;
    // The refusal that CannedEffectData signals with false arrives here as a result code, and the
    // record again reads 4 stages.
    EXPECT_EQ(DaptypeCannedEffectData(&data, 0x8000, 0), TYPERESULT_INVALID_EFFECT);
    EXPECT_EQ(data.stages, 4);
}

TEST(DaptypeEffects, ListsOfferedByFamilyAndUse)
{
    CustomEffects::Lists lists;
    ASSERT_EQ(DaptypeCannedEffectCustomData(&lists, 0x2000, 0x2000, 0, 1), 0);
    EXPECT_EQ(lists[0].listCode, 0);
    EXPECT_EQ(lists[0].highlightIndex, 5); // the balloon entry of the effect list
    for (int i = 1; i < 4; ++i) {
        // A list that is not offered has both code -1 and length 0.
        EXPECT_EQ(lists[std::size_t(i)].listCode, -1);
        EXPECT_EQ(lists[std::size_t(i)].listLength, 0);
    }

    // The offered lists and highlights follow the first code, while initialIndex follows the
    // second. Highlight 3 in the last list matches the stage bits of 0x10C0, as 0xC0 >> 6 is 3.
    ASSERT_EQ(DaptypeCannedEffectCustomData(&lists, 0x10C0, 0x4054, 1, 1), 0);
    EXPECT_EQ(lists[1].listCode, -1);
    EXPECT_EQ(lists[2].listCode, 5);
    EXPECT_EQ(lists[3].listCode, 6);
    EXPECT_EQ(lists[3].highlightIndex, 3);
    EXPECT_EQ(lists[0].initialIndex, 8); // the layer entry, from the initial code

    // Perspective directions depend on the placement type.
    ASSERT_EQ(DaptypeCannedEffectCustomData(&lists, 0x6D19, 0, 0, 2), 0);
    EXPECT_EQ(lists[1].listCode, 14);
    EXPECT_EQ(lists[1].highlightIndex, 9);
    ASSERT_EQ(DaptypeCannedEffectCustomData(&lists, 0x6D15, 0, 0, 1), 0);
    EXPECT_EQ(lists[1].listCode, 13);
    // Use 3 still returns 0 although no effect list is offered, so the list code has to be checked
    // as well as the result.
    EXPECT_EQ(DaptypeCannedEffectCustomData(&lists, 0x6D15, 0, 3, 1), 0);
    EXPECT_EQ(lists[0].listCode, -1);
}

TEST(DaptypeEffects, ChoosingAnotherFamilyCarriesVariations)
{
    uint16_t code = 0;
    // Entry 3 of the effect list (strata) chosen for the layer code 0x4054: the stage bits stay.
    ASSERT_EQ(DaptypeCannedEffectCustomEdit(&code, 0x4054, 0x4054, 0, 1, {3, 4, 1, 1}), 0);
    // 0x54 & 0xC0 is 0x40, the part of 0x1070 that comes from the old code.
    EXPECT_EQ(code, 0x1070);
    // Within a family the chosen entries simply combine.
    ASSERT_EQ(DaptypeCannedEffectCustomEdit(&code, 0x4054, 0x4054, 0, 1, {8, 2, 3, 0}), 0);
    // Entry 8 gives 0x4000, 2 goes into the low nibble, 3 into bits 4 and 5 (0x30) and 0 into the
    // stage bits.
    EXPECT_EQ(code, 0x4032);

    struct Case
    {
        uint16_t newCode, oldCode, result;
    };
    // The stage bits move when the target is plain: 0x82 >> 6 is 2. For the floating shadow 0x93 &
    // 0xF0 leaves 0x90, which drops the direction 3.
    const Case cases[] = {
        {0x4000, 0x4055, 0x4055}, // same high byte
        {0x3000, 0x2003, 0x3000}, // from a balloon nothing carries
        {0x0000, 0x4082, 0x0002}, // plain takes the stage count
        {0x5000, 0x4082, 0x5082}, // layer to block
        {0x3100, 0x4093, 0x3190}, // layer to floating shadow: depth and stages, not the direction
    };
    for (const Case& c : cases)
        EXPECT_EQ(CustomEffects::MatchEffectVariations(c.newCode, c.oldCode), c.result)
            << std::hex << c.newCode << " " << c.oldCode;
}

TEST(DaptypeEffects, ModifiersByFamily)
{
    struct Case
    {
        uint16_t code;
        int16_t use;
        uint16_t mask;
    };
    // The pairs 0x3000 and 0x3100, 0x6000 and 0x6009, 0x7010 and 0x7020 each differ only in mask
    // bit 0x8000.
    const Case cases[] = {{0x0000, 0, 0x0201}, {0x4054, 1, 0x863C}, {0x3000, 2, 0x040C},
                          {0x3100, 2, 0x840C}, {0x6000, 3, 0x7FFE}, {0x6009, 3, 0xFFFE},
                          {0x7020, 0, 0x8201}, {0x7010, 0, 0x0201}, {0x2000, 1, 0x063C}};
    for (const Case& c : cases)
        EXPECT_EQ(DaptypeCannedEffectModifiers(c.code, c.use), c.mask) << std::hex << c.code;
}

TEST(DaptypeEffects, DefaultColoursOfGraphics)
{
    // Only GraphicOpen is given the block, so the builder calls after it rely on what it set up,
    // and the vector must keep its storage until GraphicClose returns the final size.
    std::vector<uint8_t> block(4096);
    const std::vector<std::string_view> names = {"Mono", "Colour"};
    ASSERT_EQ(DapBuilder::GraphicOpen(block, {}, names, 0, 0, 100, 100), 0);
    ASSERT_EQ(DapBuilder::GraphicItemOpen(), 0);
    const std::vector<int16_t> square = {0, 0, 100, 0, 100, 100};
    ASSERT_EQ(DapBuilder::GraphicPolygon(square, 0), 0);
    ASSERT_EQ(DapBuilder::GraphicItemClose(1, 0, std::vector<DapBuilder::ColourPair>{{5, 0}, {90, 0}}), 0);
    block.resize(DapBuilder::GraphicClose(100, 100));

    ColourSlots colours;
    colours.fill(7);
    // Starts at a value that neither call is expected to give, so both have to write the flag.
    uint16_t flag = 0xFFFF;
    ASSERT_EQ(DaptypeSetDefaultColor(&colours, &flag, 3, block, 1, "Leaf", 0), 0);
    EXPECT_EQ(flag, 1); // the first direct-colour set
    ASSERT_EQ(DaptypeSetDefaultColor(&colours, &flag, 3, block, 1, "Leaf", 1), 0);
    EXPECT_EQ(flag, 0x8000);

    int16_t polychrome = 0;
    flag = 0x8000;
    colours.fill(3);
    colours[4] = 90;
    ASSERT_EQ(DaptypeTestPolychrome(&polychrome, 1, &colours, &flag, {}, 1, 1), 0);
    EXPECT_EQ(polychrome, 2);
    EXPECT_LE(colours[4], 34); // replaced by its monochrome form
    // Runs on the slots and flag as the previous call left them, with slot 4 already replaced.
    ASSERT_EQ(DaptypeTestPolychrome(&polychrome, 3, &colours, &flag, block, 1, 0), 0);
    EXPECT_EQ(polychrome, 1);
    EXPECT_GT(DaptypeSizeColorset(21), 0);
}

} // namespace
