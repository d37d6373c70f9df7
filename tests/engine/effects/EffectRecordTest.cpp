/*
 * Pins down the byte layout of the archived effect and colour-bank records and the conversion
 * between gradient extensions and styles. Each archive test fills a record, checks its size and
 * chosen offsets, then unarchives the bytes and compares the whole record. Offsets and sizes are
 * written as plain numbers, so a moved or resized field fails here even if archiving and
 * unarchiving still agree with each other.
 */
#include <gtest/gtest.h>

#include "engine/effects/EffectCode.h"
#include "engine/effects/SColorsBank.h"
#include "engine/effects/SEffect.h"
#include "foundation/ErrorLogCapture.h"

namespace {

// The low byte comes first. Both bytes go through uint8_t because a plain char may be signed, and
// a byte such as 0x84 would then spread its sign over the upper bits.
uint16_t wordAt(const QByteArray& bytes, int offset)
{
    return uint16_t(uint8_t(bytes[offset]) | uint8_t(bytes[offset + 1]) << 8);
}

TEST(EffectRecords, EffectArchivesFieldByFieldLittleEndian)
{
    SEffect effect;
    effect.shapeId = 17;
    effect.modifiers = 0x8404;
    effect.currentSurface = 0x7FFF;
    effect.effectData.effectId = 0x6D66;
    effect.effectData.effectType = -2;
    effect.effectData.isDefaultColor = 1;
    // The 23 slots get 100 to 122 and fill bytes 11 to 33, right up to the gradient style at 34.
    for (int i = 0; i < SEffectData::kSurfaceCount; ++i)
        effect.effectData.colors[std::size_t(i)] = uint8_t(100 + i);
    SGradientData& g = effect.effectData.gradientData;
    g.style = 2;
    g.color1 = {0x1234, 0x5678, 0x9ABC};
    g.color2 = {1, 2, 3};
    g.outlineColor = {0xFFFF, 0, 0x8000};
    g.outlineWidth = 7;
    g.angle = -45;
    g.centerX = 25;
    g.centerY = 75;

    const QByteArray bytes = effect.Archive();
    ASSERT_EQ(bytes.size(), 62);
    struct Field
    {
        int offset;
        uint16_t value;
    };
    // Each colour takes three words, so color1 starts at 36, color2 at 42 and outlineColor at 48.
    // Negative values appear in two's complement: -2 is 0xFFFE.
    for (const Field& f :
         {Field{2, 0x8404}, Field{4, 0x7FFF}, Field{6, 0x6D66}, Field{8, 0xFFFE}, Field{34, 2},
          Field{36, 0x1234}, Field{40, 0x9ABC}, Field{42, 1}, Field{48, 0xFFFF}, Field{52, 0x8000},
          Field{54, 7}, Field{56, uint16_t(-45)}, Field{58, 25}, Field{60, 75}})
        EXPECT_EQ(wordAt(bytes, f.offset), f.value) << "offset " << f.offset;
    EXPECT_EQ(uint8_t(bytes[0]), 17);
    EXPECT_EQ(uint8_t(bytes[10]), 1);
    EXPECT_EQ(uint8_t(bytes[11]), 100);
    EXPECT_EQ(uint8_t(bytes[33]), 122);
    EXPECT_EQ(SEffect::Unarchive(bytes), effect);
}

TEST(EffectRecords, ColoursBankArchivesAndRoundTrips)
{
    SColorsBank bank;
    // First and last slots of both arrays are set, which fixes their borders: client fills bytes 0
    // to 22 and bank 23 to 45.
    bank.client[0] = 3;
    bank.client[22] = 4;
    bank.bank[0] = 5;
    bank.bank[22] = 6;
    bank.setId = 0x0118;
    bank.flag = SColorsBank::kLighten | SColorsBank::kMonochrome;
    const QByteArray bytes = bank.Archive();
    ASSERT_EQ(bytes.size(), 50);
    EXPECT_EQ(uint8_t(bytes[22]), 4);
    EXPECT_EQ(uint8_t(bytes[23]), 5);
    EXPECT_EQ(uint8_t(bytes[45]), 6);
    EXPECT_EQ(wordAt(bytes, 46), 0x0118);
    EXPECT_EQ(wordAt(bytes, 48), 0x000C);
    EXPECT_EQ(SColorsBank::Unarchive(bytes), bank);
}

TEST(EffectRecords, WrongLengthsGiveZerosAndAreReported)
{
    ErrorLogCapture log;
    // One byte short of the 62 needed, and the bank below gets one more than its 50. The 0x7F
    // filler would show up as non-zero if any of it were copied.
    const SEffect effect = SEffect::Unarchive(QByteArray(61, '\x7F'));
    EXPECT_EQ(effect.effectData.effectId, 0);
    EXPECT_EQ(effect.currentSurface, 0);
    EXPECT_EQ(effect.effectData.colors[0], 0);
    const SColorsBank bank = SColorsBank::Unarchive(QByteArray(51, '\x7F'));
    EXPECT_EQ(bank, SColorsBank{});
    EXPECT_EQ(log.count(), 2u);
}

TEST(EffectRecords, GradientExtensionConvertsBothWays)
{
    struct Case
    {
        uint16_t ext;
        int16_t style;
    };
    for (const Case& c : {Case{0x1000, 1}, Case{0x1100, 2}, Case{0x2000, 4}}) {
        EXPECT_EQ(EffectCode::GradientStyleFromExt(c.ext), c.style);
        EXPECT_EQ(EffectCode::ExtFromGradientStyle(c.style), c.ext);
    }
    // 0 is the answer for values without a counterpart in either direction, and style 0 itself
    // converts to 0.
    EXPECT_EQ(EffectCode::GradientStyleFromExt(0x1200), 0);
    EXPECT_EQ(EffectCode::ExtFromGradientStyle(3), 0);
    EXPECT_EQ(EffectCode::ExtFromGradientStyle(0), 0);
}

} // namespace
