/*
 * Builds template collections and fills them with items, from a full-text index when the
 * collection has a database and from the file system otherwise. Creating a collection stores the
 * database and the table and column names as its properties, and loading reads them back from
 * there. An index load also leaves two maps on the collection, which find its items by identifier
 * and by row number. The flag for blanks is handed down from a collection to its subcollections
 * and items.
 */
#include "collections/col_TemplateCollectionDataSource.h"

#include <algorithm>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include "collections/col_Collection.h"
#include "collections/col_IndexDatabase.h"
#include "collections/col_Item.h"
#include "collections/col_Property.h"
#include "collections/col_TemplateItemDataSource.h"
#include "foundation/cf_Failure.h"

namespace {

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

// An identifier read from an index names a file below the root: no absolute path, no way up.
bool isContainedRelativePath(const QString& identifier)
{
    // Backslashes are refused outright, since they separate folders on Windows and the split below
    // would not see them.
    if (identifier.isEmpty() || identifier.startsWith(QLatin1Char('/')) ||
        identifier.contains(QLatin1Char('\\')))
        return false;
    const QStringList parts = identifier.split(QLatin1Char('/'));
    // The split keeps empty parts, so "a//b" and "a/" are refused along with "a/../b". Whole parts
    // are compared, so "a/b..c" passes.
    return std::none_of(parts.begin(), parts.end(), [](const QString& part) {
        return part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..");
    });
}

void copyBlankFlag(const col_Collection& from, col_PropertyOwner& to)
{
    const QVariant flag = from.propertyForKey(key(col_Property::kCEPIsMemberOfBlanks));
    // An absent flag reads as invalid. Storing that would put the null object in the target and
    // make the key look present, so the target is left alone.
    if (flag.isValid())
        to.setProperty(key(col_Property::kCEPIsMemberOfBlanks), flag);
}

} // namespace

col_TemplateCollectionDataSource::col_TemplateCollectionDataSource(
    std::shared_ptr<col_IndexDatabase> database, const QString& bundleRoot)
    : mItemDataSource(std::make_shared<col_TemplateItemDataSource>(bundleRoot)),
      mIndexDatabase(std::move(database))
{}

col_TemplateCollectionDataSource::~col_TemplateCollectionDataSource() = default;

std::shared_ptr<col_TemplateCollectionDataSource>
col_TemplateCollectionDataSource::dataSourceWithIndexDatabase(std::shared_ptr<col_IndexDatabase> database,
                                                              const QString& bundleRoot)
{
    return std::make_shared<col_TemplateCollectionDataSource>(std::move(database), bundleRoot);
}

col_FileSystemDataSource::CollectionRef
col_TemplateCollectionDataSource::createCollectionForPath(const QString& path)
{
    CollectionRef collection = col_FileSystemDataSource::createCollectionForPath(path);
    // Without a database this property stays unset, which later sends loadItemsFor() to the file
    // system. The table and column names below are stored in either case.
    if (mIndexDatabase) {
        collection->setProperty(key(col_Property::kCEPIndexDatabasePath), mIndexDatabase->path());
        // The shared pointer itself is stored, so the collection helps keep the connection open.
        // databaseOf() has to ask for exactly this type.
        collection->setProperty(key(col_Property::kCEPIndexDatabase), QVariant::fromValue(mIndexDatabase));
    }
    collection->setProperty(key(col_Property::kCEPIndexDatabaseTableName), key(kTemplateIndexTableName));
    collection->setProperty(key(col_Property::kCEPIndexDatabaseItemID), key(kTemplateIndexItemID));
    collection->setProperty(key(col_Property::kCEPIndexDatabaseItemText), key(kTemplateIndexItemText));
    return collection;
}

void col_TemplateCollectionDataSource::setCollectionSubcollections(col_Collection& collection,
                                                                   const QList<CollectionRef>& subcollections)
{
    // The children get the flag before the list is handed to the base class, so it is in place
    // when that stores them.
    for (const CollectionRef& child : subcollections)
        copyBlankFlag(collection, *child);
    col_FileSystemDataSource::setCollectionSubcollections(collection, subcollections);
}

bool col_TemplateCollectionDataSource::shouldCreateItemForPath(const QString& path) const
{
    // Both the base class and the item source must accept the path.
    return col_FileSystemDataSource::shouldCreateItemForPath(path) &&
           mItemDataSource->shouldCreateItemForPath(path);
}

col_FileSystemDataSource::ItemRef col_TemplateCollectionDataSource::createItemForPath(const QString& path)
{
    return mItemDataSource->createItemForPath(path);
}

QList<col_FileSystemDataSource::ItemRef> col_TemplateCollectionDataSource::itemsAtPath(const QString& path)
{
    QList<ItemRef> items;
    // Folders are taken from the front and their subfolders added at the back, so the tree is
    // walked level by level without recursion, starting with the given path.
    QStringList folders{path};
    QSet<QString> visited;
    while (!folders.isEmpty()) {
        const QString folder = folders.takeFirst();
        // A link back up the tree is walked once.
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        // Canonical paths have their links resolved, so two routes to one folder compare equal.
        // With a link /t/a/up to /t, the walk takes /t and /t/a, then finds that /t/a/up resolves
        // to /t and skips it.
        if (visited.contains(canonical))
            continue;
        visited.insert(canonical);
        for (const QString& name : visibleEntries(folder)) {
            const QString entry = QDir(folder).filePath(name);
            if (QFileInfo(entry).isDir())
                folders << entry;
            else if (shouldCreateItemForPath(entry))
                if (ItemRef item = createItemForPath(entry))
                    items << item;
        }
    }
    // Names equal but for case stay in the order of the walk.
    std::stable_sort(items.begin(), items.end(), &col_Item::nameLessThan);
    return items;
}

