/*
 * Checks that edits made on an effect object reach the site it was built from. SSiteEffectRecord
 * wraps a site, an effect is created from it with withSSite, setters change only the effect, and
 * an apply method then writes the change through the record. The tests reuse one effect and one
 * site across their steps, so later expectations build on earlier ones. A further test compares
 * the effect layer's defaults with the model's, through a service installed for its duration.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <functional>

#include "engine/device/ColorArrays.h"
#include "engine/device/DrawColors.h"
#include "engine/effectobjects/EffectSiteServices.h"
#include "engine/effectobjects/mw_EffectMessage.h"
#include "engine/effectobjects/p_EffectGraphicVector.h"
#include "engine/effects/DaptypeEffects.h"
#include "model/SSiteEffectRecord.h"
#include "model/SSiteGraphic.h"

namespace {

// The site is returned by value and must outlive any SSiteEffectRecord built on it, so the tests
// keep it in a local declared before the record.
SSiteGraphic NewSite(uint16_t kind)
{
    return SSiteGraphic(kind, 0, APoint{700, 600}, 400, 200, 0, nullptr);
}

// Works out the expected colours straight from the engine: the effect code and kind give a colour
// class, and the class and set number give the colours. Going through the class matters because
// the same set number is loaded per class, so set 72 has to be looked up afresh for each effect
// code.
SSite::ColorArray SetColours(uint16_t code, int16_t kind, uint16_t set)
{
    int16_t colourClass = -1;
    DaptypeGetClass(&colourClass, code, kind, {}, 0);
    SSite::ColorArray colours{};
    DaptypeLoadColorset(&colours, colourClass, set, nullptr, kNumberedColorsetId);
    return colours;
}

// A change on the effect object, the write into the site, and what the site record must then hold.
struct WriteThrough
{
    const char* what;
    std::function<void(mw_EffectStipplex&)> change;
    // A pointer to member, because the effect has separate apply methods for effect data, shape,
    // modifiers and current surface. Each row names the narrowest one that should carry its
    // change.
    void (mw_EffectStipplex::*apply)(EffectSiteRecord*) const;
    std::function<bool(const SiteStruct&)> holds;
};

TEST(SSiteEffectRecord, BasicShapeChangesReachTheSiteRecord)
{
    constexpr uint16_t kLayers = 0x4054;
    constexpr uint16_t kBlock = 0x5056;
    // The rows run in order on the same effect and site, so they cannot be shuffled freely. The
    // set 72 chosen in the second row is still expected after the reversal is undone and the
    // effect code changes in the fourth.
    const WriteThrough cases[] = {
        {"effect code",
         [](mw_EffectStipplex& e) {
             e.setEffectCode({kLayers, 0});
         },
         &mw_EffectStipplex::applyEffectDataToSSite,
         [](const SiteStruct& s) { return s.effectId == kLayers; }},
        {"colour set", [](mw_EffectStipplex& e) { e.setColorsetId(72); },
         &mw_EffectStipplex::applyEffectDataToSSite,
         [&](const SiteStruct& s) {
             return s.colors == SetColours(kLayers, 1, 72) &&
                    s.monoColors[2] == MonoviewDapcolor(s.colors[2]);
         }},
        {"reversed", [](mw_EffectStipplex& e) { e.setReverseColors(true); },
         &mw_EffectStipplex::applyEffectDataToSSite,
         [&](const SiteStruct& s) {
             // The expectation starts from the unreversed set and reverses it by class, since the
             // class decides how the surfaces are rearranged.
             SSite::ColorArray reversed = SetColours(kLayers, 1, 72);
             int16_t colourClass = -1;
             DaptypeGetClass(&colourClass, kLayers, 1, {}, 0);
             ReverseDrawingColors(reversed.data(), colourClass);
             return s.colors == reversed;
         }},
        {"new family keeps the set",
         [](mw_EffectStipplex& e) {
             e.setReverseColors(false);
             e.setEffectCode({kBlock, 0});
         },
         &mw_EffectStipplex::applyEffectDataToSSite,
         [&](const SiteStruct& s) { return s.effectId == kBlock && s.colors == SetColours(kBlock, 1, 72); }},
        {"own colours", [](mw_EffectStipplex& e) { e.setDefaultColor(false); },
         &mw_EffectStipplex::applyEffectDataToSSite,
         [](const SiteStruct& s) { return (s.internalStatus & SSite::kDefaultColors) == 0; }},
        {"radial gradient",
         [](mw_EffectStipplex& e) {
             e.setEffectCode({0, 0x1100});
             e.setGradientStart(Qt::red);
             e.setGradientRadialCenter({25, 75});
         },
         &mw_EffectStipplex::applyEffectDataToSSite,
         [](const SiteStruct& s) {
             // The gradient comes with effect code 0, and the modifier part 0x1100 ends up as
             // style 2. Qt's 8-bit red of 255 widens to 65535 in the 16-bit record.
             return s.effectId == 0 && s.gradientData.style == 2 &&
                    s.gradientData.color1 == RGBColor{65535, 0, 0} && s.gradientData.centerX == 25 &&
                    s.gradientData.centerY == 75;
         }},
        {"shape", [](mw_EffectStipplex& e) { e.setShapeId(17); }, &mw_EffectStipplex::applyShapeToSSite,
         [](const SiteStruct& s) { return s.shapeId == 17; }},
        {"horizontal flip", [](mw_EffectStipplex& e) { e.setHorzFlipped(true); },
         &mw_EffectStipplex::applyModifiersToSSite,
         [](const SiteStruct& s) { return s.modifiers == 0x0201; }},
        // The site's vertical flip is cleared with the effect's.
        {"vertical flip cleared", [](mw_EffectStipplex& e) { e.setVertFlipped(false); },
         &mw_EffectStipplex::applyModifiersToSSite,
         [](const SiteStruct& s) { return s.modifiers == 0x0200; }},
        {"current surface", [](mw_EffectStipplex& e) { e.setCurrentSurface(3); },
         &mw_EffectStipplex::applyCurrentSurfaceToSSite,
         [](const SiteStruct& s) { return s.currentSurface == 3; }},
    };

    SSiteGraphic site = NewSite(SSite::kBasicShapeKind);
    // This is the vertical flip bit. It explains the 0x0201 expected once the horizontal flip adds
    // 0x0200, and the 0x0200 left after the vertical flip is cleared.
    site.GetSiteStruct().modifiers = 0x0001;
    SSiteEffectRecord record(site);
    const auto effect = mw_EffectStipplex::withSSite(&record);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->effect(), site.GetEffect());
    for (const WriteThrough& c : cases) {
        SCOPED_TRACE(c.what);
        // Copied before the change, so the comparison below is against the state left by the
        // previous row and not the original site.
        const SiteStruct before = site.GetSiteStruct();
        c.change(*effect);
        // Nothing reaches the site until the site object applies the change.
        EXPECT_EQ(std::memcmp(&before, &site.GetSiteStruct(), sizeof(SiteStruct)), 0);
        ((*effect).*c.apply)(&record);
        EXPECT_TRUE(c.holds(site.GetSiteStruct()));
    }
    // The rows used partial applies; a full apply must leave site and effect in agreement,
    // including fields no single row looked at.
    effect->applyToSSite(&record);
    EXPECT_EQ(site.GetEffect(), effect->effect());
}

TEST(SSiteEffectRecord, VectorGraphicColourSetsReachTheGraphicRecord)
{
    SSiteGraphic site = NewSite(SSite::kGraphicKind);
    // The bits 0x1800 are not part of the colour set and must survive all three passes, which is
    // why they appear in every expected word.
    site.GetGraphic().polyColorBits = 0x1800;
    SSiteEffectRecord record(site);
    const auto effect = p_EffectGraphicVector::withSSite(&record);
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->effectType(), p_EffectGraphicVector::kVectorGraphicType);
    const struct
    {
        uint16_t colorset;
        uint16_t bits;
        bool defaultColors;
    } cases[] = {{0x0016, 0xF816, false}, {0x0028, 0x9828, false}, {0, 0x1801, true}};
    // Set 0x0016 contains both transform bits, so 0x6000 joins 0x8000, 0x1800 and 0x0016 to make
    // 0xF816. Set 0x0028 has neither, giving 0x9828, which also proves that the earlier 0x6000 was
    // removed. Set 0 returns to default colours with selector 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colorset);
        effect->setColorsetId(c.colorset);
        effect->applyToSSite(&record);
        EXPECT_EQ(site.GetGraphic().polyColorBits, c.bits);
        EXPECT_EQ((site.GetSiteStruct().internalStatus & SSite::kDefaultColors) != 0, c.defaultColors);
    }
}

TEST(SSiteEffectRecord, DefaultEffectsOfTheSiteKinds)
{
    // What the document layer installs: the kind words of the interface's site types and the model's
    // default effects.
    class Services : public EffectSiteServices
    {
    public:
        uint16_t siteTypeFlagsFromMwSiteType(int siteType) const override
        {
            // Indexed by site type, with entry 0 as a filler because types start at 1. Anything
            // outside 1 to 6 yields 0 instead of reading past the table.
            static constexpr uint16_t kinds[] = {0, 0x0200, 0x0400, 0x0080, 0x0800, 0x0008, 0x0A00};
            return siteType >= 1 && siteType <= 6 ? kinds[siteType] : 0;
        }
        SEffect defaultEffectForKind(uint16_t kind) const override
        {
            return SSite::GetDefaultEffectForSiteType(kind);
        }
    } services;
    // Declared after services, so it is destroyed first and the override never outlasts the object
    // it points to.
    const pf::ServiceOverride<EffectSiteServices::Installation> installed(&services);
    const auto fill = mw_EffectStipplex::defaultEffectForSiteType(3);
    const auto shape = mw_EffectStipplex::defaultEffectForSiteType(2);
    ASSERT_TRUE(fill && shape);
    // The pairs hold plain pointers; fill and shape keep ownership and stay alive through the
    // loop. Type 3 maps to the fill kind and type 2 to the basic shape kind.
    for (const auto& [effect, kind] :
         {std::pair{fill.get(), SSite::kFillKind}, std::pair{shape.get(), SSite::kBasicShapeKind}}) {
        SCOPED_TRACE(kind);
        const SEffect expected = SSite::GetDefaultEffectForSiteType(kind);
        EXPECT_EQ(effect->effectCode().Code, expected.effectData.effectId);
        EXPECT_EQ(effect->gradientData(), expected.effectData.gradientData);
        // Only the surfaces the effect uses are compared, because its colour list and the model's
        // fixed array need not agree beyond that count.
        const auto surfaces = long(effect->surfaceCount());
        EXPECT_TRUE(std::equal(effect->colors().begin(), effect->colors().begin() + surfaces,
                               expected.effectData.colors.begin()));
    }
}

TEST(SSiteEffectRecord, TextStylesReachTheSiteRecord)
{
    SSiteGraphic site = NewSite(SSite::kBasicShapeKind);
    SSiteEffectRecord record(site);
    const auto effect = mw_EffectMessage::withSSite(&record);
    ASSERT_NE(effect, nullptr);
    effect->setItalic(true);
    effect->setBold(true);
    effect->applyToSSite(&record);
    // The mask joins the two bold bits 0x000C with 0x0010 for italic. Bold must also copy surface
    // 2 into surface 3, so colours and modifiers have to be written together by the full apply.
    EXPECT_EQ(site.GetSiteStruct().modifiers & 0x001C, 0x001C);
    EXPECT_EQ(site.GetSiteStruct().colors[3], site.GetSiteStruct().colors[2]);
    effect->setPlain(true);
    effect->applyModifiersToSSite(&record);
    // Plain has to clear more than the two styles set above: the mask 0x05FC covers 0x001C and
    // further style bits. Applying the modifiers alone is enough for this.
    EXPECT_EQ(site.GetSiteStruct().modifiers & 0x05FC, 0);
}

} // namespace
