/*
 * Reads folders from disk and turns them into collections and items, one level at a time. A
 * populate call passes through populateOnce to the matching load method, which lists the folder,
 * filters the names through a shouldCreate test, makes an object for each accepted path and stores
 * the list on the collection. New collections start with both lists not loaded, so deeper folders
 * are read only when they are asked for. Most steps are virtual, so a subclass can replace one and
 * keep the rest.
 */
#include "collections/col_FileSystemDataSource.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "collections/col_Collection.h"
#include "collections/col_Item.h"
#include "collections/col_Property.h"
#include "foundation/cf_Failure.h"

namespace {

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

} // namespace

bool col_FileSystemDataSource::isHiddenAtPath(const QString& path)
{
    // Only the last component counts: a visible folder inside a hidden one is not hidden itself.
    return QFileInfo(path).fileName().startsWith(QLatin1Char('.'));
}

bool col_FileSystemDataSource::isPackageAtPath(const QString& path)
{
    static const QStringList kPackageExtensions{
        QStringLiteral("app"),    QStringLiteral("bundle"),   QStringLiteral("framework"),
        QStringLiteral("plugin"), QStringLiteral("kext"),     QStringLiteral("rtfd"),
        QStringLiteral("pkg"),    QStringLiteral("mpkg"),     QStringLiteral("component"),
        QStringLiteral("qtz"),    QStringLiteral("xcodeproj")};
    const QFileInfo info(path);
    // Both tests are needed: a plain file named a.pkg is no package and can become an item, while
    // a folder named A.APP is one, since case is ignored.
    return info.isDir() && kPackageExtensions.contains(info.suffix(), Qt::CaseInsensitive);
}

col_FileSystemDataSource::CollectionRef col_FileSystemDataSource::createCollectionForPath(const QString& path)
{
    auto collection = col_Collection::create(shared_from_this());
    collection->setName(QFileInfo(path).fileName());
    collection->setProperty(key(col_Property::kCEPNPath), path);
    // Each list needs its own starting status, because populateOnce passes over a collection whose
    // status is missing.
    collection->setProperty(key(col_Property::kCEPSubcollectionsLoadStatus),
                            key(col_Property::kLoadStatusNotLoaded));
    collection->setProperty(key(col_Property::kCEPItemsLoadStatus), key(col_Property::kLoadStatusNotLoaded));
    return collection;
}

QString col_FileSystemDataSource::pathForCollection(const col_Collection& collection) const
{
    return CF_GUARDED(QString(), [&] {
        CF_FAIL_IF(collection.dataSource().get() != this);
        const QVariant path = collection.propertyForKey(key(col_Property::kCEPNPath));
        // A missing path is an invalid variant and fails this type test, so the URL is tried next.
        // A URL that is not a local file ends in the empty string.
        if (path.metaType() == QMetaType::fromType<QString>())
            return path.toString();
        const QVariant url = collection.propertyForKey(key(col_Property::kCEPNUrl));
        if (url.metaType() == QMetaType::fromType<QUrl>() && url.toUrl().isLocalFile())
            return url.toUrl().toLocalFile();
        return QString();
    });
}

QString col_FileSystemDataSource::relativePathForCollection(const col_Collection& collection) const
{
    return CF_GUARDED(QString(), [&] {
        const auto root = const_cast<col_Collection&>(collection).root();
        CF_FAIL_IF(!root);
        const QVariant rootPathValue = root->propertyForKey(key(col_Property::kCEPNPath));
        CF_FAIL_IF(rootPathValue.metaType() != QMetaType::fromType<QString>());
        const QString rootPath = rootPathValue.toString();
        const QString path = collection.propertyForKey(key(col_Property::kCEPNPath)).toString();
        if (!path.startsWith(rootPath))
            return QString();
        // With the root at /t, the folder /t/a/b gives a/b and the root itself gives an empty
        // string. The slash is removed only when present, so a root path written as /t/ gives a/b
        // as well.
        QString rest = path.mid(rootPath.size());
        if (rest.startsWith(QLatin1Char('/')))
            rest.remove(0, 1);
        return rest;
    });
}

bool col_FileSystemDataSource::shouldCreateCollectionForPath(const QString& path) const
{
    const QFileInfo info(path);
    // A package is refused here and also fails the isFile test for items, so it appears in neither
    // list.
    return !isHiddenAtPath(path) && info.exists() && info.isDir() && !isPackageAtPath(path);
}

QStringList col_FileSystemDataSource::visibleEntries(const QString& folder)
{
    QDir dir(folder);
    // Hidden and system entries are asked for so that the leading dot alone decides what is left
    // out here; a file hidden only by an attribute stays listed. Entries that are neither folders
    // nor regular files are dropped later by the shouldCreate tests.
    QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name | QDir::IgnoreCase);
    names.removeIf([](const QString& name) { return name.startsWith(QLatin1Char('.')); });
    return names;
}

QList<col_FileSystemDataSource::CollectionRef>
col_FileSystemDataSource::collectionsAtPath(const QString& path)
{
    QList<CollectionRef> result;
    for (const QString& name : visibleEntries(path)) {
        const QString child = QDir(path).filePath(name);
        if (shouldCreateCollectionForPath(child)) {
            // createCollectionForPath is virtual, so a subclass may answer null to leave a folder
            // out.
            if (CollectionRef collection = createCollectionForPath(child))
                result.append(collection);
        }
    }
    return result;
}

