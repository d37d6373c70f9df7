/*
 * Tests the effect object for vector graphics, which carries a graphic colour record beside the
 * effect and its colour bank. A fake site supplies both records, and the tests choose colour sets
 * or transforms and check how they turn into the bits of the graphic's colour word. Writing back,
 * archiving and copying must keep the two records together.
 */
#include <gtest/gtest.h>

#include <QCborMap>

#include "EffectObjectFixtures.h"
#include "engine/effectobjects/p_EffectGraphicVector.h"

namespace {

using effecttest::FakeSite;

// A vector-graphic site: effect type 3 with its graphic's colour record.
FakeSite graphicSite(bool bitmap, uint16_t colourBits)
{
    FakeSite site;
    site.effect.effectData.effectType = p_EffectGraphicVector::kVectorGraphicType;
    site.graphic.bBitmap = bitmap ? 1 : 0;
    site.graphic.wCategory = 235;
    site.graphic.wGraphicColor = colourBits;
    site.graphic.wGraphicMonoColor = 0x0042;
    return site;
}

TEST(p_EffectGraphicVectorTest, ColourSetsMapOntoTheGraphicsColourBits)
{
    const struct
    {
        bool bitmap;
        uint16_t id;
        bool defaultColor;
        // For set 0x0016 the low digit 6 moves up to 0x6000, 0x8000 marks a chosen set, and the
        // vector graphic's own 0x1800 is carried over: 0x8000 + 0x6000 + 0x1800 + 0x0016 = 0xF816.
        // The bitmap leaves out 0x1800 and gives 0xE016.
        uint16_t bits;
    } cases[] = {
        {false, 0x0000, true, 0x1801},  // its own colours, the graphic's bits carried over
        {true, 0x0000, true, 0x0001},   // a bitmap carries none
        {false, 0x0016, false, 0xF816}, // set 16 lightened and reversed replaces the graphic's colours
        {true, 0x0016, false, 0xE016},  {false, 0x0028, false, 0x9828},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << (c.bitmap ? " bitmap" : ""));
        FakeSite site = graphicSite(c.bitmap, 0x1800);
        const auto effect = p_EffectGraphicVector::withSSite(&site);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->graphicEffectData(), site.graphic);
        effect->setColorsetId(c.id);
        EXPECT_EQ(effect->defaultColor(), c.defaultColor);
        EXPECT_EQ(effect->graphicEffectData().wGraphicColor, c.bits);
        effect->applyToSSite(&site);
        // Both records are written once each, the effect before the graphic.
        EXPECT_EQ(site.writes, (QStringList{"effect", "graphic"}));
        EXPECT_EQ(site.graphic.wGraphicColor, c.bits);
        EXPECT_EQ(site.effect.effectData.isDefaultColor != 0, c.defaultColor);
    }
}

TEST(p_EffectGraphicVectorTest, OwnColoursKeepTheirIdentifier)
{
    // A bitmap in its own colours keeps only the transform bits of its record.
    FakeSite bitmap = graphicSite(true, 0x6000);
    auto effect = p_EffectGraphicVector::withSSite(&bitmap);
    effect->setReverseColors(false);
    // The 6 of 0x6000 returns as the low digit of the identifier, also after the call that turns
    // reversing off.
    EXPECT_EQ(effect->colorsetId(), 0xF006);
    // A graphic in its default colours is in its own colours.
    FakeSite vector = graphicSite(false, 0);
    vector.effect.effectData.isDefaultColor = 1;
    effect = p_EffectGraphicVector::withSSite(&vector);
    effect->setLightenColors(false);
    // Turning a transform off must not move the graphic from its own colours to a numbered set.
    EXPECT_EQ(effect->colorsetId(), p_EffectGraphicVector::kOwnColorsetID);
}

TEST(p_EffectGraphicVectorTest, ArchivesAndCopiesKeepTheColourRecord)
{
    FakeSite site = graphicSite(false, 0x1828);
    const auto effect = p_EffectGraphicVector::withSSite(&site);
    QCborMap archive;
    effect->encodeWithCoder(&archive);
    // Four little-endian 16-bit words: zero for a graphic that is no bitmap, eb00 for category
    // 235, 2818 for the colour word 0x1828 and 4200 for 0x0042.
    EXPECT_EQ(archive.value(QStringLiteral("graphicEffectData")).toByteArray(),
              QByteArray::fromHex("0000eb0028184200"));
    p_EffectGraphicVector decoded;
    decoded.initWithCoder(archive);
    EXPECT_EQ(decoded.effect(), effect->effect());
    EXPECT_EQ(decoded.colorsBank(), effect->colorsBank());
    EXPECT_EQ(decoded.graphicEffectData(), site.graphic);
    const auto copy = effect->copy();
    const auto* copied = dynamic_cast<const p_EffectGraphicVector*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->graphicEffectData(), site.graphic);
}

} // namespace
