/*
 * Exercises collections, their property bag, items and the level-of-detail arithmetic in memory,
 * without touching the disk. The lazy-loading tests share one path: a collection marked as not
 * loaded asks its source on the first subcollections() call, the source goes through populateOnce,
 * and a counter shows how often a list was really built. Without the not-loaded mark the source
 * builds nothing, so the tests set it by hand wherever a level has to load. The remaining tests
 * use objects that have no source.
 */
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QUrl>

#include "CollectionTestSupport.h"
#include "collections/col_CollectionExtention.h"
#include "collections/col_DataSource.h"
#include "collections/col_Property.h"
#include "platform/KeyValue.h"

using namespace coltest;

namespace {

// Fills a collection with `children` subcollections on first request and counts the requests that
// built something.
class CountingSource : public col_DataSource
{
public:
    // The lambda holds the real work and populateOnce decides by the load status whether it runs.
    // A request that finds the list loaded, or no status at all, therefore leaves the counter
    // alone.
    void populateSubcollectionsFor(col_Collection& collection) override
    {
        populateOnce(collection, col_Property::kCEPSubcollectionsLoadStatus, [&] {
            ++builds;
            QList<col_Collection::Ref> list;
            for (int i = 0; i < children; ++i) {
                // Children share this source but get no load status, so the tree stops one level
                // down unless a test marks a child itself.
                auto child = col_Collection::create(shared_from_this());
                child->setName(QStringLiteral("child %1").arg(i));
                list << child;
            }
            collection.setSubcollections(list);
            // The list is in place before the status says complete, so a reader who goes by the
            // status finds the children.
            collection.setProperty(key(col_Property::kCEPSubcollectionsLoadStatus),
                                   key(col_Property::kLoadStatusLoadComplete));
        });
    }

    int children = 3;
    // Atomic because the concurrency test may reach it from several threads if the build-once rule
    // breaks, and the count must be right in just that case.
    std::atomic<int> builds = 0;
};

// The explicit status matters: a collection with a source but no status never asks that source for
// anything.
col_Collection::Ref notLoadedCollection(const std::shared_ptr<col_DataSource>& source)
{
    auto collection = col_Collection::create(source);
    collection->setProperty(key(col_Property::kCEPSubcollectionsLoadStatus),
                            key(col_Property::kLoadStatusNotLoaded));
    return collection;
}

} // namespace

TEST(CollectionTest, WithoutSourceStaysEmptyAndIsALeaf)
{
    auto collection = col_Collection::create();
    EXPECT_EQ(collection->name(), QString(""));
    EXPECT_TRUE(collection->subcollections().isEmpty());
    EXPECT_TRUE(collection->items().isEmpty());
    EXPECT_TRUE(collection->isLeaf());
    EXPECT_TRUE(collection->isRoot());
    EXPECT_EQ(collection->root(), collection);
    EXPECT_FALSE(collection->isBold());
    EXPECT_TRUE(col_CollectionExtention::create()->isBold());
}

TEST(CollectionTest, ListsAreBuiltOnceAndOnlyFromNotLoaded)
{
    auto source = std::make_shared<CountingSource>();
    auto collection = notLoadedCollection(source);
    const auto first = collection->subcollections();
    const auto second = collection->subcollections();
    ASSERT_EQ(first.size(), 3);
    // The lists hold shared pointers, so equality means the very same child objects came back, not
    // equal copies.
    EXPECT_EQ(first, second);
    EXPECT_EQ(source->builds, 1);
    for (const auto& child : first)
        EXPECT_EQ(child->parent(), collection);
    EXPECT_EQ(first.at(1)->root(), collection);

    // No status: never loads.
    auto unmarked = col_Collection::create(source);
    EXPECT_TRUE(unmarked->subcollections().isEmpty());
    EXPECT_EQ(source->builds, 1);
}

TEST(CollectionTest, ConcurrentRequestsBuildOnce)
{
    auto source = std::make_shared<CountingSource>();
    // Fifty children make the build take longer than three would, which gives the threads more
    // chance to overlap.
    source->children = 50;
    auto collection = notLoadedCollection(source);
    std::vector<std::thread> threads;
    std::atomic<int> wrongSizes = 0;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] {
            // A thread that loses the race must still wait for the full list. An empty or
            // half-filled one counts as a wrong size, even when the list was built just once.
            if (collection->subcollections().size() != 50)
                ++wrongSizes;
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(source->builds, 1);
    EXPECT_EQ(wrongSizes, 0);
}