QList<col_FileSystemDataSource::CollectionRef>
col_FileSystemDataSource::orderSubcollections(const QList<CollectionRef>& subcollections,
                                              const col_Collection& collection) const
{
    const QVariant ordering = collection.propertyForKey(key(col_Property::kCEPSubcollectionsOrdering));
    // Having no ordering is normal and keeps the listing order; a value that is no list is
    // reported below and keeps it too.
    if (!ordering.isValid())
        return subcollections;
    return CF_GUARDED(subcollections, [&] {
        CF_FAIL_IF(ordering.metaType() != QMetaType::fromType<QVariantList>() &&
                   ordering.metaType() != QMetaType::fromType<QStringList>());
        QList<CollectionRef> ordered = subcollections;
        // Positions before fill are settled. For A, B, C, D with the ordering D, X, B: D changes
        // places with A, giving D, B, C, A; X matches nothing and uses no position; B is already
        // at position 1 and stays. A has moved to the end, because names are exchanged, not
        // shifted.
        qsizetype fill = 0;
        for (const QString& wanted : ordering.toStringList()) {
            // The search starts at fill, so a name repeated in the ordering cannot move a
            // collection that is already placed.
            for (qsizetype i = fill; i < ordered.size(); ++i) {
                if (ordered.at(i)->name().compare(wanted, Qt::CaseInsensitive) == 0) {
                    if (i != fill)
                        ordered.swapItemsAt(i, fill);
                    ++fill;
                    break;
                }
            }
        }
        return ordered;
    });
}

void col_FileSystemDataSource::setCollectionSubcollections(col_Collection& collection,
                                                           const QList<CollectionRef>& subcollections)
{
    // The ordering is applied at the storing step, so a subclass that changes only the listing
    // still gets it.
    collection.setSubcollections(orderSubcollections(subcollections, collection));
}

void col_FileSystemDataSource::loadSubcollectionsFor(col_Collection& collection)
{
    // Runs inside populateOnce, which holds the monitor lock and has checked the status. A direct
    // call skips that check and builds a new list in place of the old one.
    collection.setProperty(key(col_Property::kCEPSubcollectionsLoadStatus),
                           key(col_Property::kLoadStatusLoading));
    setCollectionSubcollections(
        collection, collectionsAtPath(collection.propertyForKey(key(col_Property::kCEPNPath)).toString()));
    // Set only after the list is stored, so code that sees this status can expect the list to be
    // there.
    collection.setProperty(key(col_Property::kCEPSubcollectionsLoadStatus),
                           key(col_Property::kLoadStatusLoadComplete));
}

void col_FileSystemDataSource::populateSubcollectionsFor(col_Collection& collection)
{
    populateOnce(collection, col_Property::kCEPSubcollectionsLoadStatus,
                 [&] { loadSubcollectionsFor(collection); });
}

bool col_FileSystemDataSource::shouldCreateItemForPath(const QString& path) const
{
    const QFileInfo info(path);
    // isFile follows symbolic links, so a link to a regular file is accepted and a broken link is
    // not.
    return !isHiddenAtPath(path) && info.isFile();
}

col_FileSystemDataSource::ItemRef col_FileSystemDataSource::createItemForPath(const QString& path)
{
    auto item = col_Item::create(shared_from_this());
    item->setName(QFileInfo(path).fileName());
    // An item carries a file URL where a collection carries a path; imageQueryFor builds its
    // thumbnail queries from this property.
    item->setProperty(key(col_Property::kCEPNUrl), QUrl::fromLocalFile(path));
    return item;
}

QList<col_FileSystemDataSource::ItemRef> col_FileSystemDataSource::itemsAtPath(const QString& path)
{
    QList<ItemRef> result;
    for (const QString& name : visibleEntries(path)) {
        const QString child = QDir(path).filePath(name);
        // Uses the same sorted listing as collectionsAtPath but keeps the files, so items also
        // come in name order. A null from an overriding createItemForPath is skipped.
        if (shouldCreateItemForPath(child)) {
            if (ItemRef item = createItemForPath(child))
                result.append(item);
        }
    }
    return result;
}

void col_FileSystemDataSource::setCollectionItems(col_Collection& collection, const QList<ItemRef>& items)
{
    collection.setItems(items);
}

void col_FileSystemDataSource::loadItemsFor(col_Collection& collection)
{
    // Follows the same order as the subcollections: loading, then the stored list, then complete.
    collection.setProperty(key(col_Property::kCEPItemsLoadStatus), key(col_Property::kLoadStatusLoading));
    setCollectionItems(collection,
                       itemsAtPath(collection.propertyForKey(key(col_Property::kCEPNPath)).toString()));
    collection.setProperty(key(col_Property::kCEPItemsLoadStatus),
                           key(col_Property::kLoadStatusLoadComplete));
}

void col_FileSystemDataSource::populateItemsFor(col_Collection& collection)
{
    // Items have a status key of their own, so asking for them does not list the subcollections,
    // nor the other way round.
    populateOnce(collection, col_Property::kCEPItemsLoadStatus, [&] { loadItemsFor(collection); });
}
