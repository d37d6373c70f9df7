/*
 * Checks preset effect specs as they pass through a dictionary, a CBOR archive, comparison,
 * copying and thumbnail rendering. Most tests start from one fully populated mutable spec and
 * compare what comes back with it. Where input is incomplete or null, an ErrorLogCapture counts
 * the reports, and take() returns that count and clears it. The capture has to be opened before
 * the call whose reports it should count.
 */
#include <gtest/gtest.h>

#include <QCborMap>

#include "CatalogueFixture.h"
#include "engine/catalogues/mutablePresetEffectSpec.h"
#include "foundation/ErrorLogCapture.h"

namespace {

// Several values differ from the defaults (alignment 0x54 against 255, all-labels 0 against 1,
// modifier 0x0211 against 0), so a field lost on the way through a dictionary or archive shows up
// as a difference.
mutablePresetEffectSpec sampleSpec()
{
    mutablePresetEffectSpec spec;
    spec.setFontname("Arial");
    spec.setShapeId(17);
    spec.setEffectCode({0x4054, 0});
    spec.setEffectType(1);
    spec.setAlignment(0x54);
    spec.setModifier(0x0211); // flipped both ways, italic
    presetEffectSpec::Colors colors{};
    // Consecutive values from 40 up make shifted or swapped colour bytes detectable, which a
    // uniform fill would hide.
    for (size_t i = 0; i < colors.size(); ++i)
        colors[i] = uint8_t(40 + i);
    spec.setColors(colors);
    spec.setDefaultColor(1);
    spec.setAllLabels(0);
    spec.setCurrentRecord(7);
    SGradientData gradient;
    gradient.style = 2;
    gradient.color1 = {1, 2, 3};
    gradient.color2 = {4, 5, 6};
    gradient.outlineColor = {7, 8, 9};
    gradient.outlineWidth = 3;
    gradient.angle = 45;
    gradient.centerX = 20;
    gradient.centerY = 80;
    spec.setGradientData(gradient);
    return spec;
}

TEST(presetEffectSpecTest, DictionaryWithOnlyAShapeKeepsTheDefaults)
{
    ErrorLogCapture log;
    const presetEffectSpec spec(QVariantMap{{"shapeID", qint64(5)}});
    // Every missing key is reported except the gradient and the modifier word.
    EXPECT_EQ(log.take(), 9u);
    EXPECT_EQ(spec.shapeId(), 5);
    EXPECT_EQ(spec.alignment(), 255);
    EXPECT_EQ(spec.allLabels(), 1);
    EXPECT_EQ(spec.modifier(), 0);
    EXPECT_EQ(spec.gradientData(), presetEffectSpec::defaultGradient());
    EXPECT_EQ(spec.gradientData().color2, (RGBColor{65535, 65535, 65535}));
    EXPECT_TRUE(spec.fontname().isNull());
}

TEST(presetEffectSpecTest, ShortColoursAndMissingGradientPartsReadAsZero)
{
    QVariantMap dict = sampleSpec().dictionaryForSpecs();
    // 22 bytes are too few for the Colors array. The expected result is all zeros, so the leading
    // nines are not kept as a partial read.
    dict.insert("colors", QByteArray(22, 9));
    // insert() replaces the whole gradient entry. Its end colour has only a red part, so color2
    // reads {5, 0, 0}, and the absent start colour and angle read as 0 instead of coming from
    // defaultGradient().
    dict.insert("gradientData",
                QVariantMap{{"gStyle", qint64(1)}, {"gEndColor", QVariantMap{{"red", qint64(5)}}}});
    ErrorLogCapture log;
    const presetEffectSpec spec(dict);
    EXPECT_EQ(log.take(), 1u);
    EXPECT_EQ(spec.colors(), presetEffectSpec::Colors{});
    EXPECT_EQ(spec.gradientData().style, 1);
    EXPECT_EQ(spec.gradientData().color1, (RGBColor{0, 0, 0}));
    EXPECT_EQ(spec.gradientData().color2, (RGBColor{5, 0, 0}));
    EXPECT_EQ(spec.gradientData().angle, 0);
}

TEST(presetEffectSpecTest, DictionaryAndArchiveKeepEveryField)
{
    const mutablePresetEffectSpec original = sampleSpec();
    // One capture spans both round trips, so neither reader may report a missing field in data the
    // spec wrote itself.
    ErrorLogCapture log;
    const presetEffectSpec read(original.dictionaryForSpecs());
    QCborMap archive;
    original.encodeWithCoder(&archive);
    const presetEffectSpec unarchived = presetEffectSpec::initWithCoder(archive);
    EXPECT_EQ(log.take(), 0u);
    for (const presetEffectSpec* spec : {&read, &unarchived}) {
        // The modifier word comes back too, so applying a preset keeps its flips and styles.
        EXPECT_EQ(spec->modifier(), 0x0211);
        EXPECT_TRUE(spec->isEqualToSpec(original));
        EXPECT_EQ(spec->dictionaryForSpecs(), original.dictionaryForSpecs());
    }
    // A preset without a font name writes none.
    EXPECT_FALSE(presetEffectSpec().dictionaryForSpecs().contains("fontname"));
}

TEST(presetEffectSpecTest, Equality)
{
    const mutablePresetEffectSpec base = sampleSpec();
    // The two variants differ from base in one field apiece, angle 46 against 45 and modifier
    // 0x0010 against 0x0211, which pins both fields as part of the comparison.
    mutablePresetEffectSpec otherAngle = base;
    SGradientData gradient = base.gradientData();
    gradient.angle = 46;
    otherAngle.setGradientData(gradient);
    mutablePresetEffectSpec otherModifier = base;
    otherModifier.setModifier(0x0010);
    const presetEffectSpec immutable = base.copy();
    const presetEffectSpec unnamed(QVariantMap{{"shapeID", qint64(0)}});

    EXPECT_FALSE(base.isEqual(&otherAngle));
    EXPECT_FALSE(base.isEqual(&otherModifier));
    EXPECT_FALSE(base.isEqual(nullptr));
    // A mutable preset only equals mutable presets; an immutable one accepts either kind.
    EXPECT_FALSE(base.isEqual(&immutable));
    EXPECT_TRUE(immutable.isEqual(&base));
    // Without font names presets equal only themselves.
    const presetEffectSpec unnamedCopy = unnamed;
    EXPECT_FALSE(unnamed.isEqual(&unnamedCopy));
    EXPECT_TRUE(unnamed.isEqual(&unnamed));
}

TEST(presetEffectSpecTest, CopiesAreIndependent)
{
    mutablePresetEffectSpec spec = sampleSpec();
    // Both copies are taken before the edits below. The IDs 17, 3 and 9 then show that the three
    // objects share no shape ID storage.
    const presetEffectSpec snapshot = spec.copy();
    mutablePresetEffectSpec editable = snapshot.mutableCopy();
    spec.setShapeId(3);
    editable.setShapeId(9);
    EXPECT_EQ(snapshot.shapeId(), 17);
    EXPECT_EQ(spec.shapeId(), 3);
    EXPECT_EQ(editable.shapeId(), 9);
    EXPECT_EQ(editable.modifier(), 0x0211);
}

TEST(presetEffectSpecTest, ThumbnailsOnAShapeAndOnText)
{
    const mutablePresetEffectSpec spec = sampleSpec();
    const QImage shape = spec.renderShapeThumbnail();
    ASSERT_EQ(shape.size(), QSize(64, 64));
    EXPECT_EQ(shape.pixelColor(0, 0), QColor(Qt::white));
    // More than 400 of the 64 × 64 = 4096 pixels must be inked, so a blank picture fails while the
    // exact edge smoothing stays open.
    EXPECT_GT(cataloguetest::inkedPixels(shape), 400);
    const QImage text = spec.renderTextThumbnailWithMessage("Abc");
    ASSERT_EQ(text.size(), QSize(64, 64));
    EXPECT_GT(cataloguetest::inkedPixels(text), 200);

    ErrorLogCapture log;
    EXPECT_TRUE(spec.renderTextThumbnailWithMessage(QString()).isNull());
    EXPECT_TRUE(mutablePresetEffectSpec::renderSite(nullptr).isNull());
    EXPECT_EQ(log.take(), 2u);
}

} // namespace
