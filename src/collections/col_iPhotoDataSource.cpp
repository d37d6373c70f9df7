/*
 * Turns the photo library's catalogue into collections and items on demand. Preference files lead
 * to the catalogue, which is read as a dictionary. From there populateSubcollectionsFor makes a
 * collection for each album name, and populateItemsFor goes from an album's name to its picture
 * keys, from the keys to file paths and from the paths to items. The path property of a collection
 * holds the album's name and is what links the two. Failed reads reach the collections as empty
 * lists.
 */
#include "collections/col_iPhotoDataSource.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "collections/col_Collection.h"
#include "collections/col_GraphicItemDataSource.h"
#include "collections/col_Item.h"
#include "collections/col_Property.h"
#include "foundation/CReportError.h"
#include "platform/PropertyList.h"

namespace {

QString Key(const char* key)
{
    return QString::fromLatin1(key);
}

// The first Library folder holding the file wins; a directory of that name does not count. The
// empty result for no match can go straight to ReadDictionary, which answers it with nullopt.
QString FirstExisting(const QString& relative)
{
    for (const QString& library : col_iPhotoDataSource::libraryFolders()) {
        const QString path = QDir(library).filePath(relative);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

std::optional<QVariantMap> ReadDictionary(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    const std::optional<QVariant> read = pf::PropertyList::readFile(path);
    // A property list may have an array or a plain value at its top. The callers look up keys, so
    // anything but a dictionary counts as unreadable.
    if (!read || read->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return read->toMap();
}

} // namespace

QStringList col_iPhotoDataSource::libraryFolders()
{
    return {QDir(QDir::homePath()).filePath(QStringLiteral("Library"))};
}

QString col_iPhotoDataSource::iAppsPreferencePath()
{
    return FirstExisting(QStringLiteral("Preferences/com.apple.iApps.plist"));
}

QString col_iPhotoDataSource::pathToMostRecentIPhotoAlbumData()
{
    const std::optional<QVariantMap> preferences = ReadDictionary(iAppsPreferencePath());
    if (!preferences)
        return {};
    // The entries are URL texts, tried in list order; one that is not a local file or whose file
    // is gone is passed over. Without the key the list is empty and so is the result.
    for (const QVariant& entry : preferences->value(QStringLiteral("iPhotoRecentDatabases")).toList()) {
        const QUrl url(entry.toString());
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
            return url.toLocalFile();
    }
    return {};
}

QString col_iPhotoDataSource::iPhotoPreferencesPath()
{
    return FirstExisting(QStringLiteral("Preferences/com.apple.iPhoto.plist"));
}

QString col_iPhotoDataSource::iPhotoRootFolder()
{
    const std::optional<QVariantMap> preferences = ReadDictionary(iPhotoPreferencesPath());
    QString root = preferences ? preferences->value(QStringLiteral("RootDirectory")).toString() : QString();
    // Only the tilde is cut, so the slash after it joins the two parts: "~/Pictures/Library"
    // becomes the home path followed by "/Pictures/Library".
    if (root.startsWith(u'~'))
        root = QDir::homePath() + root.mid(1);
    return root;
}

// The catalogue named in the recent databases comes first, and "AlbumData.xml" in the root folder
// is tried only when there is none. A recent catalogue that exists but cannot be read does not
// lead to the second try. Each way to nullopt reports an error first.
std::optional<QVariantMap> col_iPhotoDataSource::defaultIPhotoDictionary()
{
    QString catalogue = pathToMostRecentIPhotoAlbumData();
    if (catalogue.isEmpty()) {
        const QString root = iPhotoRootFolder();
        if (root.isEmpty()) {
            CReportError::ReportError(__FILE__, __LINE__);
            return std::nullopt;
        }
        catalogue = QDir(root).filePath(QStringLiteral("AlbumData.xml"));
        if (!QFileInfo(catalogue).isFile()) {
            CReportError::ReportError(__FILE__, __LINE__);
            return std::nullopt;
        }
    }
    std::optional<QVariantMap> dictionary = ReadDictionary(catalogue);
    if (!dictionary)
        CReportError::ReportError(__FILE__, __LINE__);
    return dictionary;
}

// The collection keeps a shared pointer to this source, so the source must itself be owned by a
// shared_ptr before this is called. The name doubles as the path that the populate methods read
// back later.
col_iPhotoDataSource::CollectionRef col_iPhotoDataSource::createCollectionForPath(const QString& name)
{
    auto collection = col_Collection::create(shared_from_this());
    collection->setName(name);
    collection->setProperty(Key(col_Property::kCEPNPath), name);
    collection->setProperty(Key(col_Property::kCEPSubcollectionsLoadStatus),
                            Key(col_Property::kLoadStatusNotLoaded));
    collection->setProperty(Key(col_Property::kCEPItemsLoadStatus), Key(col_Property::kLoadStatusNotLoaded));
    return collection;
}

bool col_iPhotoDataSource::shouldCreateCollectionForPath(const QString& path) const
{
    return path == QLatin1StringView(kRootName);
}

// Only the root has subcollections. The path of an album gives an empty list without reading the
// catalogue, which ends the tree at one level of albums.
QList<col_iPhotoDataSource::CollectionRef> col_iPhotoDataSource::collectionsAtPath(const QString& path)
{
    QList<CollectionRef> albums;
    if (shouldCreateCollectionForPath(path))
        for (const QString& name : collectAlbumNames())
            albums.append(createCollectionForPath(name));
    return albums;
}

// The status is set to loading before the albums are listed and to complete after they are in
// place, so code that sees the complete status finds the list filled. A catalogue that cannot be
// read also ends as complete, with no albums.
void col_iPhotoDataSource::populateSubcollectionsFor(col_Collection& collection)
{
    populateOnce(collection, col_Property::kCEPSubcollectionsLoadStatus, [&] {
        collection.setProperty(Key(col_Property::kCEPSubcollectionsLoadStatus),
                               Key(col_Property::kLoadStatusLoading));
        collection.setSubcollections(
            collectionsAtPath(collection.propertyForKey(Key(col_Property::kCEPNPath)).toString()));
        collection.setProperty(Key(col_Property::kCEPSubcollectionsLoadStatus),
                               Key(col_Property::kLoadStatusLoadComplete));
    });
}

QStringList col_iPhotoDataSource::collectAlbumNames() const
{
    const std::optional<QVariantMap> catalogue = defaultIPhotoDictionary();
    if (!catalogue)
        return {};
    QStringList names;
    for (const QVariant& album : catalogue->value(QStringLiteral("List of Albums")).toList()) {
        const QVariant name = album.toMap().value(QStringLiteral("AlbumName"));
        if (name.typeId() != QMetaType::QString) {
            // One album without a name spoils the list.
            CReportError::ReportError(__FILE__, __LINE__);
            return {};
        }
        names.append(name.toString());
    }
    return names;
}

// An empty map stands for a missing catalogue as well as a missing image list; lookups in it then
// find no paths.
QVariantMap col_iPhotoDataSource::getMasterImageDict() const
{
    const std::optional<QVariantMap> catalogue = defaultIPhotoDictionary();
    return catalogue ? catalogue->value(QStringLiteral("Master Image List")).toMap() : QVariantMap();
}

// Albums are matched by name alone, and the search stops at the first match, so a second album of
// the same name is not reached.
QStringList col_iPhotoDataSource::imageListForAlbum(const QString& album) const
{
    const std::optional<QVariantMap> catalogue = defaultIPhotoDictionary();
    if (!catalogue)
        return {};
    QVariantList keys;
    bool found = false;
    for (const QVariant& entry : catalogue->value(QStringLiteral("List of Albums")).toList()) {
        const QVariantMap albumEntry = entry.toMap();
        if (albumEntry.value(QStringLiteral("AlbumName")).toString() == album) {
            keys = albumEntry.value(QStringLiteral("KeyList")).toList();
            found = true;
            break;
        }
    }
    // Leaving here spares the second reading of the catalogue that getMasterImageDict makes.
    if (!found)
        return {};
    const QVariantMap master = getMasterImageDict();
    QStringList paths;
    for (const QVariant& key : keys) {
        // An album lists keys, not files: the key "12" leads to the entry "12" of the master list,
        // and that entry's "ImagePath" is the file. A key without an entry falls through the
        // lookups as an empty text and is left out.
        const QString path =
            master.value(key.toString()).toMap().value(QStringLiteral("ImagePath")).toString();
        if (!path.isEmpty())
            paths.append(path);
    }
    return paths;
}

// Both the test and the creation are virtual, so a subclass decides which files become items and
// of what kind, while the walk through the catalogue stays the same. Files that fail the test and
// null items are dropped, so the list can be shorter than the album.
QList<col_iPhotoDataSource::ItemRef> col_iPhotoDataSource::itemsAtPath(const QString& album)
{
    QList<ItemRef> items;
    for (const QString& path : imageListForAlbum(album))
        if (shouldCreateItemForPath(path))
            if (ItemRef item = createItemForPath(path))
                items.append(std::move(item));
    return items;
}

// Runs through the same steps as populateSubcollectionsFor but under the items' own status, so the
// two lists load independently.
void col_iPhotoDataSource::populateItemsFor(col_Collection& collection)
{
    populateOnce(collection, col_Property::kCEPItemsLoadStatus, [&] {
        collection.setProperty(Key(col_Property::kCEPItemsLoadStatus), Key(col_Property::kLoadStatusLoading));
        collection.setItems(itemsAtPath(collection.propertyForKey(Key(col_Property::kCEPNPath)).toString()));
        collection.setProperty(Key(col_Property::kCEPItemsLoadStatus),
                               Key(col_Property::kLoadStatusLoadComplete));
    });
}

bool col_iPhotoDataSource::shouldCreateItemForPath(const QString& path) const
{
    const QFileInfo file(path);
    return file.exists() && !file.isDir();
}

col_iPhotoDataSource::ItemRef col_iPhotoDataSource::createItemForPath(const QString& path)
{
    auto item = col_Item::create(shared_from_this());
    item->setName(QFileInfo(path).fileName());
    item->setProperty(Key(col_Property::kCEPNUrl), QUrl::fromLocalFile(path));
    return item;
}

// Collections still come from the base class; only the two item methods are handed on. They go to
// the same source, so a path is accepted by the rules of the source that then makes its item.
col_iPhotoCollectionDataSource::col_iPhotoCollectionDataSource()
    : mItemDataSource(std::make_shared<col_GraphicItemDataSource>())
{}

bool col_iPhotoCollectionDataSource::shouldCreateItemForPath(const QString& path) const
{
    return mItemDataSource->shouldCreateItemForPath(path);
}

col_iPhotoDataSource::ItemRef col_iPhotoCollectionDataSource::createItemForPath(const QString& path)
{
    return mItemDataSource->createItemForPath(path);
}
