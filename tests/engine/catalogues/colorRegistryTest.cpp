/*
 * Exercises the colour code registry first on small property lists written to a temporary bundle,
 * then on the shared instance with its full catalogue. The fixture tests change or remove single
 * keys to show how a map fails by itself while the others keep answering, and they count error
 * reports through an observer. Where the observer is created matters: before the registry it also
 * receives loading reports, after it only those of lookups. The later tests pin fixed values,
 * check rules over all 256 codes, and convert to and from QColor.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <QDir>
#include <QTemporaryDir>

#include "engine/catalogues/colorRegistry.h"
#include "engine/catalogues/colorRegistryCPP.h"
#include "engine/catalogues/colorRegistryNSColorExt.h"
#include "foundation/CReportError.h"
#include "foundation/CReportErrorObserver.h"
#include "platform/Bundle.h"
#include "platform/PropertyList.h"

namespace {

// Collects report lines while it is in scope. Registering replaces the observer by pointer, so use
// one at a time and let its scope cover exactly the calls whose reports are counted.
class CollectingObserver : public CReportErrorObserver
{
public:
    CollectingObserver()
    {
        CReportError::InitErrorReporting(QString());
        CReportError::RegisterErrorObserver(this);
    }
    // Unregisters before the object goes away; otherwise the reporting code would keep a pointer
    // to a destroyed observer.
    ~CollectingObserver() override { CReportError::RegisterErrorObserver(nullptr); }
    void ReceiveErrorMessage(const char* line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

QVariantList numbers(std::initializer_list<int> values)
{
    QVariantList list;
    for (int v : values)
        list.append(qint64(v));
    return list;
}

// Components use the 16 bit range, so 65535 is full intensity, and alpha is fully opaque.
QVariantMap rgbEntry(int r, int g, int b)
{
    return {{"r", qint64(r)}, {"g", qint64(g)}, {"b", qint64(b)}, {"a", qint64(65535)}};
}

// A small catalogue: five codes, each map complete unless a test changes it.
QVariantMap smallMaps()
{
    QVariantMap maps;
    // Writes the three keys that belong to one map. The count is taken from the array, so they
    // agree until a test overwrites or removes one of them.
    const auto add = [&](const QString& title, const QVariantList& array) {
        maps.insert(title + " Map Version", qint64(1));
        maps.insert(title + " Map Count", qint64(array.size()));
        maps.insert(title + " Map", array);
    };
    // Indexed by swatch position, unlike the other maps, which are indexed by colour code.
    // Position 1 shows code 3, and code 4 has no swatch at all, which the lookup tests rely on.
    add("Swatch", numbers({0, 3, 1, 2}));
    add("Lighten", numbers({0, 1, 1, 2, 3}));
    add("Invert", numbers({0, 2, 1, 4, 3}));
    add("Mono", numbers({0, 1, 2, 1, 2}));
    // Codes 0 and 1 are both white, so the nearest colour search has to choose between them. Codes
    // 3 and 4 differ only in red, 1000 against 3000, which gives an exact midpoint at 2000.
    add("RGB", {rgbEntry(65535, 65535, 65535), rgbEntry(65535, 65535, 65535), rgbEntry(0, 0, 0),
                rgbEntry(1000, 0, 0), rgbEntry(3000, 0, 0)});
    QVariantList cmyk;
    // Cyan equals the code, so a result shows which entry it came from.
    for (int i = 0; i < 5; ++i)
        cmyk.append(QVariantMap{{"c", qint64(i)}, {"m", qint64(10)}, {"y", qint64(20)}, {"k", qint64(30)}});
    add("CMYK", cmyk);
    return maps;
}

// A bundle folder holding the given catalogue files.
class FixtureBundle
{
public:
    // Writes both catalogue files at once, creating the Resources folder first because the
    // temporary directory starts empty. The default names cover codes 0 to 2 only, so code 3 has
    // colours but no name.
    explicit FixtureBundle(const QVariantMap& maps, const QStringList& names = {"None", "White", "Black"})
    {
        QDir(mDir.path()).mkpath("Resources");
        pf::PropertyList::writeFile(QVariantMap{{"Color Code Names", names}},
                                    mDir.filePath("Resources/MWColorNames.plist"));
        pf::PropertyList::writeFile(maps, mDir.filePath("Resources/MWColorMaps.plist"));
    }
    // The folder is deleted together with the fixture, so keep the fixture alive while the bundle
    // is read.
    pf::Bundle bundle() const { return pf::Bundle(mDir.path()); }

private:
    QTemporaryDir mDir;
};

TEST(colorRegistryTest, AnswersLookupsFromTheLoadedMaps)
{
    const FixtureBundle fixture(smallMaps());
    const colorRegistry registry(fixture.bundle());
    EXPECT_EQ(registry.swatchCount(), 4);
    // Position 1 of {0, 3, 1, 2} holds 3; the reverse lookup below finds code 2 at position 3.
    EXPECT_EQ(registry.colorCodeForSwatchIndex(1), 3);
    EXPECT_EQ(registry.swatchIndexForColorCode(2), 3);
    EXPECT_EQ(registry.lightenColorCode(4), 3);
    EXPECT_EQ(registry.invertColorCode(3), 4);
    EXPECT_EQ(registry.monoColorCode(4), 2);
    EXPECT_EQ(registry.rgbColorCode(3), (RGBColor{1000, 0, 0}));
    EXPECT_EQ(registry.icmykColorCode(2), (s_IntCMYK{2, 10, 20, 30}));
    EXPECT_EQ(registry.nameForColorCode(2), "Black");
}

TEST(colorRegistryTest, FailedLookupsReportAndAnswerNeutralValues)
{
    const FixtureBundle fixture(smallMaps());
    const colorRegistry registry(fixture.bundle());
    // Created after the registry, so only the failing lookups below are counted.
    CollectingObserver observer;
    EXPECT_EQ(registry.lightenColorCode(200), 0);
    // 5 is the first code past the five entries. A failed RGB lookup answers white, whereas a
    // failed CMYK lookup answers all zeros.
    EXPECT_EQ(registry.rgbColorCode(5), (RGBColor{65535, 65535, 65535}));
    EXPECT_EQ(registry.icmykColorCode(9), s_IntCMYK{});
    EXPECT_EQ(registry.colorCodeForSwatchIndex(4), 0);
    EXPECT_EQ(registry.colorCodeForSwatchIndex(-1), 0);
    EXPECT_TRUE(registry.nameForColorCode(3).isNull());
    // Six failing lookups, one report for each.
    EXPECT_EQ(observer.lines.size(), 6u);

    // A code no swatch shows answers position 0 without a report.
    observer.lines.clear();
    EXPECT_EQ(registry.swatchIndexForColorCode(4), 0);
    EXPECT_TRUE(observer.lines.empty());
}

TEST(colorRegistryTest, MapOfAnotherVersionStaysEmptyWhileTheOthersWork)
{
    QVariantMap maps = smallMaps();
    maps.insert("Lighten Map Version", qint64(2));
    const FixtureBundle fixture(maps);
    // Has to exist before the registry, because the version mismatch is reported while loading.
    CollectingObserver observer;
    const colorRegistry registry(fixture.bundle());
    EXPECT_EQ(observer.lines.size(), 1u);
    EXPECT_EQ(registry.lightenColorCode(4), 0);
    // The total is cumulative: one report from loading and one from the lookup in the empty map.
    EXPECT_EQ(observer.lines.size(), 2u);
    EXPECT_EQ(registry.invertColorCode(3), 4);
}

TEST(colorRegistryTest, CountLimitsLookupsAndMissingKeysEmptyTheMap)
{
    QVariantMap maps = smallMaps();
    // A count of 2 admits codes 0 and 1 only, though the array still has five entries.
    maps.insert("Invert Map Count", qint64(2));
    maps.remove("Mono Map Count");
    maps.remove("RGB Map");
    const FixtureBundle fixture(maps);
    const colorRegistry registry(fixture.bundle());
    EXPECT_EQ(registry.invertColorCode(1), 2);
    EXPECT_EQ(registry.invertColorCode(3), 0); // beyond the count although the array has it
    EXPECT_EQ(registry.monoColorCode(1), 0);
    // With its array in place code 2 would be black, so white shows that the map is empty.
    EXPECT_EQ(registry.rgbColorCode(2), (RGBColor{65535, 65535, 65535}));
}

// The directory does not even have a Resources folder. Loading reports the failure, and lookups
// then give the same neutral answers as for codes out of range.
TEST(colorRegistryTest, MissingResourcesLeaveEveryMapEmpty)
{
    QTemporaryDir empty;
    CollectingObserver observer;
    const colorRegistry registry{pf::Bundle(empty.path())};
    EXPECT_FALSE(observer.lines.empty());
    EXPECT_EQ(registry.swatchCount(), 0);
    EXPECT_EQ(registry.invertColorCode(1), 0);
    EXPECT_TRUE(registry.nameForColorCode(1).isNull());
}

TEST(colorRegistryTest, NearestColourSearch)
{
    const FixtureBundle fixture(smallMaps());
    const colorRegistry registry(fixture.bundle());
    // Exactly between codes 3 (1000) and 4 (3000): the lower code wins.
    EXPECT_EQ(registry.matchRGBToColorCode({2000, 0, 0}), 3);
    // One step past the midpoint the distances are 1001 to code 3 and 999 to code 4.
    EXPECT_EQ(registry.matchRGBToColorCode({2001, 0, 0}), 4);
    // Opaque white is code 1, never "no colour".
    EXPECT_EQ(registry.matchRGBToColorCode({65535, 65535, 65535}), 1);
}

TEST(colorRegistryTest, DeveloperToolsWriteTheMapsBackReadably)
{
    const FixtureBundle fixture(smallMaps());
    colorRegistry registry(fixture.bundle());
    QTemporaryDir out;
    // The output directory is laid out like a bundle, so a second registry can load the saved file
    // by the usual path. Only the maps are written there, so names are not compared.
    QDir(out.path()).mkpath("Resources");
    ASSERT_TRUE(registry.saveColormaps(out.filePath("Resources/MWColorMaps.plist")));
    const colorRegistry reloaded{pf::Bundle(out.path())};
    for (int code = 0; code < 5; ++code) {
        EXPECT_EQ(reloaded.invertColorCode(uint8_t(code)), registry.invertColorCode(uint8_t(code)));
        EXPECT_EQ(reloaded.rgbColorCode(uint8_t(code)), registry.rgbColorCode(uint8_t(code)));
    }
    EXPECT_EQ(reloaded.swatchCount(), 4);
}

// The shipped catalogue.

TEST(ShippedColorCatalogueTest, KeepsTheFixedValues)
{
    const colorRegistry* registry = colorRegistry::sharedInstance();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(registry->swatchCount(), 252);
    EXPECT_EQ(registry->rgbColorCode(1), (RGBColor{65535, 65535, 65535}));
    EXPECT_EQ(registry->rgbColorCode(2), (RGBColor{61680, 61680, 61680}));
    EXPECT_EQ(registry->rgbColorCode(16), (RGBColor{3855, 3855, 3855}));
    EXPECT_EQ(registry->rgbColorCode(17), (RGBColor{0, 0, 0}));
    EXPECT_EQ(registry->rgbColorCode(21), (RGBColor{21140, 10570, 0}));
    EXPECT_EQ(registry->icmykColorCode(22), (s_IntCMYK{98, 71, 0, 0}));
    EXPECT_EQ(registry->icmykColorCode(254), (s_IntCMYK{0, 0, 0, 100}));
    EXPECT_EQ(registry->icmykColorCode(255), (s_IntCMYK{0, 0, 0, 100}));
    // Black in percent for codes 1 to 17, in sixteenths of 100 rounded to whole numbers: code 3 is
    // 12.5 and becomes 13, code 4 is 18.75 and becomes 19.
    const int greyBlack[] = {0, 6, 13, 19, 25, 31, 38, 44, 50, 56, 63, 69, 75, 81, 88, 94, 100};
    for (int code = 1; code <= 17; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(registry->icmykColorCode(uint8_t(code)),
                  (s_IntCMYK{0, 0, 0, uint8_t(greyBlack[code - 1])}));
        // The greys mirror around code 9: 1 and 17 swap, and 9 stays 9.
        EXPECT_EQ(registry->invertColorCode(uint8_t(code)), 18 - code);
        EXPECT_EQ(registry->colorCodeForSwatchIndex(code), code);
    }
    // Inverting is not its own reverse everywhere: 18 gives 17, but 17 gives 1.
    EXPECT_EQ(registry->invertColorCode(18), 17);
    EXPECT_EQ(registry->invertColorCode(20), 33);
    EXPECT_EQ(registry->invertColorCode(21), 31);
    EXPECT_EQ(registry->invertColorCode(22), 29);
    // Swatch positions equal codes up to 17 but run behind later, since 252 positions cannot show
    // all 256 codes: position 23 is code 24 and position 26 is code 28.
    EXPECT_EQ(registry->colorCodeForSwatchIndex(23), 24);
    EXPECT_EQ(registry->colorCodeForSwatchIndex(26), 28);
}

TEST(ShippedColorCatalogueTest, EveryCodeHasANameAndCounterpartsInRange)
{
    CollectingObserver observer;
    const colorRegistry* registry = colorRegistry::sharedInstance();
    std::set<QString> names;
    std::set<int> swatches;
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        const uint8_t c = uint8_t(code);
        // Sets drop duplicates, so the sizes checked after the loop prove that names and swatch
        // codes are all different.
        names.insert(registry->nameForColorCode(c));
        // Only "no colour" maps to "no colour".
        EXPECT_EQ(registry->lightenColorCode(c) == 0, code == 0);
        EXPECT_EQ(registry->invertColorCode(c) == 0, code == 0);
        const uint8_t mono = registry->monoColorCode(c);
        // The monochrome counterpart of a real colour lies among codes 1 to 17.
        EXPECT_TRUE(code == 0 ? mono == 0 : mono >= 1 && mono <= 17);
        // Codes 252 to 255 are not valid positions and would be reported, so they ask for position
        // 0 again, which adds nothing new to the set.
        swatches.insert(registry->colorCodeForSwatchIndex(code < 252 ? code : 0));
    }
    EXPECT_EQ(names.size(), 256u);
    EXPECT_EQ(swatches.size(), 252u);
    EXPECT_TRUE(observer.lines.empty());
}

// Code 34 is matched to itself, while the colour of code 35 is replaced by its monochrome
// counterpart.
TEST(ShippedColorCatalogueTest, MonochromeMatchKeepsTheBasicCodes)
{
    const colorRegistry* registry = colorRegistry::sharedInstance();
    const RGBColor maroon = registry->rgbColorCode(34);
    EXPECT_EQ(registry->matchRGBToMonoColorCode(maroon), 34);
    const RGBColor firstFamilyColour = registry->rgbColorCode(35);
    EXPECT_EQ(registry->matchRGBToMonoColorCode(firstFamilyColour), registry->monoColorCode(35));
}

TEST(ShippedColorCatalogueTest, CatalogueFaces)
{
    EXPECT_EQ(colorRegistryCPP::GetNameOfColorCode(17), "Black");
    EXPECT_EQ(colorRegistryCPP::SwatchIndexToColorCode(23), 24);
    // The largest 32 bit value must be rejected as out of range and not wrap to a valid position.
    EXPECT_EQ(colorRegistryCPP::SwatchIndexToColorCode(0xFFFFFFFFul), 0);
    EXPECT_EQ(colorRegistryCPP::ColorCodeToSwatchIndex(24), 23);
    EXPECT_EQ(LightenColorCode(0), 0);
    EXPECT_EQ(MonoColorCode(17), 17);
    EXPECT_EQ(RGBColorCode(17), (RGBColor{0, 0, 0}));
    // Cyan sits in the lowest byte and magenta in the next: 98 + 71 * 256 = 18274. Yellow and
    // black are 0 for this code.
    EXPECT_EQ(CMYKColorCode(22), 98u | 71u << 8);
}

TEST(ShippedColorCatalogueTest, InterfaceColours)
{
    using namespace colorRegistryNSColorExt;
    EXPECT_EQ(colorFromDapColor(0).alpha(), 0);
    EXPECT_EQ(colorFromDapColor(17), QColor(0, 0, 0));
    // Zero alpha decides before the components do: transparent red is "no colour", not a red code.
    EXPECT_EQ(dapColor(QColor(255, 0, 0, 0)), 0);
    EXPECT_EQ(dapColor(QColor(Qt::white)), 1);
    EXPECT_EQ(dapColor(QColor(Qt::black)), 17);
    EXPECT_EQ(rgbColor(QColor(0, 0, 0, 0)), (RGBColor{65535, 65535, 65535}));
    EXPECT_EQ(rgbColor(QColor::fromRgbF(1.0f, 0.5f, 0.0f)).red, 65535);
    // Every code's colour finds its way back to a code of the same colour.
    const colorRegistry* registry = colorRegistry::sharedInstance();
    for (int code = 1; code < 256; ++code) {
        SCOPED_TRACE(code);
        const uint8_t back = dapColor(colorFromDapColor(uint8_t(code)));
        // Compares colours and not codes, because codes that share a colour cannot be told apart
        // on the way back. Code 0 is left out of the loop since it is transparent.
        EXPECT_EQ(registry->rgbColorCode(back), registry->rgbColorCode(uint8_t(code)));
    }
}

} // namespace
