/*
 * Tests the object that turns an effect code into four choice lists, and its mutable form, which
 * turns a choice back into a code. List 0 selects the effect and lists 1 to 3 its variations.
 * Expected values come from calling the engine directly with the same arguments, except for the
 * two gradients, which are appended to the engine's effect list as entries 26 and 27 and are
 * recognised by the Ext half of the code.
 */
#include <gtest/gtest.h>

#include "engine/catalogues/mutableCustEffect.h"
#include "engine/effects/DaptypeEffects.h"
#include "foundation/ErrorLogCapture.h"

namespace {

TEST(custEffectTest, GradientCodesShowTheEffectListOnly)
{
    for (const EffectCode code : {custEffect::kLinearGradient, custEffect::kRadialGradient}) {
        SCOPED_TRACE(code.Ext);
        const custEffect effect(code, 0, 1);
        EXPECT_EQ(effect.list(0).listLength, 28);
        EXPECT_EQ(effect.effectHightlightIndex(), code.Ext == 0x1000 ? 26 : 27);
        EXPECT_EQ(effect.countOfEffectName(), 28); // the shipped catalogue's names
        for (int list = 1; list <= 3; ++list)
            EXPECT_EQ(effect.list(list).listLength, 0) << list;
        EXPECT_TRUE(effect.variation1NameList().isEmpty());
        EXPECT_TRUE(effect.variation2ListName().isNull());
        EXPECT_EQ(effect.countOfVariation3Name(), 0);
    }
}

TEST(custEffectTest, ListsFollowTheEngine)
{
    const custEffect layers({0x4054, 0}, 0, 1);
    CustomEffects::Lists engine{};
    ASSERT_EQ(DaptypeCannedEffectCustomData(&engine, 0x4054, 0x4054, 0, 1), 0);
    // Starts at 1 because list 0 differs from the engine's on purpose: it is longer by the
    // gradients.
    for (int list = 1; list <= 3; ++list) {
        EXPECT_EQ(layers.list(list).listCode, engine[size_t(list)].listCode);
        EXPECT_EQ(layers.list(list).highlightIndex, engine[size_t(list)].highlightIndex);
    }
    EXPECT_EQ(layers.list(0).listLength, 28); // 26 engine entries and the two gradients
    EXPECT_EQ(layers.variation1NameList().size(), engine[1].listLength);
    EXPECT_FALSE(layers.variation3ListName().isEmpty());

    // No lists for an item without effects; the effect list still has its 28 places.
    ErrorLogCapture log;
    // The value 3 in place of 0 is what leaves the item without lists. The length stays 28 while
    // the names are empty, so do not take the length as proof that names exist.
    const custEffect none({0x4054, 0}, 3, 1);
    EXPECT_EQ(none.list(0).listLength, 28);
    EXPECT_TRUE(none.effectNameList().isEmpty());
    EXPECT_EQ(log.take(), 1u);
}

TEST(custEffectTest, ChoicesYieldNewCodes)
{
    const struct
    {
        EffectCode from;
        int list;
        uint16_t entry;
        EffectCode expected; // {0, 0}: what the engine's edit gives
    } cases[] = {
        {{0x4054, 0}, 0, 26, {0, 0x1000}}, {{0x3021, 0}, 0, 27, {0, 0x1100}},
        {{0, 0x1100}, 0, 26, {0, 0x1000}}, {{0x4054, 0}, 0, 3, {}},
        {{0x4054, 0}, 1, 7, {}},           {{0x7001, 0}, 2, 5, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.Code << " list " << c.list << " entry " << c.entry);
        mutableCustEffect effect(c.from, 0, 1);
        // Read before the setter changes the object. Replacing one highlight gives the engine the
        // same selection that the setter should produce, for example entry 7 in list 1 with the
        // other three kept.
        std::array<int16_t, 4> highlights{};
        for (int i = 0; i < 4; ++i)
            highlights[size_t(i)] = effect.list(i).highlightIndex;
        highlights[size_t(c.list)] = int16_t(c.entry);
        EffectCode expected = c.expected;
        // {0, 0} marks rows whose result is computed here. No row expects it as a real result, so
        // the marker cannot be mistaken for one.
        if (expected == EffectCode{}) {
            ASSERT_EQ(
                DaptypeCannedEffectCustomEdit(&expected.Code, c.from.Code, c.from.Code, 0, 1, highlights), 0);
        }
        switch (c.list) {
        case 0:
            effect.setEffectHighlightIndex(c.entry);
            break;
        case 1:
            effect.setVariation1HighlightIndex(c.entry);
            break;
        default:
            effect.setVariation2HighlightIndex(c.entry);
            break;
        }
        EXPECT_EQ(effect.effectCode(), expected);
        // Gradient results skip this check; for engine effects the chosen entry must be the
        // highlighted one after the code has changed.
        if (expected.Ext == 0) {
            EXPECT_EQ(effect.list(c.list).highlightIndex, int16_t(c.entry));
        }
    }
}

TEST(custEffectTest, CopiesAreIndependent)
{
    mutableCustEffect editing({0x4054, 0}, 0, 1);
    editing.setVariation1HighlightIndex(7);
    // Both copies are taken after the variation is chosen and before the switch to the radial
    // gradient, so they must keep the earlier code.
    const custEffect snapshot = editing.copy();
    mutableCustEffect again = editing.mutableCopy();
    editing.setEffectHighlightIndex(27);
    EXPECT_EQ(editing.effectCode(), custEffect::kRadialGradient);
    EXPECT_NE(snapshot.effectCode(), custEffect::kRadialGradient);
    // The mutable copy starts from the copied code and repeats its choices.
    EXPECT_EQ(again.effectCode(), snapshot.effectCode());
    EXPECT_EQ(again.variation1HighlightIndex(), 7);
    again.setEffectUse(1);
    again.setPlacementType(2);
    EXPECT_EQ(again.effectUse(), 1);
    EXPECT_EQ(again.placementType(), 2);
}

} // namespace
