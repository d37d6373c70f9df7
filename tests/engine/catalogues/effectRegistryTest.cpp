/*
 * Tests the effect registry on name and preset files written to a temporary bundle. Surface names
 * are checked with templates that reveal which template and which number were used, and the preset
 * tests mix good, incomplete and invalid entries. The number of error reports is part of the
 * expected result, so it matters whether the log is created before the registry, to include
 * loading, or after it. The last test renders preset pictures into a separate property list and
 * reads it back.
 */
#include <gtest/gtest.h>

#include "CatalogueFixture.h"
#include "engine/catalogues/CatalogueResource.h"
#include "engine/catalogues/effectRegistry.h"
#include "engine/catalogues/mutablePresetEffectSpec.h"
#include "foundation/ErrorLogCapture.h"
#include "platform/PropertyList.h"

namespace {

using cataloguetest::FixtureBundle;

// Templates that show which index and number named a surface.
QVariantMap names()
{
    QVariantList templates;
    for (int i = 0; i < 30; ++i)
        templates.append(QStringLiteral("T%1:%@").arg(i));
    // Has no placeholder, to show that such a template is returned unchanged.
    templates[18] = QStringLiteral("Background Outline");
    return {{"Effect Code Names", QVariantList{QStringList{"Plain", "Outlines"}, QStringList{"One", "Two"}}},
            {"Effect List Names", QStringList{"Effect", "Colors"}},
            {"Surface Names", templates},
            {"Gradient Surface Names", QStringList{"Outline", "Start", "End"}}};
}

QVariantMap preset(const QString& name, uint16_t code)
{
    mutablePresetEffectSpec spec;
    spec.setFontname("Arial");
    spec.setEffectCode({code, 0});
    presetEffectSpec::Colors colors{};
    colors.fill(22);
    // One slot differs from the rest, so the colours are not uniform.
    colors[3] = 17;
    spec.setColors(colors);
    QVariantMap dict = spec.dictionaryForSpecs();
    // A null name leaves the key out altogether, which is how the tests build a nameless preset.
    if (!name.isNull())
        dict.insert("name", name);
    dict.insert("shapeThumbnail", cataloguetest::pngBytes());
    dict.insert("textThumbnail", cataloguetest::pngBytes());
    return dict;
}

TEST(effectRegistryTest, NamesSurfacesByClass)
{
    FixtureBundle fixture;
    fixture.writePlist("MWEffectNames", names());
    const effectRegistry registry(fixture.bundle());
    // Created after the registry because this bundle has no preset file, and the reports about
    // that would spoil the counts below.
    ErrorLogCapture log;
    const struct
    {
        int surface;
        EffectCode code;
        const char* name; // null: no name, reported
    } cases[] = {
        {0, {0x4054, 0}, "T1:-1"},
        {1, {0x6815, 0}, "Background Outline"},
        // Class 5: one face, two outlines numbered from 1, then the rest numbered from 0.
        {2, {0x7001, 0}, "T3:-1"},
        {3, {0x7001, 0}, "T7:1"},
        {4, {0x7001, 0}, "T7:2"},
        {5, {0x7001, 0}, "T0:0"},
        {6, {0x7001, 0}, "T0:1"},
        // Class 16: six balloons, then the closing list, then nothing.
        {9, {0x2000, 0}, "T12:6"},
        {10, {0x2000, 0}, "T28:0"},
        {13, {0x2000, 0}, "T29:3"},
        {14, {0x2000, 0}, nullptr},
        // Class 22: four first surfaces from the layer list.
        {5, {0x4040, 0}, "T21:-1"},
        {6, {0x4040, 0}, "T5:0"},
        {7, {0x4040, 0}, "T22:0"},
        // Gradients name their three surfaces as they are.
        {1, {0, 0x1000}, "Start"},
        {3, {0, 0x1100}, nullptr},
        {-1, {0, 0}, nullptr},
        {2, {0x8000, 0}, nullptr},
    };
    // A named surface must cause no report and a nameless one exactly one. For code 0x7001,
    // surfaces 3 and 4 are the outlines numbered 1 and 2, and surface 5 starts again at 0 with
    // another template.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.surface << " of " << c.code.Code);
        const QString name = registry.nameOfSurface(c.surface, c.code);
        if (c.name) {
            EXPECT_EQ(name, c.name);
            EXPECT_EQ(log.take(), 0u);
        } else {
            EXPECT_TRUE(name.isNull());
            EXPECT_EQ(log.take(), 1u);
        }
    }
}