void col_TemplateCollectionDataSource::loadItemsFor(col_Collection& collection)
{
    // The collection's own property decides, not mIndexDatabase, so a collection can carry a
    // different database from the one held here.
    if (const auto database = databaseOf(collection))
        loadItemsForUsingDatabase(collection, *database);
    else
        col_FileSystemDataSource::loadItemsFor(collection);
}

void col_TemplateCollectionDataSource::loadItemsForUsingDatabase(col_Collection& collection,
                                                                 col_IndexDatabase& database)
{
    collection.setProperty(key(col_Property::kCEPItemsLoadStatus), key(col_Property::kLoadStatusLoading));
    ItemMap map;
    RowMap rowMap;
    // The steps after this block run even when it ends early. The collection then gets empty maps
    // and no items, and its status still moves on to complete.
    CF_GUARDED_VOID([&] {
        const auto root = collection.root();
        const QString rootPath = pathForCollection(*root);
        CF_FAIL_IF(rootPath.isEmpty());
        const QString relative = relativePathForCollection(collection);
        const QString table =
            collection.propertyForKey(key(col_Property::kCEPIndexDatabaseTableName)).toString();
        const QString idColumn =
            collection.propertyForKey(key(col_Property::kCEPIndexDatabaseItemID)).toString();
        // Tested before arg() puts both names into the SQL text, because they come from the
        // property bag, where other code can set them.
        CF_FAIL_IF(!col_IndexDatabase::isPlainIdentifier(table) ||
                   !col_IndexDatabase::isPlainIdentifier(idColumn));
        // The double quotes make the path one phrase of the full-text query. A phrase can match in
        // the middle of an identifier as well, so the result is only a first selection. docid is
        // the table's row number.
        const auto rows =
            database.query(QStringLiteral("SELECT %2, docid FROM %1 WHERE %2 MATCH ?").arg(table, idColumn),
                           {QString(QLatin1Char('"') + relative + QLatin1Char('"'))});
        if (!rows)
            return;
        // The trailing slash limits the rows to what lies below this folder. For "Cards/Birthday"
        // the prefix is "Cards/Birthday/", which keeps "Cards/Birthday/a" but drops
        // "Old/Cards/Birthday/a" and "Cards/Birthday Kids/a", although the phrase can match both.
        const QString prefix = relative + QLatin1Char('/');
        for (const QStringList& row : rows->values) {
            const QString& identifier = row.value(0);
            if (!identifier.startsWith(prefix, Qt::CaseInsensitive) || !isContainedRelativePath(identifier))
                continue;
            if (ItemRef item = createItemForPath(rootPath + QLatin1Char('/') + identifier)) {
                map.insert(identifier, item);
                bool numbered = false;
                // Rows come back as text. One whose number does not parse is left out of the row
                // map, but its item stays in the identifier map and so in the collection.
                if (const qint64 number = row.value(1).toLongLong(&numbered); numbered)
                    rowMap.insert(number, item);
            }
        }
    });
    // Maps and items are stored before the status changes, so an observer that waits for
    // completion finds them in place.
    collection.setProperty(key(col_Property::kCEPIndexDatabaseItemMap), QVariant::fromValue(map));
    collection.setProperty(key(col_Property::kCEPIndexDatabaseRowMap), QVariant::fromValue(rowMap));
    setCollectionItems(collection, map.values());
    collection.setProperty(key(col_Property::kCEPItemsLoadStatus),
                           key(col_Property::kLoadStatusLoadComplete));
}

void col_TemplateCollectionDataSource::setCollectionItems(col_Collection& collection,
                                                          const QList<ItemRef>& items)
{
    // Sorting a copy here lets callers pass the items in any order. Each item gets the flag before
    // setItems() hands the list to the collection.
    QList<ItemRef> sorted = items;
    std::stable_sort(sorted.begin(), sorted.end(), &col_Item::nameLessThan);
    for (const ItemRef& item : sorted)
        copyBlankFlag(collection, *item);
    collection.setItems(sorted);
}

col_TemplateCollectionDataSource::ItemMap
col_TemplateCollectionDataSource::itemMapOf(const col_Collection& collection)
{
    // A collection not loaded from an index lacks this property, and value() then gives an empty
    // map.
    return collection.propertyForKey(key(col_Property::kCEPIndexDatabaseItemMap)).value<ItemMap>();
}

col_TemplateCollectionDataSource::RowMap
col_TemplateCollectionDataSource::rowMapOf(const col_Collection& collection)
{
    return collection.propertyForKey(key(col_Property::kCEPIndexDatabaseRowMap)).value<RowMap>();
}

std::shared_ptr<col_IndexDatabase>
col_TemplateCollectionDataSource::databaseOf(const col_Collection& collection)
{
    // Null when the property is absent, which loadItemsFor() takes as the sign to use the file
    // system.
    return collection.propertyForKey(key(col_Property::kCEPIndexDatabase))
        .value<std::shared_ptr<col_IndexDatabase>>();
}
