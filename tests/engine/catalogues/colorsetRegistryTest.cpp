/*
 * Tests the colour set registry on a three-entry catalogue in a temporary bundle, and the record
 * that stores one set's surface colours. Lookups, thumbnail loading and unreadable catalogues are
 * each checked for the answer given and for the number of errors reported. Taking the count from
 * the log also resets it, so every check covers only the calls since the previous one.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "CatalogueFixture.h"
#include "engine/catalogues/CatalogueResource.h"
#include "engine/catalogues/colorsetRegistry.h"
#include "engine/catalogues/colorsetRegistryCPP.h"
#include "engine/catalogues/mw_ColorSet.h"
#include "foundation/ErrorLogCapture.h"

namespace {

using cataloguetest::FixtureBundle;

QVariantMap entry(int id, const QString& name, const QString& thumbnail)
{
    return {{"ColorsetID", qint64(id)}, {"Name", name}, {"Thumbnail", thumbnail}};
}

// Three sets, the last two sharing an identifier; one thumbnail file.
FixtureBundle threeSets()
{
    FixtureBundle fixture;
    fixture.writePlist(
        "MWColorsets",
        QVariantMap{{"Colorsets", QVariantList{entry(8, "Red", "SetRed"), entry(16, "Blue", ""),
                                               entry(16, "Green", "SetGreen")}}});
    // Only the first set gets a picture. The second has an empty thumbnail name and the third
    // names a file that does not exist, which gives two different ways to fail.
    fixture.writeFile("SetRed.png", cataloguetest::pngBytes());
    return fixture;
}

TEST(colorsetRegistryTest, LooksUpEntriesByIndexAndIdentifier)
{
    const FixtureBundle fixture = threeSets();
    ErrorLogCapture log;
    const colorsetRegistry registry(fixture.bundle());
    EXPECT_EQ(registry.colorsetsCount(), 3);
    EXPECT_EQ(registry.colorsetIDAtIndex(1), 16);
    EXPECT_EQ(registry.colorsetNameAtIndex(0), "Red");
    // A shared identifier: the index is the later entry's, the name the earlier one's.
    EXPECT_EQ(registry.indexOfColorsetID(16), 2u);
    EXPECT_EQ(registry.nameForColorSetID(16), "Blue");
    // Searching for an unlisted identifier is silent, as the zero count below confirms, while
    // asking for its name is reported.
    EXPECT_EQ(registry.indexOfColorsetID(24), CatalogueResource::kNotFound);
    EXPECT_EQ(registry.nameForColorSetID(colorsetRegistry::kPresetColorsetID), "Preset");
    EXPECT_EQ(log.take(), 0u);

    // The calls run while the array is initialised, so by the time the loop starts all reports are
    // in, one per row.
    struct Failure
    {
        const char* what;
        bool failed;
    } failures[] = {
        {"id below", registry.colorsetIDAtIndex(-1) == colorsetRegistry::kNoColorsetID},
        {"id beyond", registry.colorsetIDAtIndex(3) == colorsetRegistry::kNoColorsetID},
        {"name beyond", registry.colorsetNameAtIndex(3).isNull()},
        {"unlisted name", registry.nameForColorSetID(24).isNull()},
    };
    for (const Failure& f : failures)
        EXPECT_TRUE(f.failed) << f.what;
    EXPECT_EQ(log.take(), std::size(failures));
}

TEST(colorsetRegistryTest, ThumbnailsLoadOnceAndMissingOnesReportEachTime)
{
    const FixtureBundle fixture = threeSets();
    ErrorLogCapture log;
    colorsetRegistry registry(fixture.bundle());
    EXPECT_FALSE(registry.colorsetThumbnailAtIndex(0).isNull());
    // Kept from the first request.
    QFile::remove(fixture.resourcePath("SetRed.png"));
    // The file is gone by now, so this picture can only come from memory.
    EXPECT_FALSE(registry.colorsetThumbnailAtIndex(0).isNull());
    EXPECT_EQ(log.take(), 0u);
    // An empty name, and a name without a file.
    for (int index : {1, 1, 2}) {
        EXPECT_TRUE(registry.colorsetThumbnailAtIndex(index).isNull());
        EXPECT_EQ(log.take(), 1u) << index;
    }
}

TEST(colorsetRegistryTest, CatalogueThatCannotBeReadLeavesTheRegistryEmpty)
{
    const struct
    {
        const char* what;
        QByteArray file; // empty: no file
    } cases[] = {
        {"missing", {}},
        {"malformed", "<?xml version=\"1.0\"?><plist><dict><key>Colorsets</key><array><dict>"},
        {"not a dictionary", "<?xml version=\"1.0\"?><plist><array/></plist>"},
        {"no list", "<?xml version=\"1.0\"?><plist><dict/></plist>"},
    };
    // Every kind of bad file must end in the same state: no sets, nothing found, and the preset
    // name still available because it does not depend on the catalogue.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureBundle fixture;
        if (!c.file.isEmpty())
            fixture.writeFile("MWColorsets.plist", c.file);
        ErrorLogCapture log;
        const colorsetRegistry registry(fixture.bundle());
        EXPECT_GE(log.take(), 1u);
        EXPECT_EQ(registry.colorsetsCount(), 0);
        EXPECT_EQ(registry.indexOfColorsetID(8), CatalogueResource::kNotFound);
        EXPECT_TRUE(registry.nameForColorSetID(8).isNull());
        EXPECT_EQ(registry.nameForColorSetID(255), "Preset");
    }
}

TEST(colorsetRegistryTest, ColourSetRecordKeepsItsSurfaces)
{
    mw_ColorSet set(mw_SColorSet{0x1234, 7, {}});
    // The colour comes first and the surface second. Surface 22 is the last one accepted; 23 and
    // -1 are reported below.
    set.setColorIndex(40, 22);
    EXPECT_EQ(set.colorAtIndex(22), 40);
    EXPECT_EQ(set.colorSetFlags(), 0x1234);
    EXPECT_EQ(set.colorClass(), 7);
    ErrorLogCapture log;
    EXPECT_EQ(set.colorAtIndex(23), 0);
    set.setColorIndex(9, -1);
    EXPECT_EQ(log.take(), 2u);
    // The rejected write to surface -1 must not have landed in the first slot.
    EXPECT_EQ(set.colorSet().colorIndexes[0], 0);
}

} // namespace