TEST(effectRegistryTest, ListNamesLoadOneByOne)
{
    FixtureBundle fixture;
    QVariantMap file = names();
    file.remove("Effect List Names");
    fixture.writePlist("MWEffectNames", file);
    ErrorLogCapture log;
    const effectRegistry registry(fixture.bundle());
    EXPECT_EQ(log.take(), 3u); // the missing list titles; the missing preset file, found and failed
    // The missing titles do not affect the entry names, which come from another key of the same
    // file.
    EXPECT_EQ(registry.nameListForCustEffectCode(1), (QStringList{"One", "Two"}));
    EXPECT_TRUE(registry.nameForCustEffectList(0).isNull());
    EXPECT_TRUE(registry.nameListForCustEffectCode(2).isEmpty());
    // One report for the missing title and one for list 2, which is past the two lists in the
    // file.
    EXPECT_EQ(log.take(), 2u);
    EXPECT_EQ(registry.countOfPresetEffectSpecs(), 0);
    // Without a preset list the search reports an error. With a list loaded, as in the next test,
    // an unsuccessful search is silent.
    EXPECT_EQ(registry.indexOfPresetEffect(presetEffectSpec()), CatalogueResource::kNotFound);
    EXPECT_EQ(log.take(), 1u);
}

TEST(effectRegistryTest, PresetsAreListedWithWhatTheFileHas)
{
    FixtureBundle fixture;
    QVariantMap bare = preset(QString(), 0x3021);
    bare.remove("shapeThumbnail");
    // The key is present but its bytes are not a picture, so this takes a different path from the
    // removed shape thumbnail and must still end in a null image.
    bare.insert("textThumbnail", QByteArray("no picture"));
    fixture.writePlist("MWEffectNames", names());
    fixture.writePlist("MWEffectSpec",
                       QVariantMap{{"PresetEffects", QVariantList{preset("Layers", 0x4054), bare, "junk"}}});
    ErrorLogCapture log;
    const effectRegistry registry(fixture.bundle());
    // The nameless preset: its name and both pictures; the entry that is no dictionary: its preset, its
    // name and both pictures.
    EXPECT_EQ(log.take(), 7u);
    // The entry that is no dictionary keeps its place with a null preset. Indexes therefore match
    // the file, and callers have to check the pointer.
    ASSERT_EQ(registry.countOfPresetEffectSpecs(), 3);
    EXPECT_EQ(registry.objectInPresetEffectNamesAtIndex(0), "Layers");
    EXPECT_FALSE(registry.objectInPresetEffectShapeThumbsAtIndex(0).isNull());
    EXPECT_EQ(registry.objectInPresetEffectNamesAtIndex(1), "");
    EXPECT_TRUE(registry.objectInPresetEffectShapeThumbsAtIndex(1).isNull());
    EXPECT_TRUE(registry.objectInPresetEffectTextThumbsAtIndex(1).isNull());
    EXPECT_EQ(registry.objectInPresetEffectSpecsAtIndex(2), nullptr);
    EXPECT_EQ(registry.savedPresetEffectSpecsCount(), 0);
    EXPECT_FALSE(registry.savedPresetEffectSpecAtIndex(0).isValid());

    // Found by an equal preset of either kind, as the site objects build them.
    const presetEffectSpec* shadow = registry.objectInPresetEffectSpecsAtIndex(1);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(registry.indexOfPresetEffect(shadow->mutableCopy()), 1u);
    // Changing only the shape is enough to make the preset a different one for the search.
    mutablePresetEffectSpec other = shadow->mutableCopy();
    other.setShapeId(4);
    EXPECT_EQ(registry.indexOfPresetEffect(other), CatalogueResource::kNotFound);
    // Covers everything since the loading count: reading the empty name, the null pictures or the
    // null preset does not report again.
    EXPECT_EQ(log.take(), 0u);
}

TEST(effectRegistryTest, PresetPicturesAreRenderedIntoANewFile)
{
    FixtureBundle fixture;
    QVariantMap stale = preset("Layers", 0x4054);
    stale.insert("shapeThumbnail", cataloguetest::pngBytes(Qt::blue));
    fixture.writePlist("MWEffectSpec", QVariantMap{{"PresetEffects", QVariantList{stale, "junk"}}});
    const effectRegistry registry(fixture.bundle());
    // A name of its own, so the source list stays as it was and the result can be read separately.
    const QString path = fixture.resourcePath("Rendered.plist");
    ASSERT_TRUE(registry.reRenderPresetSpecsThumbnails(path));

    const std::optional<QVariant> written = pf::PropertyList::readFile(path);
    // The value is dereferenced next, so a failed read has to end the test here.
    ASSERT_TRUE(written);
    const QVariantList presets = written->toMap().value("PresetEffects").toList();
    ASSERT_EQ(presets.size(), 2);
    // An entry that cannot be rendered is carried over unchanged at its position, and the rendered
    // one keeps its other keys, such as the name.
    EXPECT_EQ(presets.at(1), QVariant("junk"));
    const QVariantMap rendered = presets.at(0).toMap();
    EXPECT_EQ(rendered.value("name"), "Layers");
    for (const char* key : {"shapeThumbnail", "textThumbnail"}) {
        const QImage image = CatalogueResource::imageFromData(rendered.value(key).toByteArray());
        EXPECT_EQ(image.size(), QSize(64, 64)) << key;
        // A blank rendering would have the right size too, so more than 200 pixels must differ
        // from the background.
        EXPECT_GT(cataloguetest::inkedPixels(image), 200) << key;
    }
}

} // namespace
