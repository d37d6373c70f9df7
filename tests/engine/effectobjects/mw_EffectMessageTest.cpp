/*
 * Tests the text effect object through its modifier word and its surface colours. Each test builds
 * an effect with message(), changes it through a named style, a colour or a key, and reads back
 * the modifier bits, the colours or the signalled property names. Bold touches both sides, since
 * it sets two modifier bits and recolours the outline surface.
 */
#include <gtest/gtest.h>

#include "EffectObjectFixtures.h"
#include "engine/catalogues/colorRegistryNSColorExt.h"
#include "engine/effectobjects/mw_EffectMessage.h"

namespace {

using colorRegistryNSColorExt::colorFromDapColor;
using effecttest::effectInColorset;

constexpr uint16_t kShadow = 0x3021;

std::unique_ptr<mw_EffectMessage> message(uint16_t modifiers)
{
    SEffect effect = effectInColorset(kShadow, 48);
    // Only the type changes here. The colours were loaded under type 1 and remain those of set 48.
    effect.effectData.effectType = 0;
    effect.modifiers = modifiers;
    return mw_EffectMessage::withSEffect(effect);
}

TEST(mw_EffectMessageTest, BoldIsTheThickOutlineInTheTextColour)
{
    const auto effect = message(0x0004);
    // With equal text and outline colours the later check on surface 3 would pass even if
    // setBold() recoloured nothing.
    ASSERT_NE(effect->colorAtSurface(2), effect->colorAtSurface(3));
    EXPECT_FALSE(effect->bold());
    const QColor outline = effect->colorAtSurface(3);
    effect->setBold(true);
    EXPECT_TRUE(effect->bold());
    EXPECT_EQ(effect->modifiers() & 0x000C, 0x000C);
    EXPECT_EQ(effect->colorAtSurface(3), effect->textColor());
    // Off again, the outline takes back its colour from the set.
    effect->setBold(false);
    EXPECT_FALSE(effect->bold());
    // Turning bold off clears both bits, so the 0x0004 the effect began with is gone too.
    EXPECT_EQ(effect->modifiers() & 0x000C, 0);
    EXPECT_EQ(effect->colorAtSurface(3), outline);
    EXPECT_EQ(effect->colorsetId(), 48);
}

TEST(mw_EffectMessageTest, PlainClearsTheStylesOnly)
{
    const struct
    {
        uint16_t modifiers;
        bool plain;
        uint16_t afterPlain;
    } cases[] = {
        {0x0030 | 0x000C | 0x0201, false, 0x0201}, // italic, tilted, bold; the flips stay
        {0x0800, true, 0x0800},                    // word wrap is no style
        {0x4000 | 0x3002, true, 0x7002},           // vertical text and the spacings neither
        {0x0400, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.modifiers);
        const auto effect = message(c.modifiers);
        EXPECT_EQ(effect->plain(), c.plain);
        // Plain can only be switched on: passing false leaves the modifier word as it was.
        effect->setPlain(false);
        EXPECT_EQ(effect->modifiers(), c.modifiers);
        effect->setPlain(true);
        EXPECT_TRUE(effect->plain());
        EXPECT_EQ(effect->modifiers(), c.afterPlain);
    }
}

TEST(mw_EffectMessageTest, StylesAndColoursByName)
{
    const auto effect = message(0);
    const struct
    {
        const char* key;
        uint16_t bit;
    } styles[] = {
        {"extraLetterQuarterSpacing", 0x0002},
        {"italic", 0x0010},
        {"tilted", 0x0020},
        {"wacky", 0x0040},
        {"rolling", 0x0080},
        {"staggered", 0x0100},
        {"cutout", 0x0400},
        {"wordWrap", 0x0800},
        {"extraLetterHalfSpacing", 0x1000},
        {"extraLineHalfSpacing", 0x2000},
        {"verticalText", 0x4000},
    };
    effecttest::SignalRecorder recorder(effect.get());
    for (const auto& s : styles) {
        SCOPED_TRACE(s.key);
        effect->setValueForKey(s.key, true);
        // The word is 0 before each key is set, so it must equal exactly the one bit of that
        // style.
        EXPECT_EQ(effect->modifiers(), s.bit);
        EXPECT_TRUE(effect->valueForKey(s.key).toBool());
        // take() also empties the log, so the names checked after setModifiers(0) come from that
        // call alone.
        EXPECT_TRUE(recorder.take().contains("modifiers"));
        effect->setModifiers(0);
        const QStringList signalled = recorder.take();
        EXPECT_TRUE(signalled.contains(s.key));
        EXPECT_TRUE(signalled.contains("plain"));
    }
    effect->setTextColor(colorFromDapColor(22));
    EXPECT_EQ(effect->colors()[2], 22);
    EXPECT_TRUE(recorder.take().contains("effectDataStructValue"));
    effect->setBackgroundColor(colorFromDapColor(24));
    EXPECT_EQ(effect->backgroundColor(), colorFromDapColor(24));
    effect->setColors(effectInColorset(kShadow, 64).effectData.colors);
    const QStringList signalled = recorder.take();
    EXPECT_TRUE(signalled.contains("textColor") && signalled.contains("backgroundColor"));
}

} // namespace
