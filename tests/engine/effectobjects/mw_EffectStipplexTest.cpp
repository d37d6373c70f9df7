/*
 * Tests the effect object that pairs an effect record with a colour bank. The bank holds the
 * client colours before any transform, the custom colours and the chosen set, and the colours
 * drawn follow from the client colours with the active transforms applied in order. The tests
 * build objects from records, sites, archives and site services, change them through setters or
 * keys, and compare the result with the engine's own colour functions. Data goes back to a site
 * only through the apply methods, and bad input is checked by counting the captured error log
 * entries.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QCborMap>

#include "EffectObjectFixtures.h"
#include "engine/catalogues/colorRegistryNSColorExt.h"
#include "engine/device/ColorArrays.h"
#include "engine/effectobjects/EffectRecordCoding.h"
#include "engine/effectobjects/EffectRecordValues.h"
#include "engine/effectobjects/EffectSiteServices.h"
#include "engine/effectobjects/mw_EffectStipplex.h"
#include "engine/effects/DaptypeEffects.h"
#include "foundation/ErrorLogCapture.h"

namespace {

using effecttest::effectInColorset;
using effecttest::FakeSite;
using effecttest::SignalRecorder;

// The tests count on slot 20 lying past the surfaces of this code's colour class, so a colour
// there belongs to no surface.
constexpr uint16_t kLayers = 0x4054;
// An effect code the engine knows no colour class of.
constexpr uint16_t kClasslessCode = 0x7FFF;

int16_t classOf(uint16_t code)
{
    // Starting at -1 keeps a lookup that writes nothing apart from class 0.
    int16_t colourClass = -1;
    DaptypeGetClass(&colourClass, code, 1, {}, 0);
    return colourClass;
}

mw_EffectStipplex::Colors setColours(uint16_t code, uint16_t set)
{
    return effectInColorset(code, set).effectData.colors;
}

TEST(mw_EffectStipplexTest, BankStartsFromTheEffectsColours)
{
    // Colours of set 48: the set is recognised and no transform is on.
    const auto effect = mw_EffectStipplex::withSEffect(effectInColorset(kLayers, 48));
    // The record carries colours but no set number, so 48 has to be found by comparing the colours
    // with the sets of the class.
    EXPECT_EQ(effect->colorsetId(), 48);
    EXPECT_FALSE(effect->reverseColors() || effect->lightenColors() || effect->monoColors());
    EXPECT_EQ(effect->colors(), setColours(kLayers, 48));
    EXPECT_EQ(effect->colorsBank().client, effect->colors());

    // Lightened colours of set 56: the transform is found and the colours stay as they were.
    SEffect lightened = effectInColorset(kLayers, 56);
    // The colours are changed in place, so the record holds only the lightened result and nothing
    // that says how it came about.
    LightenDrawingColors(lightened.effectData.colors.data(), classOf(kLayers));
    const auto light = mw_EffectStipplex::withSEffect(lightened);
    EXPECT_TRUE(light->lightenColors());
    EXPECT_EQ(light->colorsetId(), 56);
    EXPECT_EQ(light->colors(), lightened.effectData.colors);

    // Colours of no set are custom: they become the user's custom set.
    SEffect custom = effectInColorset(kLayers, 48);
    custom.effectData.colors[2] = 250;
    const auto own = mw_EffectStipplex::withSEffect(custom);
    EXPECT_EQ(own->colorsetId(), 0);
    EXPECT_EQ(own->colorsBank().bank[2], 250);
    // Slot 22 lies past the surfaces of the class, so the bank fills it from the built-in custom
    // set and not from the effect.
    EXPECT_EQ(own->colorsBank().bank[22], mw_EffectStipplex::kBuiltInCustomColors[22]);
}

// Making the effect object of a site (opening a document, copying a site) never changes the colours
// the site draws with: only the person's choice of a colour set or transform applies the bank.
TEST(mw_EffectStipplexTest, BuildingTheBankKeepsTheColoursDrawn)
{
    SEffect noClass = effectInColorset(kLayers, 48);
    noClass.effectData.effectId = kClasslessCode;
    // The slots get 200, 197, 194 and so on, so a slot that is lost or moved shows up in the
    // comparison.
    for (size_t i = 0; i < noClass.effectData.colors.size(); ++i)
        noClass.effectData.colors[i] = uint8_t(200 - 3 * i);
    SEffect nearSet = effectInColorset(kLayers, 48);
    nearSet.effectData.colors[20] = 251; // past the class's surfaces
    SEffect reversedCustom = effectInColorset(kLayers, 40);
    ReverseDrawingColors(reversedCustom.effectData.colors.data(), classOf(kLayers));
    // One changed slot after the reversal means that undoing the transform no longer gives set 40
    // exactly, so the colours must be kept as custom ones.
    reversedCustom.effectData.colors[1] = 7;
    const struct
    {
        const char* name;
        SEffect effect;
    } cases[] = {
        {"an effect code without colour class", noClass},
        {"a set with a colour past its surfaces", nearSet},
        {"reversed colours of no set", reversedCustom},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto effect = mw_EffectStipplex::withSEffect(c.effect);
        // The whole array is compared, slots past the surfaces included, because a rebuild from
        // the recognised set would lose a value such as the 251 in slot 20.
        EXPECT_EQ(effect->colors(), c.effect.effectData.colors);
        FakeSite site;
        effect->applyToSSite(&site);
        EXPECT_EQ(site.effect.effectData.colors, c.effect.effectData.colors);
        const std::unique_ptr<mw_Effect> copy = effect->copy();
        const auto* copied = dynamic_cast<const mw_EffectStipplex*>(copy.get());
        ASSERT_TRUE(copied);
        EXPECT_EQ(copied->colors(), c.effect.effectData.colors) << "a copy too";
    }
    // Once the person picks a set, the set applies.
    const auto chosen = mw_EffectStipplex::withSEffect(nearSet);
    chosen->setColorsetId(56);
    // The set replaces the whole array, so the 251 in slot 20 is gone as well.
    EXPECT_EQ(chosen->colors(), setColours(kLayers, 56));
}

TEST(mw_EffectStipplexTest, TransformsApplyInOrderAndComeOff)
{
    const auto effect = mw_EffectStipplex::withSEffect(effectInColorset(kLayers, 64));
    const mw_EffectStipplex::Colors client = effect->colors();
    const int16_t colourClass = classOf(kLayers);
    effect->setReverseColors(true);
    effect->setLightenColors(true);
    // The expected colours are built up step by step in the order reverse, lighten, mono. Each
    // function works on the result of the one before, so another order could give other colours.
    mw_EffectStipplex::Colors expected = client;
    ReverseDrawingColors(expected.data(), colourClass);
    LightenDrawingColors(expected.data(), colourClass);
    EXPECT_EQ(effect->colors(), expected);
    effect->setMonoColors(true);
    MonoDrawingColors(expected.data(), colourClass);
    EXPECT_EQ(effect->colors(), expected);
    for (const char* key : {"reverseColors", "lightenColors", "monoColors"})
        effect->setValueForKey(key, false);
    // The transforms come off without loss because the drawn colours are worked out anew from the
    // client colours, which the transforms leave alone.
    EXPECT_EQ(effect->colors(), client);
    EXPECT_EQ(effect->colorsBank().client, client);
}

TEST(mw_EffectStipplexTest, ColourSetsAndEffectCodes)
{
    const auto effect = mw_EffectStipplex::withSEffect(effectInColorset(kLayers, 48));
    // The transform bits of an identifier are not applied.
    effect->setColorsetId(0x0013);
    // 0x0013 is 19, that is set 16 plus the bits 0x0003. The low bits are dropped and the bank's
    // flag stays 0.
    EXPECT_EQ(effect->colorsetId(), 16);
    EXPECT_EQ(effect->colors(), setColours(kLayers, 16));
    EXPECT_EQ(effect->colorsBank().flag, 0);

    // A new effect code keeps the colour set in the new class.
    effect->setEffectCode({0x3021, 0});
    EXPECT_EQ(effect->effectCode(), (EffectCode{0x3021, 0}));
    EXPECT_EQ(effect->colorsetId(), 16);
    EXPECT_EQ(effect->colors(), setColours(0x3021, 16));
    // The surface count follows the class of the new code, not that of the code the effect was
    // built with.
    EXPECT_EQ(effect->surfaceCount(), ColorsetSurfaceCount(classOf(0x3021)));

    // The extension chooses the fill style: 0x1100 gives 2, 0x1000 gives 1 and 0x2000 gives 4. An
    // extension that is not recognised, such as 0x1234, gives style 0 and reads back as 0. The
    // rows run on one object, so each must also replace the style left by the row before.
    const struct
    {
        EffectCode code;
        int style;
        EffectCode readBack;
    } gradients[] = {
        {{0x2000, 0x1100}, 2, {0x2000, 0x1100}},
        {{0, 0x1000}, 1, {0, 0x1000}},
        {{0, 0x2000}, 4, {0, 0x2000}},
        {{0, 0x1234}, 0, {0, 0}},
    };
    for (const auto& g : gradients) {
        SCOPED_TRACE(g.code.Ext);
        effect->setEffectCode(g.code);
        EXPECT_EQ(effect->fillStyle(), g.style);
        EXPECT_EQ(effect->isGradientEffect(), g.style != 0);
        EXPECT_EQ(effect->effectCode(), g.readBack);
        if (g.style != 0) {
            // A gradient has an outline, a start and an end colour, whatever the class of its code
            // would say.
            EXPECT_EQ(effect->surfaceCount(), 3);
        }
    }
    // A solid custom colour has no extension but three surfaces.
    effect->setFillStyle(3);
    EXPECT_EQ(effect->effectCode().Ext, 0);
    EXPECT_EQ(effect->surfaceCount(), 3);
    ErrorLogCapture log;
    effect->setFillStyle(7);
    // An unknown fill style has no surfaces at all and leaves one entry in the error log.
    EXPECT_EQ(effect->surfaceCount(), 0);
    EXPECT_EQ(log.take(), 1u);
}

TEST(mw_EffectStipplexTest, ColoursBySurface)
{
    using colorRegistryNSColorExt::colorFromDapColor;
    const auto effect = mw_EffectStipplex::withSEffect(effectInColorset(kLayers, 48));
    ErrorLogCapture log;
    effect->setColor(colorFromDapColor(22), 4);
    EXPECT_EQ(effect->colors()[4], 22);
    // Changing a single surface turns the colours into custom ones, which are reported as set 0.
    EXPECT_EQ(effect->colorsetId(), 0); // no set has that colour there
    EXPECT_EQ(effect->colorAtSurface(4), colorFromDapColor(22));
    effect->setCurrentSurface(4);
    EXPECT_EQ(effect->currentSurfaceColor(), colorFromDapColor(22));
    EXPECT_FALSE(effect->nameOfSurface(4).isEmpty());
    EXPECT_EQ(effect->nameOfColorAtSurface(4), "Blue");
    // Taking the count here empties the log, so the entries counted further down belong to the bad
    // calls alone.
    EXPECT_EQ(log.take(), 0u);

    const mw_EffectStipplex::Colors before = effect->colors();
    effect->setColor(QColor(), 4);
    effect->setColor(Qt::red, 23);
    EXPECT_EQ(effect->colorAtSurface(23).alpha(), 0);
    EXPECT_EQ(effect->colors(), before);
    // The three entries are for the invalid colour, the write to surface 23 and the read of
    // surface 23. The read still returns a colour, a fully transparent one, and the stored colours
    // are unchanged.
    EXPECT_EQ(log.take(), 3u);

    // A gradient names its outline, start and end colours 0, 1 and 2.
    effect->setEffectCode({0, 0x1100});
    effect->setColor(Qt::red, 1);
    effect->setColor(Qt::blue, 2);
    effect->setColor(Qt::green, 0);
    EXPECT_EQ(effect->gradientStart(), QColor(Qt::red));
    // The gradient record keeps 16 bits per channel, so full blue reads 65535 and not 255.
    EXPECT_EQ(effect->gradientData().color2, (RGBColor{0, 0, 65535}));
    EXPECT_EQ(effect->colorAtSurface(0), QColor(Qt::green));
    EXPECT_EQ(log.take(), 0u);
    EXPECT_EQ(effect->colorAtSurface(3).alpha(), 0);
    effect->setColor(Qt::red, 3);
    // Surface 3 is past the three gradient colours. The read and the write are both refused, with
    // one entry each.
    EXPECT_EQ(log.take(), 2u);
    effect->setGradientStart(QColor());
    EXPECT_EQ(effect->gradientStart(), QColor(Qt::red));
    effect->setGradientRadialCenter(QPointF(20.9, -5.5));
    // The centre is stored in whole numbers, cut towards zero: 20.9 becomes 20 and -5.5 becomes
    // -5, not -6.
    EXPECT_EQ(effect->gradientRadialCenter(), QPointF(20, -5));
}

TEST(mw_EffectStipplexTest, ArchivesAndCopies)
{
    const auto effect = mw_EffectStipplex::withSEffect(effectInColorset(kLayers, 48));
    effect->setColor(colorRegistryNSColorExt::colorFromDapColor(22), 4);
    // Reversing before the archive is written makes the drawn colours differ from the client
    // colours, so the bank has to be restored too and cannot be derived from the effect alone.
    effect->setReverseColors(true);
    QCborMap archive;
    effect->encodeWithCoder(&archive);
    // The block sizes are part of the archive format: 62 bytes for the effect and 50 for the
    // colour bank. A change to either record's layout shows up here.
    EXPECT_EQ(archive.value(QStringLiteral("effect")).toByteArray().size(), 62);
    EXPECT_EQ(archive.value(QStringLiteral("colorBank")).toByteArray().size(), 50);
    mw_EffectStipplex decoded;
    decoded.initWithCoder(archive);
    EXPECT_EQ(decoded.effect(), effect->effect());
    EXPECT_EQ(decoded.colorsBank(), effect->colorsBank());

    // A copy rebuilds its bank: custom colours on the effect's surfaces, the built-in custom set
    // beyond them.
    const auto copy = effect->copy();
    const auto* copied = dynamic_cast<const mw_EffectStipplex*>(copy.get());
    ASSERT_NE(copied, nullptr);
    // The copy starts from the colours as drawn. The reversal is already in them, so it is no
    // longer an active transform, and as the colours match no set they count as custom.
    EXPECT_FALSE(copied->reverseColors());
    EXPECT_EQ(copied->colorsetId(), 0);
    const size_t surfaces = size_t(effect->surfaceCount());
    for (size_t s = 0; s < mw_EffectStipplex::kBuiltInCustomColors.size(); ++s)
        EXPECT_EQ(copied->colorsBank().bank[s],
                  s < surfaces ? effect->colors()[s] : mw_EffectStipplex::kBuiltInCustomColors[s])
            << s;
    // Only the slots that belong to surfaces are compared.
    EXPECT_TRUE(std::equal(effect->colors().begin(), effect->colors().begin() + long(surfaces),
                           copied->colors().begin()));
    EXPECT_EQ(copied->effectCode(), effect->effectCode());

    ErrorLogCapture log;
    // A block of 60 bytes instead of 62 must be refused as a whole. The decoded object had a valid
    // effect from the first round, so the zeros show that the old one is not kept.
    archive.insert(QStringLiteral("effect"), QCborValue(QByteArray(60, 1)));
    decoded.initWithCoder(archive);
    EXPECT_EQ(decoded.effect().effectData.effectId, 0);
    EXPECT_EQ(decoded.effect().currentSurface, 0);
    EXPECT_EQ(log.take(), 1u);

    // Sequential archives hold the blocks in order.
    QCborArray sequence;
    NSCoderSEffectExt::encodeEffect(&sequence, effect->effect());
    NSCoderSColorBankExt::encodeSColorBank(&sequence, effect->colorsBank());
    // Each decoder moves the position past its own block, so the blocks must be read in the order
    // they were written.
    qsizetype position = 0;
    EXPECT_EQ(NSCoderSEffectExt::decodeEffect(sequence, &position), effect->effect());
    EXPECT_EQ(NSCoderSColorBankExt::decodeSColorBank(sequence, &position), effect->colorsBank());
    // Boxed values of another record read as all zero.
    EXPECT_EQ(
        NSValueSEffectDataExt::effectDataValue(NSValueSEffectExt::valueWithEffect(effect->effect())).effectId,
        0);
    EXPECT_EQ(NSValueEffectCodeExt::effectCode(NSValueEffectCodeExt::valueWithEffectCode({5, 6})),
              (EffectCode{5, 6}));
}

TEST(mw_EffectStipplexTest, KeysByName)
{
    const auto effect = mw_EffectStipplex::withSEffect(effectInColorset(kLayers, 48));
    // Bold belongs to text effects. Here the key answers with a marker for not applicable, and not
    // with false, so a caller can tell the two apart.
    EXPECT_TRUE(mw_Effect::isNotApplicable(effect->valueForKey("bold")));
    effect->setValueForKey("bold", true);      // ignored
    effect->setValueForKey("surfaceCount", 2); // read-only, ignored
    EXPECT_EQ(effect->valueForKey("shapeId").toInt(), 0);
    effect->setValueForKey("shapeId", 17);
    EXPECT_EQ(effect->shapeId(), 17);
    EXPECT_EQ(effect->valueForKey("surfaceCount").toInt(), effect->surfaceCount());

    SEffect replacement = effectInColorset(0x3021, 16);
    effect->setValueForKey("effectStructValue", NSValueSEffectExt::valueWithEffect(replacement));
    // The boxed record replaces the whole effect, so the shape id of 17 set above is overwritten
    // as well.
    EXPECT_EQ(effect->effect(), replacement);
    effect->setEffectStructValue(QVariant()); // none is ignored
    EXPECT_EQ(effect->effect(), replacement);
}

TEST(mw_EffectStipplexTest, ChangesSignalTheKeysThatDependOnThem)
{
    const auto effect = mw_EffectStipplex::withSEffect(effectInColorset(kLayers, 48));
    SignalRecorder recorder(effect.get());
    // Each case names the keys that must signal and those that must stay quiet. Both flips live in
    // the modifier word, so setting one also signals the other. The last case writes back the
    // value just read: the keys of the effect data signal even so, while the shape id and the
    // modifiers do not.
    const struct
    {
        const char* what;
        std::function<void()> change;
        QStringList signalled;
        QStringList quiet;
    } cases[] = {
        {"colours",
         [&] { effect->setColors(setColours(kLayers, 56)); },
         {"colors", "colorsetId", "currentSurfaceColor", "effectDataStructValue"},
         {"modifiers"}},
        {"flip",
         [&] { effect->setVertFlipped(true); },
         {"vertFlipped", "modifiers", "horzFlipped"},
         {"colors"}},
        {"modifiers", [&] { effect->setModifiers(0x0200); }, {"modifiers", "horzFlipped"}, {}},
        {"gradient angle",
         [&] { effect->setGradientAngle(30); },
         {"gradientAngle", "gradientData", "effectDataStructValue", "isGradientEffect"},
         {"modifiers"}},
        {"effect",
         [&] { effect->setEffectStructValue(effect->effectStructValue()); },
         {"effectStructValue", "surfaceCount", "colors", "gradientData"},
         {"shapeId", "modifiers"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops what earlier cases have logged, so the names taken next come from this change
        // only.
        recorder.take();
        c.change();
        QStringList signalled = recorder.take();
        for (const QString& key : c.signalled)
            EXPECT_TRUE(signalled.contains(key)) << key.toStdString();
        for (const QString& key : c.quiet)
            EXPECT_FALSE(signalled.contains(key)) << key.toStdString();
        // removeDuplicates() returns how many entries it removed, so 0 means that no key signalled
        // twice for one change, even when it depends on several others.
        EXPECT_EQ(signalled.removeDuplicates(), 0);
    }
    EXPECT_TRUE(mw_EffectStipplex::keyPathsForValuesAffectingValueForKey("colors").contains("colorsetId"));
}

TEST(mw_EffectStipplexTest, WritesIntoTheSiteRecord)
{
    FakeSite site;
    site.effect = effectInColorset(kLayers, 48);
    // Starts with the vertical flip on, so that the step which clears it has a bit to remove from
    // the site.
    site.effect.modifiers = 0x0001;
    const auto effect = mw_EffectStipplex::withSSite(&site);
    ASSERT_NE(effect, nullptr);
    // The steps share one effect and one site and must run in this order. The modifiers go from
    // 0x0001 to 0 and then to 0x0200, and the new effect code at the end expects the colours of
    // set 72, which the step before it chose.
    const struct
    {
        const char* what;
        std::function<void()> change;
        void (mw_EffectStipplex::*apply)(EffectSiteRecord*) const;
        std::function<bool()> written;
    } cases[] = {
        {"shape", [&] { effect->setShapeId(17); }, &mw_EffectStipplex::applyShapeToSSite,
         [&] { return site.effect.shapeId == 17; }},
        // The whole modifier word goes across: a vertical flip can be cleared.
        {"flip cleared", [&] { effect->setVertFlipped(false); }, &mw_EffectStipplex::applyModifiersToSSite,
         [&] { return site.effect.modifiers == 0; }},
        {"flip set", [&] { effect->setHorzFlipped(true); }, &mw_EffectStipplex::applyModifiersToSSite,
         [&] { return site.effect.modifiers == 0x0200; }},
        {"surface", [&] { effect->setCurrentSurface(5); }, &mw_EffectStipplex::applyCurrentSurfaceToSSite,
         [&] { return site.effect.currentSurface == 5; }},
        {"colour set", [&] { effect->setColorsetId(72); }, &mw_EffectStipplex::applyEffectDataToSSite,
         [&] { return site.effect.effectData.colors == setColours(kLayers, 72); }},
        {"effect code",
         [&] {
             effect->setEffectCode({0x5056, 0});
         },
         &mw_EffectStipplex::applyEffectDataToSSite,
         [&] {
             return site.effect.effectData.effectId == 0x5056 &&
                    site.effect.effectData.colors == setColours(0x5056, 72);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        (effect.get()->*c.apply)(&site);
        EXPECT_TRUE(c.written());
    }
    effect->applyToSSite(&site);
    // After the single parts, the complete write must leave the site with a record equal to the
    // effect's own.
    EXPECT_EQ(site.effect, effect->effect());

    ErrorLogCapture log;
    effect->applyToSSite(nullptr);
    effect->applyModifiersToSSite(nullptr);
    EXPECT_EQ(mw_EffectStipplex::withSSite(nullptr), nullptr);
    // Each of the three calls with a null site logs one error. The apply calls do nothing more,
    // and the factory returns null.
    EXPECT_EQ(log.take(), 3u);
}

TEST(mw_EffectStipplexTest, DefaultEffectComesFromTheSiteServices)
{
    class Services : public EffectSiteServices
    {
    public:
        uint16_t siteTypeFlagsFromMwSiteType(int siteType) const override
        {
            return siteType == 2 ? 0x0400 : 0;
        }
        SEffect defaultEffectForKind(uint16_t kind) const override
        {
            // Site type 2 becomes kind 0x0400, and only that kind yields the layers code, so the
            // test fails if the site type is passed on without being converted.
            return effectInColorset(kind == 0x0400 ? kLayers : 0, 40);
        }
    } services;
    ErrorLogCapture log;
    // This must run before the override is installed: without site services there is no default
    // effect, only a logged error.
    EXPECT_EQ(mw_EffectStipplex::defaultEffectForSiteType(2), nullptr);
    EXPECT_EQ(log.take(), 1u);
    // Declared after the services object, the override is destroyed before it and does not outlast
    // it.
    const pf::ServiceOverride<EffectSiteServices::Installation> installed(&services);
    const auto effect = mw_EffectStipplex::defaultEffectForSiteType(2);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->effectCode().Code, kLayers);
    EXPECT_EQ(effect->colorsetId(), 40);
}

} // namespace
