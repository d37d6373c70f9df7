#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "collections/col_DataSource.h"

class col_GraphicItemDataSource;

// The photo application's library as a tree: a root named "iPhoto" whose subcollections are the
// albums of its catalogue ("AlbumData.xml", found through the application's preference files under
// the user's Library folder) and whose albums list their pictures. The catalogue is read afresh for
// each listing and never written. A missing or unreadable catalogue gives a tree without albums.
class col_iPhotoDataSource : public col_DataSource
{
public:
    using CollectionRef = std::shared_ptr<col_Collection>;
    using ItemRef = std::shared_ptr<col_Item>;

    static constexpr char kRootName[] = "iPhoto";

    // The user's Library folders, tried in order.
    [[nodiscard]] static QStringList libraryFolders();
    [[nodiscard]] static QString iAppsPreferencePath();
    [[nodiscard]] static QString pathToMostRecentIPhotoAlbumData();
    [[nodiscard]] static QString iPhotoPreferencesPath();
    [[nodiscard]] static QString iPhotoRootFolder();
    [[nodiscard]] static std::optional<QVariantMap> defaultIPhotoDictionary();

    // A collection named and pathed by the name, both lists not loaded.
    [[nodiscard]] CollectionRef createCollectionForPath(const QString& name);
    [[nodiscard]] CollectionRef collectionForPath(const QString& name)
    {
        return createCollectionForPath(name);
    }
    [[nodiscard]] bool shouldCreateCollectionForPath(const QString& path) const;
    [[nodiscard]] QList<CollectionRef> collectionsAtPath(const QString& path);
    void populateSubcollectionsFor(col_Collection& collection) override;

    [[nodiscard]] QStringList collectAlbumNames() const;
    [[nodiscard]] QVariantMap getMasterImageDict() const;
    [[nodiscard]] QStringList imageListForAlbum(const QString& album) const;
    [[nodiscard]] QList<ItemRef> itemsAtPath(const QString& album);
    void populateItemsFor(col_Collection& collection) override;

    // An existing file that is no folder; an item named by its last path component.
    [[nodiscard]] bool shouldCreateItemForPath(const QString& path) const override;
    [[nodiscard]] ItemRef createItemForPath(const QString& path) override;
};

// The photo library as the browse windows show it: its pictures are graphic items of a graphic item
// source of its own (supported formats only, named without extension, with thumbnails).
class col_iPhotoCollectionDataSource : public col_iPhotoDataSource
{
public:
    col_iPhotoCollectionDataSource();

    [[nodiscard]] bool shouldCreateItemForPath(const QString& path) const override;
    [[nodiscard]] ItemRef createItemForPath(const QString& path) override;

private:
    std::shared_ptr<col_GraphicItemDataSource> mItemDataSource;
};
