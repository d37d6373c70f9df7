#pragma once

#include <memory>

#include <QList>
#include <QString>

#include "collections/col_DataSource.h"

// Turns a folder tree into a collection tree: every visible folder that is no package becomes a
// subcollection and every visible plain file an item, each list built when it is first asked for.
// Folder listings are sorted by name ignoring case, so categories show in the same order on every
// file system. Subclasses (template and graphic sources) change the item rules and the listing.
class col_FileSystemDataSource : public col_DataSource
{
public:
    using CollectionRef = std::shared_ptr<col_Collection>;
    using ItemRef = std::shared_ptr<col_Item>;

    // True when the last path component begins with ".".
    [[nodiscard]] static bool isHiddenAtPath(const QString& path);
    // A folder the system treats as one document or program (an application bundle, a plug-in).
    [[nodiscard]] static bool isPackageAtPath(const QString& path);

    // A new collection for the folder: named by its last component, carrying its path, both lists
    // not loaded, this source its data source. collectionForPath is how registries make a root.
    virtual CollectionRef createCollectionForPath(const QString& path);
    CollectionRef collectionForPath(const QString& path) { return createCollectionForPath(path); }

    // The collection's path, else the path of its file URL; a collection of another source is
    // reported and gives an empty string.
    [[nodiscard]] QString pathForCollection(const col_Collection& collection) const override;
    // The collection's path below its root's, without a leading separator; empty for the root itself
    // and when the root's path is no prefix. A root without a path is reported.
    [[nodiscard]] QString relativePathForCollection(const col_Collection& collection) const;

    [[nodiscard]] virtual bool shouldCreateCollectionForPath(const QString& path) const;
    // One new subcollection for each accepted folder directly in the folder.
    virtual QList<CollectionRef> collectionsAtPath(const QString& path);
    // The collection's own subcollection ordering (names, compared ignoring case) brought to the
    // front in its order; the others keep the places the exchanges leave them in.
    [[nodiscard]] virtual QList<CollectionRef> orderSubcollections(const QList<CollectionRef>& subcollections,
                                                                   const col_Collection& collection) const;
    virtual void setCollectionSubcollections(col_Collection& collection,
                                             const QList<CollectionRef>& subcollections);
    virtual void loadSubcollectionsFor(col_Collection& collection);
    void populateSubcollectionsFor(col_Collection& collection) override;

    // A visible regular file.
    [[nodiscard]] bool shouldCreateItemForPath(const QString& path) const override;
    // Named by the file name, extension kept, with the file's URL and this source.
    ItemRef createItemForPath(const QString& path) override;
    ItemRef itemForPath(const QString& path) { return createItemForPath(path); }
    // One new item for each accepted file directly in the folder.
    virtual QList<ItemRef> itemsAtPath(const QString& path);
    virtual void setCollectionItems(col_Collection& collection, const QList<ItemRef>& items);
    virtual void loadItemsFor(col_Collection& collection);
    void populateItemsFor(col_Collection& collection) override;

protected:
    // The entries directly in the folder, hidden ones left out, sorted by name ignoring case; an
    // unreadable folder lists as empty.
    [[nodiscard]] static QStringList visibleEntries(const QString& folder);
};
