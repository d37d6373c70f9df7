/*
 * Checks how a folder tree on disk turns into collections and items, against a small tree made
 * afresh in a temporary folder for each test. The root collection is created without listing
 * anything; the first subcollections() or items() call reads one level of the disk and later calls
 * return the same objects. That lets a test add files or set an ordering after SetUp, as long as
 * it does so before the first request. The path rules and the ordering are also called directly on
 * the source.
 */
#include <gtest/gtest.h>

#include <QUrl>

#include "CollectionTestSupport.h"
#include "collections/col_FileSystemDataSource.h"
#include "collections/col_Property.h"

using namespace coltest;

namespace {

// Root/ with four categories (one nested), hidden entries and a package.
class FileSystemSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folders are made out of name order, so the sorted listing the tests expect does not
        // simply mirror the order of creation.
        for (const char* file : {"Wedding/w1.txt", "Holiday/Snow/s.txt", "Holiday/h.txt", "Birthday/b.txt",
                                 "Anniversary/a.txt", "top.txt", ".DS_Store", ".svn/entries",
                                 "Viewer.app/Contents/Info.plist", "Birthday/.hidden.txt"})
            writeFile(path(QString::fromLatin1(file)), "x");
        mSource = std::make_shared<col_FileSystemDataSource>();
        mRoot = mSource->collectionForPath(path(QString()));
    }

    // An empty argument gives the root without a trailing slash, because the tests compare this
    // string with the stored path property character by character.
    QString path(const QString& relative) const
    {
        const QString root = mDir.path() + QStringLiteral("/Root");
        return relative.isEmpty() ? root : root + QLatin1Char('/') + relative;
    }

    QTemporaryDir mDir;
    std::shared_ptr<col_FileSystemDataSource> mSource;
    col_Collection::Ref mRoot;
};

} // namespace

TEST_F(FileSystemSourceTest, FoldersBecomeCollectionsAndFilesItems)
{
    EXPECT_EQ(mRoot->name(), QStringLiteral("Root"));
    EXPECT_EQ(mRoot->propertyForKey(key(col_Property::kCEPNPath)).toString(), path(QString()));
    // Creating the root has marked it as not loaded but has not read the disk; the status changes
    // with the first request below.
    EXPECT_EQ(mRoot->propertyForKey(key(col_Property::kCEPItemsLoadStatus)).toString(),
              key(col_Property::kLoadStatusNotLoaded));

    const auto children = mRoot->subcollections();
    EXPECT_EQ(names(children), (QStringList{"Anniversary", "Birthday", "Holiday", "Wedding"}));
    EXPECT_EQ(mRoot->propertyForKey(key(col_Property::kCEPSubcollectionsLoadStatus)).toString(),
              key(col_Property::kLoadStatusLoadComplete));
    // Equal lists of shared pointers: the folder was not turned into new collections a second
    // time.
    EXPECT_EQ(mRoot->subcollections(), children);

    const auto items = mRoot->items();
    // The root folder also holds .DS_Store and Viewer.app, and neither may show up here.
    ASSERT_EQ(names(items), QStringList{"top.txt"});
    EXPECT_EQ(items.first()->propertyForKey(key(col_Property::kCEPNUrl)).toUrl(),
              QUrl::fromLocalFile(path(QStringLiteral("top.txt"))));
    EXPECT_EQ(items.first()->dataSource(), mSource);

    // One level only, hidden files left out.
    EXPECT_EQ(names(children.at(1)->items()), QStringList{"b.txt"});
    // Index 2 is Holiday in the sorted list. Its s.txt lies one folder deeper and belongs to Snow,
    // so it is missing here.
    EXPECT_EQ(names(children.at(2)->items()), QStringList{"h.txt"});
    EXPECT_EQ(names(children.at(2)->subcollections()), QStringList{"Snow"});
    EXPECT_TRUE(children.at(0)->isLeaf());
    EXPECT_EQ(mSource->pathForCollection(*children.at(2)), path(QStringLiteral("Holiday")));
}

TEST_F(FileSystemSourceTest, HiddenAndPackageRules)
{
    EXPECT_TRUE(col_FileSystemDataSource::isHiddenAtPath(path(QStringLiteral(".svn"))));
    EXPECT_FALSE(mSource->shouldCreateCollectionForPath(path(QStringLiteral(".svn"))));
    // Viewer.app is a folder on disk but counts as a package, so it is not opened up as a
    // collection.
    EXPECT_FALSE(mSource->shouldCreateCollectionForPath(path(QStringLiteral("Viewer.app"))));
    EXPECT_FALSE(mSource->shouldCreateCollectionForPath(path(QStringLiteral("top.txt"))));
    EXPECT_FALSE(mSource->shouldCreateCollectionForPath(path(QStringLiteral("Missing"))));
    EXPECT_TRUE(mSource->shouldCreateCollectionForPath(path(QStringLiteral("Holiday"))));
    EXPECT_FALSE(mSource->shouldCreateItemForPath(path(QStringLiteral(".DS_Store"))));
    // The two rules do not overlap: a folder is refused as an item, just as top.txt is refused as
    // a collection above.
    EXPECT_FALSE(mSource->shouldCreateItemForPath(path(QStringLiteral("Holiday"))));
    EXPECT_FALSE(mSource->shouldCreateItemForPath(path(QStringLiteral("gone.txt"))));
    EXPECT_TRUE(mSource->shouldCreateItemForPath(path(QStringLiteral("top.txt"))));
    // An unreadable or missing folder lists as empty.
    EXPECT_TRUE(mSource->collectionsAtPath(path(QStringLiteral("Missing"))).isEmpty());
}