TEST(CollectionTest, IndexPaths)
{
    auto source = std::make_shared<CountingSource>();
    auto root = notLoadedCollection(source);
    auto middle = root->subcollections().at(2);
    // The source hands out children without a status, so this one is marked by hand to give the
    // path {2, 1} a second level to walk into.
    middle->setProperty(key(col_Property::kCEPSubcollectionsLoadStatus),
                        key(col_Property::kLoadStatusNotLoaded));

    // An empty path means the collection itself. {2, 1} takes the third child and then its second
    // child.
    EXPECT_EQ(root->collectionForIndexPath({}), root);
    EXPECT_EQ(root->collectionForIndexPath({2}), middle);
    EXPECT_EQ(root->collectionForIndexPath({2, 1}), middle->subcollections().at(1));
    // The valid indexes are 0 to 2, so 3 is one past the end. {2, 1, 0} asks for a child of a leaf
    // and -1 lies before the start; each gives null rather than failing.
    EXPECT_EQ(root->collectionForIndexPath({3}), nullptr);
    EXPECT_EQ(root->collectionForIndexPath({2, 1, 0}), nullptr);
    EXPECT_EQ(root->collectionForIndexPath({-1}), nullptr);
    EXPECT_EQ(middle->subcollections().at(1)->root(), root);
}

TEST(CollectionTest, IndexedAccessorsKeepOrSetTheParent)
{
    auto parent = col_Collection::create();
    auto a = col_Collection::create();
    auto b = col_Collection::create();
    parent->setSubcollections({a});
    parent->insertSubcollection(b, 0);
    // The second argument is a count. Five runs past the two entries and is cut to what is there.
    EXPECT_EQ(parent->subcollectionsInRange(0, 5), (QList<col_Collection::Ref>{b, a}));
    EXPECT_EQ(b->parent(), parent);
    parent->removeSubcollectionAt(0);
    EXPECT_EQ(parent->subcollections(), QList<col_Collection::Ref>{a});
    EXPECT_EQ(b->parent(), parent);    // removal leaves the link as it was
    parent->insertSubcollection(b, 7); // out of range: ignored
    EXPECT_EQ(parent->subcollections().size(), 1);

    auto item = col_Item::create();
    parent->setItems({item});
    // An index equal to the size appends: with one item present, position 1 is still valid,
    // whereas 7 for a list of one is not.
    parent->insertItem(col_Item::create(), 1);
    EXPECT_EQ(parent->itemsInRange(1, 1).size(), 1);
    parent->removeItemAt(0);
    EXPECT_FALSE(parent->items().contains(item));
}

TEST(CollectionTest, ParentLinkDoesNotKeepARootAlive)
{
    // The block below owns the sole strong reference to the root. If children held their parent
    // strongly, the two would keep each other alive and weakRoot would not expire.
    std::weak_ptr<col_Collection> weakRoot;
    col_Collection::Ref child = col_Collection::create();
    {
        auto root = col_Collection::create();
        root->setSubcollections({child});
        weakRoot = root;
    }
    EXPECT_TRUE(weakRoot.expired());
    // The child outlives its parent and must see null, not a dangling pointer.
    EXPECT_EQ(child->parent(), nullptr);
}

TEST(PropertyBagTest, NothingIsStoredAsTheNullObject)
{
    auto item = col_Item::create();
    QStringList changes;
    QObject::connect(item.get(), &col_PropertyOwner::propertyChanged,
                     [&](const QString& changed) { changes << changed; });
    // A missing key reads as an invalid QVariant. Storing an invalid QVariant gives a valid null
    // object instead, which lets a reader tell "set to nothing" from "never set".
    EXPECT_FALSE(item->propertyForKey(QStringLiteral("x")).isValid());
    item->setProperty(QStringLiteral("x"), QVariant());
    const QVariant stored = item->propertyForKey(QStringLiteral("x"));
    EXPECT_TRUE(stored.isValid());
    EXPECT_TRUE(col_PropertyOwner::isNullObject(stored));
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0), QStringLiteral("x"));

    item->removePropertyForKey(QStringLiteral("x"));
    EXPECT_FALSE(item->hasProperty(QStringLiteral("x")));
    EXPECT_EQ(changes.count(), 1); // removal is not announced
}

TEST(PropertyBagTest, KeyValueAccessReadsAnyAndWritesOnlyPresentKeys)
{
    auto collection = col_Collection::create();
    collection->setName(QStringLiteral("Cards"));
    collection->setProperty(QStringLiteral("present"), 1);
    EXPECT_EQ(kv::value(collection.get(), u"name").toString(), QStringLiteral("Cards"));
    EXPECT_EQ(kv::value(collection.get(), u"present").toInt(), 1);
    EXPECT_FALSE(kv::value(collection.get(), u"absent").isValid());
    // A write through a key path succeeds when the key is already in the bag. For an absent key it
    // returns false and adds nothing, so a mistyped key cannot create a property.
    EXPECT_TRUE(kv::setValue(collection.get(), u"present", 2));
    EXPECT_EQ(collection->propertyForKey(QStringLiteral("present")).toInt(), 2);
    EXPECT_FALSE(kv::setValue(collection.get(), u"absent", 2));
    EXPECT_FALSE(collection->hasProperty(QStringLiteral("absent")));
}

