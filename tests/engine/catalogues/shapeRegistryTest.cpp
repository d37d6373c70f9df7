/*
 * Writes shape catalogues into a fixture bundle and checks what a registry built from them returns
 * by index and by shape ID. The catalogue must be written before the registry is constructed,
 * because loading happens in the constructor. Log counts are taken in stages to keep reports from
 * loading apart from reports caused by lookups.
 */
#include <gtest/gtest.h>

#include "CatalogueFixture.h"
#include "engine/catalogues/CatalogueResource.h"
#include "engine/catalogues/shapeRegistry.h"
#include "foundation/ErrorLogCapture.h"

namespace {

using cataloguetest::FixtureBundle;

TEST(shapeRegistryTest, EntriesKeepTheirPlaceWithOrWithoutAPicture)
{
    FixtureBundle fixture;
    // Indices 0 and 3 share the ID 17. An entry whose thumbnail is bad or absent must still occupy
    // its index, or the later ones would shift.
    const QVariantList shapes{
        QVariantMap{{"ShapeID", qint64(17)}, {"Name", "Arch"}, {"Thumbnail", cataloguetest::pngBytes()}},
        QVariantMap{{"ShapeID", qint64(3)}, {"Name", "Slope"}, {"Thumbnail", QByteArray("not an image")}},
        QVariantMap{{"ShapeID", qint64(-1)}, {"Name", "Odd"}},
        QVariantMap{
            {"ShapeID", qint64(17)}, {"Name", "Arch again"}, {"Thumbnail", cataloguetest::pngBytes()}},
    };
    fixture.writePlist("MWShapes", QVariantMap{{"Shapes", shapes}});
    ErrorLogCapture log;
    const shapeRegistry registry(fixture.bundle());
    EXPECT_EQ(log.take(), 2u); // the bytes that are no picture, the missing picture

    ASSERT_EQ(registry.shapesCount(), 4);
    EXPECT_EQ(registry.shapeIDAtIndex(1), 3);
    EXPECT_EQ(registry.shapeNameAtIndex(1), "Slope");
    EXPECT_TRUE(registry.shapeThumbnailAtIndex(1).isNull());
    EXPECT_FALSE(registry.shapeThumbnailAtIndex(0).isNull());
    // -1 is 0xFFFF as 16 bits, and its low 8 bits are 0xFF, which is 255.
    EXPECT_EQ(registry.shapeIDAtIndex(2), 255); // read as 16 bits, masked to 8
    // For a duplicated ID the later entry wins, here index 3 over index 0.
    EXPECT_EQ(registry.indexOfShapeID(17), 3u);
    EXPECT_EQ(registry.indexOfShapeID(5), CatalogueResource::kNotFound);
    EXPECT_EQ(log.take(), 0u);

    EXPECT_EQ(registry.shapeIDAtIndex(-1), shapeRegistry::kNoShapeID);
    EXPECT_EQ(registry.shapeIDAtIndex(4), shapeRegistry::kNoShapeID);
    EXPECT_TRUE(registry.shapeNameAtIndex(4).isNull());
    // The three out-of-range lookups leave one report apiece.
    EXPECT_EQ(log.take(), 3u);
}

TEST(shapeRegistryTest, CatalogueThatCannotBeReadLeavesTheRegistryEmpty)
{
    FixtureBundle fixture;
    // The text ends before its closing tags, so it cannot be parsed as a property list.
    fixture.writeFile("MWShapes.plist", "<plist><dict><key>Shapes</key>");
    ErrorLogCapture log;
    const shapeRegistry registry(fixture.bundle());
    EXPECT_GE(log.take(), 1u);
    EXPECT_EQ(registry.shapesCount(), 0);
    EXPECT_EQ(registry.indexOfShapeID(0), CatalogueResource::kNotFound);
    EXPECT_EQ(log.take(), 2u);
}

TEST(shapeRegistryTest, RenderedPictureShowsTheBentShape)
{
    const QImage flat = shapeRegistry::renderThumbnail(0);
    const QImage arch = shapeRegistry::renderThumbnail(17);
    ASSERT_EQ(flat.size(), QSize(shapeRegistry::kThumbnailSize, shapeRegistry::kThumbnailSize));
    EXPECT_GT(cataloguetest::inkedPixels(flat), 1000);
    EXPECT_GT(cataloguetest::inkedPixels(arch), 500);
    EXPECT_NE(flat, arch);
}

} // namespace