TEST_F(FileSystemSourceTest, OrderingBringsNamedFoldersFirst)
{
    // The list is handed over unsorted, which makes visible where the folders that are not named
    // in the ordering end up.
    QList<col_Collection::Ref> listed;
    for (const char* name : {"Anniversary", "Holiday", "Birthday", "Wedding"}) {
        auto collection = col_Collection::create();
        collection->setName(QString::fromLatin1(name));
        listed << collection;
    }
    // Each name found is swapped into the next front slot; the others are not shifted along. With
    // {Wedding, Anniversary}, Wedding trades places with Anniversary, giving Wedding, Holiday,
    // Birthday, Anniversary, and then Anniversary trades with Holiday, giving Wedding,
    // Anniversary, Birthday, Holiday. A name that matches no folder, such as Retirement, uses up
    // no slot, and case is ignored.
    const struct
    {
        QStringList ordering;
        QStringList expected;
    } cases[] = {
        {{"Birthday", "Holiday"}, {"Birthday", "Holiday", "Anniversary", "Wedding"}},
        {{"Retirement", "Birthday", "Holiday"}, {"Birthday", "Holiday", "Anniversary", "Wedding"}},
        {{"birthday"}, {"Birthday", "Holiday", "Anniversary", "Wedding"}},
        {{"Wedding", "Anniversary"}, {"Wedding", "Anniversary", "Birthday", "Holiday"}},
        {{}, {"Anniversary", "Holiday", "Birthday", "Wedding"}},
    };
    for (const auto& c : cases) {
        auto holder = col_Collection::create();
        holder->setProperty(key(col_Property::kCEPSubcollectionsOrdering), c.ordering);
        EXPECT_EQ(names(mSource->orderSubcollections(listed, *holder)), c.expected)
            << c.ordering.join(',').toStdString();
    }
    auto unordered = col_Collection::create();
    // A holder without the ordering property leaves the order untouched and does not fall back to
    // sorting.
    EXPECT_EQ(names(mSource->orderSubcollections(listed, *unordered)), names(listed));
    // A bag value of the wrong kind is reported and leaves the list as it was.
    unordered->setProperty(key(col_Property::kCEPSubcollectionsOrdering), 5);
    EXPECT_EQ(names(mSource->orderSubcollections(listed, *unordered)), names(listed));
}

TEST_F(FileSystemSourceTest, OnlyTheRootsOwnChildrenAreOrdered)
{
    // Added after SetUp but before anything is listed, so the lazy load still picks it up.
    writeFile(path(QStringLiteral("Holiday/Autumn/a.txt")), "x");
    mRoot->setProperty(key(col_Property::kCEPSubcollectionsOrdering), QStringList{"Wedding", "Snow"});
    const auto children = mRoot->subcollections();
    // Sorted order is Anniversary, Birthday, Holiday, Wedding; swapping Wedding to the front sends
    // Anniversary to the end. Snow is no child of the root and is passed over here.
    EXPECT_EQ(names(children), (QStringList{"Wedding", "Birthday", "Holiday", "Anniversary"}));
    // Snow is named in the root's ordering, yet Autumn stays first: a nested folder does not
    // inherit the ordering of the root.
    EXPECT_EQ(names(children.at(2)->subcollections()), (QStringList{"Autumn", "Snow"}));
}

TEST_F(FileSystemSourceTest, RelativePaths)
{
    writeFile(path(QStringLiteral("Cards/Birthday/c.txt")), "x");
    // The new folder sorts between Birthday and Holiday, hence index 2.
    auto cards = mRoot->subcollections().at(2);
    ASSERT_EQ(cards->name(), QStringLiteral("Cards"));
    auto birthday = cards->subcollections().at(0);
    // The root's own name is not part of a relative path, so the root itself gives an empty
    // string.
    EXPECT_EQ(mSource->relativePathForCollection(*mRoot), QString());
    EXPECT_EQ(mSource->relativePathForCollection(*cards), QStringLiteral("Cards"));
    EXPECT_EQ(mSource->relativePathForCollection(*birthday), QStringLiteral("Cards/Birthday"));

    // A collection of another source has no path here.
    auto foreign = col_Collection::create();
    // Having the path property is not enough: this collection carries a valid path but was not
    // made by mSource, so the answer is empty.
    foreign->setProperty(key(col_Property::kCEPNPath), path(QString()));
    EXPECT_EQ(mSource->pathForCollection(*foreign), QString());
}
