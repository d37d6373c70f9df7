#pragma once

#include <memory>

#include <QList>
#include <QString>

#include "collections/col_PropertyOwner.h"
#include "foundation/ns_IndexPathExt.h"

class col_DataSource;
class col_IndexDatabase;
class col_Item;

// A node of a browsable tree (a template category, a clip-art folder, a photo album): its name, its
// parent, its subcollections and items, and a property bag. The two lists are filled by the data
// source on first request; a collection owns its children, which point back to it without owning
// it, so a tree lives as long as its root is held. Always held through std::shared_ptr (create()).
class col_Collection : public col_PropertyOwner, public std::enable_shared_from_this<col_Collection>
{
    Q_OBJECT
public:
    using Ref = std::shared_ptr<col_Collection>;
    using ItemRef = std::shared_ptr<col_Item>;

    static Ref create(std::shared_ptr<col_DataSource> dataSource = {});
    explicit col_Collection(std::shared_ptr<col_DataSource> dataSource = {});
    ~col_Collection() override;

    // The lists, populated by the data source first.
    QList<Ref> subcollections();
    QList<ItemRef> items();

    // Storing children sets their parent to this collection; the indexed removals leave it.
    void setSubcollections(const QList<Ref>& subcollections);
    void insertSubcollection(const Ref& subcollection, qsizetype index);
    void removeSubcollectionAt(qsizetype index);
    // The children in [location, location + length), clamped to the list.
    [[nodiscard]] QList<Ref> subcollectionsInRange(qsizetype location, qsizetype length) const;
    void setItems(const QList<ItemRef>& items);
    void insertItem(const ItemRef& item, qsizetype index);
    void removeItemAt(qsizetype index);
    [[nodiscard]] QList<ItemRef> itemsInRange(qsizetype location, qsizetype length) const;

    [[nodiscard]] Ref parent() const;
    void setParent(const Ref& parent);
    [[nodiscard]] Ref root();
    [[nodiscard]] bool isRoot() const;
    // True when the populated subcollection list is empty.
    [[nodiscard]] bool isLeaf();
    // The descendant reached by taking each index into the current node's subcollections; null when
    // an index is out of range. An empty path gives this collection.
    [[nodiscard]] Ref collectionForIndexPath(const ns_IndexPathExt::IndexPath& indexPath);

    [[nodiscard]] const std::shared_ptr<col_DataSource>& dataSource() const { return mDataSource; }

    // Search. The search text as handed to an index (unchanged).
    [[nodiscard]] static QString canonicalizedSearchText(const QString& text);
    // The items matching the text: all of them for an empty text; through the collection's index
    // when it has one, else those whose name holds the text ignoring case and diacritics.
    [[nodiscard]] QList<ItemRef> itemsMatching(const QString& text);
    // The items an index finds for the text, best matches first; empty (reported) when the
    // collection lacks the index's names or item map, or the query fails (a malformed text).
    [[nodiscard]] QList<ItemRef> itemsMatching(const QString& text, col_IndexDatabase& database);
    // The items of each collection matching the text, joined in the collections' order: a search of
    // several categories at once. Collections that share an index are answered by one query of it.
    [[nodiscard]] static QList<ItemRef> itemsMatching(const QList<Ref>& collections, const QString& text);

    // Outline views show some nodes (search results) in bold.
    [[nodiscard]] virtual bool isBold() const { return false; }

private:
    const std::shared_ptr<col_DataSource> mDataSource;
    // A leaf lock of its own: walking up to the root never waits on a monitor.
    mutable std::mutex mParentLock;
    std::weak_ptr<col_Collection> mParent;
    QList<Ref> mSubcollections;
    QList<ItemRef> mItems;
};