TEST(ItemTest, ImageIdentifierFromUrlPathOrAFreshUuid)
{
    auto withUrl = col_Item::create();
    withUrl->setProperty(key(col_Property::kCEPNUrl), QUrl::fromLocalFile(QStringLiteral("/t/a b.plwx")));
    // The identifier is the encoded form of the URL, so the space in the file name shows up as
    // %20.
    EXPECT_EQ(withUrl->imageUID(), QStringLiteral("file:///t/a%20b.plwx"));

    auto withPath = col_Item::create();
    withPath->setProperty(key(col_Property::kCEPNPath), QStringLiteral("Album"));
    EXPECT_EQ(withPath->imageUID(), QStringLiteral("Album"));

    auto bare = col_Item::create();
    const QString first = bare->imageUID();
    // A UUID without braces has 32 hex digits and 4 hyphens. The generated value is kept on the
    // item, so the second call returns the same one, while another item gets its own.
    EXPECT_EQ(first.size(), 36);
    EXPECT_EQ(bare->imageUID(), first);
    EXPECT_NE(col_Item::create()->imageUID(), first);
}

TEST(ItemTest, TitleAndImagesWithoutSource)
{
    auto item = col_Item::create();
    item->setName(QStringLiteral("Birthday"));
    EXPECT_EQ(item->imageTitle(), QStringLiteral("Birthday"));
    EXPECT_TRUE(item->imageForSize(QSizeF(64, 64)).isNull());
    EXPECT_TRUE(item->asyncImageForSize(QSizeF(64, 64)).isNull());
    EXPECT_TRUE(item->imageRepresentation().isNull());
    // A null name must give a null title, not an empty string.
    item->setName(QString());
    EXPECT_TRUE(item->imageTitle().isNull());

    auto b = col_Item::create();
    b->setName(QStringLiteral("apple"));
    auto c = col_Item::create();
    c->setName(QStringLiteral("Banana"));
    // By character code "Banana" would come first, since B is 66 and a is 97. The expected order
    // holds when case is ignored.
    EXPECT_TRUE(col_Item::nameLessThan(b, c));
    EXPECT_EQ(b->nameCaseInsensitiveCompare(*b), 0);
}

TEST(LevelOfDetailTest, SizesMapToTheThreeLevels)
{
    const struct
    {
        QSizeF size;
        int index;
    } cases[] = {
        {{0, 0}, 0},    {{-20, -3}, 0}, {{128, 60}, 0},  {{100, 100}, 0},   {{129, 10}, 1},
        {{10, 256}, 1}, {{257, 1}, 2},  {{512, 512}, 2}, {{2000, 2000}, 2}, {{1e12, 1}, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(col_DataSource::lodIndexForSize(c.size), c.index)
            << c.size.width() << "x" << c.size.height();
    EXPECT_EQ(col_DataSource::sizeForLODIndex(1), QSizeF(256, 256));
    // Indexes outside 0 to 2 give an empty size instead of being clamped to a neighbour.
    EXPECT_TRUE(col_DataSource::sizeForLODIndex(3).isEmpty());
    EXPECT_TRUE(col_DataSource::sizeForLODIndex(-1).isEmpty());
}

TEST(LevelOfDetailTest, ImageQueryCarriesTheLevel)
{
    auto item = col_Item::create();
    item->setProperty(key(col_Property::kCEPNUrl), QUrl::fromLocalFile(QStringLiteral("/t/card#1.plwx")));
    const QUrl query = col_DataSource::imageQueryFor(*item, QSizeF(300, 10));
    // The level travels as the URL query: 300 is above 256, hence 2. The # in the file name has to
    // be encoded as %23, or the rest of the name would be read as a fragment.
    EXPECT_EQ(query.toString(), QStringLiteral("file:///t/card%231.plwx?2"));
    EXPECT_EQ(col_DataSource::lodIndexFromQuery(query), 2);
    // Widths of 100 and 128 both fall in level 0, so the two requests yield one and the same
    // query.
    EXPECT_EQ(col_DataSource::imageQueryFor(*item, QSizeF(100, 1)),
              col_DataSource::imageQueryFor(*item, QSizeF(128, 1)));
    // A URL without a query counts as level 0.
    EXPECT_EQ(col_DataSource::lodIndexFromQuery(QUrl::fromLocalFile(QStringLiteral("/t/x"))), 0);
}
