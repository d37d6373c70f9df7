/*
 * Checks the clip-art registry and the trees it builds: which files and folders are listed, how
 * pictures are scaled, and how paths are stored and found again. The fixture makes a small root of
 * real pictures and points the process-wide graphics path at it, so path lookups and tree agree on
 * one folder. A test then calls tree(), which creates a new registry, before it uses the registry
 * member. One test instead runs on the shared registry with the clip art that comes with the
 * program, and the last one redirects the desktop's Pictures folder.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QImage>
#include <QImageWriter>

#include "BrowseTestSupport.h"
#include "collections/col_GraphicCollectionDataSource.h"
#include "collections/col_GraphicItemDataSource.h"
#include "collections/col_GraphicRegistry.h"
#include "document/mw_GraphicPaths.h"
#include "support/TestSupport.h"

using coltest::key;
using coltest::names;
using coltest::writeFile;

namespace {

// A clip-art root: Birds (with a hidden "_Drafts" folder and an "_test" file), Shapes, a text file.
class GraphicCollections : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QImage picture = browsetest::cardPicture(Qt::darkCyan);
        for (const char* file :
             {"Birds/Eagle.png", "Birds/_test.png", "Birds/_Drafts/picture.png", "Shapes/Star.png"}) {
            // QImage::save does not create folders, so the parent has to exist first.
            QDir().mkpath(QFileInfo(path(file)).path());
            ASSERT_TRUE(picture.save(path(file), "PNG"));
        }
        writeFile(path("Birds/notes.txt"), "not a picture");
        writeFile(path("Birds/.hidden.png"), "");
        // Relative paths and settings are resolved against this path, so it must be set before a
        // test builds its tree.
        mw_GraphicPaths::setGraphicsPath(root.path());
    }
    // The path is global state. Left as it was, it would point later tests at a temporary folder
    // that has been deleted.
    void TearDown() override { mw_GraphicPaths::setGraphicsPath(QString()); }

    QString path(const char* relative) const
    {
        return QDir(root.path()).filePath(QString::fromLatin1(relative));
    }

    // Each call replaces the registry held by the fixture, since designer mode is fixed when it is
    // constructed. The registry pointer is null until the first call.
    std::shared_ptr<col_Collection> tree(bool designer)
    {
        registry = std::make_unique<col_GraphicRegistry>(
            QVariantMap{{QStringLiteral("Graphics"), QStringLiteral("unused")},
                        {QStringLiteral("BasicShapes"), QStringLiteral("Shapes")},
                        {QStringLiteral("BasicShapeSquareFileName"), QStringLiteral("Star.png")}},
            designer);
        return registry->createCollectionForPath(root.path(), QStringLiteral("Clip Art"));
    }

    QTemporaryDir root;
    std::unique_ptr<col_GraphicRegistry> registry;
};

TEST_F(GraphicCollections, DesignerModeDecidesWhatUnderscoresHide)
{
    // The mode decides about the _Drafts folder and the _test file. The picture inside _Drafts is
    // listed among the items of Birds in both modes, even where its folder is hidden.
    const struct
    {
        bool designer;
        QStringList birdsFolders;
        QStringList birdsItems;
    } cases[] = {
        {false, {}, {"Eagle", "picture"}},
        {true, {"_Drafts"}, {"_test", "Eagle", "picture"}},
    };
    for (const auto& test : cases) {
        const auto clipArt = tree(test.designer);
        ASSERT_TRUE(clipArt);
        EXPECT_EQ(names(clipArt->subcollections()), (QStringList{"Birds", "Shapes"}));
        const auto birds = clipArt->subcollections().first();
        EXPECT_EQ(names(birds->subcollections()), test.birdsFolders) << test.designer;
        QStringList items = names(birds->items());
        // The test does not depend on the order of the items. When case is ignored, the underscore
        // (95) sorts before e (101), so _test comes ahead of Eagle.
        items.sort(Qt::CaseInsensitive);
        EXPECT_EQ(items, test.birdsItems) << test.designer;
    }
}

TEST_F(GraphicCollections, ThumbnailsComeAtTheLevelOfDetail)
{
    // Much larger than any level and not square, so the scaled sizes show both the chosen level
    // and the kept proportions.
    QImage big(1200, 900, QImage::Format_RGB32);
    big.fill(Qt::red);
    ASSERT_TRUE(big.save(path("Shapes/Big.jpg"), "JPEG"));
    const auto shapes = tree(false)->subcollections().at(1);
    std::shared_ptr<col_Item> item;
    for (const auto& candidate : shapes->items())
        if (candidate->name() == "Big")
            item = candidate;
    ASSERT_TRUE(item);
    EXPECT_EQ(item->imageForSize(QSizeF(512, 512)).width(), 512);
    // A request for 200 is answered with the next level up, 256, and not scaled to the exact size.
    EXPECT_EQ(item->imageForSize(QSizeF(200, 200)).width(), 256);
    // The longer side becomes 128, and 900 * 128 / 1200 gives a height of 96. The requested 100 by
    // 60 chooses the level but does not shape the result.
    EXPECT_EQ(item->imageForSize(QSizeF(100, 60)).size(), QSize(128, 96));

    // A loader made for a worker reads no item when it runs: it draws the same after its item has lost
    // its source.
    const std::function<QImage()> loader = item->imageLoaderForSize(QSizeF(200, 200));
    ASSERT_TRUE(loader);
    // Whatever the loader needs must have been captured when it was made, because from here on the
    // item can no longer reach its source.
    item->setDataSource(nullptr);
    EXPECT_EQ(loader().width(), 256);
    // Without a source there is nothing to load from, so the item returns an empty function rather
    // than one that yields a null image.
    EXPECT_FALSE(item->imageLoaderForSize(QSizeF(200, 200)));
    EXPECT_TRUE(item->imageWithParameters({{QStringLiteral("thumbId"), QStringLiteral("0")}}).isNull());
}

TEST_F(GraphicCollections, RegistryPathsAndLookups)
{
    const auto clipArt = tree(false);
    const QString eagle = path("Birds/Eagle.png");
    // The root is compared ignoring case.
    EXPECT_EQ(col_GraphicRegistry::relativeToGraphicPathOfPath(root.path().toUpper() + "/Birds/Eagle.png"),
              "/Birds/Eagle.png");
    EXPECT_EQ(col_GraphicRegistry::relativeToGraphicPathOfPath(eagle), "/Birds/Eagle.png");
    // The root itself has nothing left after the prefix is cut off, which gives the same empty
    // result as a path outside the root.
    EXPECT_TRUE(col_GraphicRegistry::relativeToGraphicPathOfPath(root.path()).isEmpty());
    EXPECT_TRUE(
        col_GraphicRegistry::relativeToGraphicPathOfPath(QStringLiteral("/elsewhere/x.png")).isEmpty());
    const QString stored = col_GraphicRegistry::relativeToGraphicPathWithPrefixOfPath(eagle);
    EXPECT_EQ(stored, "[**REL**]/Birds/Eagle.png");
    // Composing a path that already has the prefix must return it unchanged, so that repeated
    // saving does not stack prefixes.
    EXPECT_EQ(col_GraphicRegistry::composeRelativeGraphicPath(stored), stored);
    EXPECT_EQ(col_GraphicRegistry::pathWithoutResourceID(QStringLiteral("/a/b.png?ResID=12")), "/a/b.png");

    const QList<std::shared_ptr<col_Item>> birds = clipArt->subcollections().first()->items();
    // The position of Eagle is looked up instead of assumed, because the order of the items within
    // a folder is not what this test checks.
    const auto eagleItem =
        std::find_if(birds.begin(), birds.end(), [](const auto& item) { return item->name() == "Eagle"; });
    ASSERT_NE(eagleItem, birds.end());
    const std::optional<ns_IndexPathExt::IndexPath> found =
        col_GraphicRegistry::indexPathFromItemPath(eagle, clipArt);
    ASSERT_TRUE(found);
    // The path names the folder first and the item second: Birds is subcollection 0 of the clip
    // art, followed by the position of Eagle among its items.
    EXPECT_EQ(*found, (ns_IndexPathExt::IndexPath{0, qsizetype(eagleItem - birds.begin())}));
    EXPECT_FALSE(col_GraphicRegistry::indexPathFromItemPath(path("Birds/Missing.png"), clipArt));

    // Put together from two settings under the graphics path: the folder Shapes and the file name
    // Star.png.
    EXPECT_EQ(registry->basicShapeSquarePath(), path("Shapes/Star.png"));
    EXPECT_EQ(registry->basicShapeCirclePath(), QString("")); // no such setting
    EXPECT_EQ(registry->defaultPhotoFramePath(), QString(""));
    EXPECT_TRUE(col_GraphicRegistry::isPlaceholderPath(QStringLiteral("/x/_My Images/Placeholders/a.png")));
    EXPECT_FALSE(col_GraphicRegistry::isPlaceholderPath(path("Birds/Eagle.png")));
}

TEST(GraphicRegistryBundle, ShipsItsClipArtAndPlaceholder)
{
    // Uses no fixture, so it needs the default graphics path back in force; a path left over from
    // another test would send the lookups elsewhere.
    col_GraphicRegistry& registry = col_GraphicRegistry::sharedRegistry();
    const auto clipArt = registry.graphicsCollection();
    ASSERT_TRUE(clipArt);
    EXPECT_GE(clipArt->subcollections().size(), 5);
    // These settings must lead to files that exist on disk. A misspelt name in the settings would
    // otherwise go unnoticed until someone used the shape.
    for (const auto& basic : {registry.basicShapeSquarePath(), registry.basicShapeCirclePath(),
                              registry.basicShapeTrianglePath(), registry.preloadEPSFilePath()})
        EXPECT_TRUE(QFileInfo(basic).isFile()) << basic.toStdString();
    for (const auto& content : {registry.framesCollection(), registry.bordersCollection(),
                                registry.backgroundsCollection(), registry.basicShapesCollection()}) {
        ASSERT_TRUE(content);
        EXPECT_FALSE(content->items().isEmpty()) << content->name().toStdString();
    }
    EXPECT_FALSE(registry.imageOfSystem(col_GraphicRegistry::SystemImage::PlacePhotoHere).data.isEmpty());
    // A reserved slot has no picture and must answer with empty data.
    EXPECT_TRUE(registry.imageOfSystem(col_GraphicRegistry::SystemImage::Reserved1).data.isEmpty());
    EXPECT_TRUE(QFileInfo(col_GraphicRegistry::graphicsPathForContentFolder(registry.defaultPhotoFramePath()))
                    .isFile());
}

} // namespace

namespace {

// The person's photos are their Pictures folder as the desktop names it (XDG_PICTURES_DIR), shown as
// "Pictures" whatever the folder is called, with its pictures and folders; none when it is missing.
TEST_F(GraphicCollections, PhotosAreThePicturesFolderOfTheDesktop)
{
    const QString config =
        qEnvironmentVariable("XDG_CONFIG_HOME", QDir::home().filePath(QStringLiteral(".config")));
    const QString settings = QDir(config).filePath(QStringLiteral("user-dirs.dirs"));
    // The test overwrites the user's own settings file, so the content is kept here and written
    // back by the last lines.
    const QByteArray saved = pwtest::readFile(settings);
    QDir().mkpath(config);
    writeFile(settings, "XDG_PICTURES_DIR=\"" + root.path().toUtf8() + "/Birds\"\n");
    (void)tree(false);
    // The folder on disk is called Birds, so the name "Pictures" cannot have come from the path.
    const auto pictures = registry->userPicturesCollection();
    ASSERT_TRUE(pictures);
    EXPECT_EQ(pictures->name(), QStringLiteral("Pictures"));
    EXPECT_TRUE(names(pictures->items()).contains(QStringLiteral("Eagle")));

    writeFile(settings, "XDG_PICTURES_DIR=\"" + root.path().toUtf8() + "/Missing\"\n");
    // The same registry now returns nothing, which shows that the setting is looked up per request
    // and not remembered from the first call.
    EXPECT_FALSE(registry->userPicturesCollection());
    // Empty content stands for a file that was not there before, so it is removed rather than left
    // behind empty.
    if (saved.isEmpty())
        QFile::remove(settings);
    else
        writeFile(settings, saved);
}

} // namespace
