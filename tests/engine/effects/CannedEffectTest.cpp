/*
 * Checks how 16-bit effect codes are decoded into EffectData and mapped to colour-set classes. The
 * field tests share decode, which lets CannedEffectData fill a record for a code and a variant and
 * hands it back for comparison. The codes below 0x8000 in these tables decode, while those with
 * the top bit set are refused. Directions and depths are scaled integers, so many expected values
 * are written as products such as 3 * 8192.
 */
#include <gtest/gtest.h>

#include "engine/effects/CannedEffect.h"

namespace {

using namespace CannedEffect;

// A failed decode is reported with its code in hex but does not stop the test, so the caller's
// checks still run on the record as it was left.
EffectData decode(uint16_t code, int variant = kShapeVariant)
{
    EffectData data;
    EXPECT_TRUE(CannedEffectData(&data, code, variant)) << std::hex << code;
    return data;
}

TEST(CannedEffect, FamiliesAndStages)
{
    struct Case
    {
        uint16_t code;
        int variant;
        uint8_t family;
        uint16_t stages;
    };
    // In the strata, layer and block rows the stage count goes with bits 6 and 7: 0x4054 has 01
    // there and gives 2, 0x5080 has 10 and gives 6, 0x10C0 has 11 and gives 18.
    const Case cases[] = {
        {0x0000, 0, EffectData::kPlain, 1},          {0x0002, 0, EffectData::kPlain, 6},
        {0x0003, 0, EffectData::kPlain, 18},         {0x0009, 0, EffectData::kPlain, 18},
        {0x0003, 3, EffectData::kPlain, 1},          {0x10C0, 0, EffectData::kStrata, 18},
        {0x2000, 0, EffectData::kBalloon, 1},        {0x30FF, 0, EffectData::kAnchoredShadow, 18},
        {0x3100, 0, EffectData::kFloatingShadow, 1}, {0x3800, 0, EffectData::kFloatingShadow, 1},
        {0x4054, 0, EffectData::kLayer, 2},          {0x5080, 0, EffectData::kBlock, 6},
        {0x7FFF, 0, EffectData::kOutlines, 8},       {0x7003, 0, EffectData::kOutlines, 4},
    };
    for (const Case& c : cases) {
        const EffectData d = decode(c.code, c.variant);
        EXPECT_EQ(d.family, c.family) << std::hex << c.code;
        EXPECT_EQ(d.stages, c.stages) << std::hex << c.code;
    }
}

TEST(CannedEffect, InvalidCodesFail)
{
    for (uint16_t code : {0x8000, 0x9ABC, 0xFFFF}) {
        // A new record for each code, so the 4 below cannot be left over from the pass before.
        EffectData data;
        EXPECT_FALSE(CannedEffectData(&data, code, 0));
        EXPECT_EQ(data.stages, 4);
    }
}

TEST(CannedEffect, FamilyFields)
{
    const EffectData strata = decode(0x1335);
    EXPECT_EQ(strata.style, 1 | 2 | 4);
    EXPECT_EQ(strata.direction, 0x4000);
    EXPECT_EQ(decode(0x1035, 3).style, 2); // the whole-area style is for shapes only
    EXPECT_EQ(decode(0x1003).direction, 3 * 8192);

    const EffectData shadow = decode(0x3025);
    EXPECT_EQ(shadow.direction, 32 * 256);
    EXPECT_EQ(shadow.depth, 50 * 256);
    EXPECT_EQ(decode(0x300F).direction, 112 * 256);

    const EffectData layer = decode(0x4031);
    EXPECT_EQ(layer.depth, 240 * 64);
    // 8192 - 0x6000 is -16384, which the cast wraps to 0xC000, the form the field holds.
    EXPECT_EQ(layer.direction, uint16_t(8192 - 0x6000));

    const EffectData pivot = decode(0x6D19);
    EXPECT_EQ(pivot.family, EffectData::kPerspective);
    EXPECT_EQ(pivot.style, 0x10 | 3);
    EXPECT_EQ(pivot.vanishingX, 128 * 256);
    EXPECT_EQ(pivot.vanishingY, 128 * 256);
    EXPECT_EQ(pivot.depth, 0);
    EXPECT_EQ(decode(0x6D19, 2).depth, 0x400);
    EXPECT_EQ(pivot.finish, 144 * 256);

    const EffectData corner = decode(0x6322); // rotation -6, two stages: halved
    EXPECT_EQ(corner.depth, 0x1000);
    EXPECT_EQ(corner.vanishingX, 255 * 256);
    // -3 * 256 is held as 0xFD00; the cast to int16_t brings the sign back.
    EXPECT_EQ(int16_t(corner.direction), -3 * 256);
    EXPECT_EQ(int16_t(decode(0x63C2).direction), -6 * 256); // 18 stages: whole

    EXPECT_EQ(decode(0x7030).style, 2);
    EXPECT_EQ(decode(0x7030, 3).style, 0);
}

TEST(CannedEffect, ColourSetClasses)
{
    struct Case
    {
        uint16_t code;
        int16_t colourClass;
    };
    // Stage bits shift the class within a family: 0x4080 has 10 in bits 6 and 7 and gets 23, which
    // is 21 + 2.
    const Case cases[] = {{0x0003, 3},        {0x10C0, 15},      {0x2000, 16}, {0x3040, 18},
                          {0x4080, 23},       {0x50C0, 28},      {0x6000, 29}, {0x6400, 21},
                          {0x68C0, 36},       {0x6C40, 38},      {0x7005, 9},  {0x0400, kNoClass},
                          {0x3400, kNoClass}, {0x8000, kNoClass}};
    for (const Case& c : cases)
        EXPECT_EQ(CannedEffectClass(c.code), c.colourClass) << std::hex << c.code;
}

} // namespace
