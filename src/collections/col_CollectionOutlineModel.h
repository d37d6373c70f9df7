#pragma once

#include <memory>

#include <QAbstractItemModel>

#include "foundation/ns_IndexPathExt.h"

class col_Collection;

// An outline of a collection tree: the root's subcollections at the top level, each with its own
// subcollections below, built as the outline opens them. Bold nodes (search results) show in bold.
// The model keeps the root alive. Main thread only.
class col_CollectionOutlineModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit col_CollectionOutlineModel(QObject* parent = nullptr);
    ~col_CollectionOutlineModel() override;

    void setRootCollection(std::shared_ptr<col_Collection> root);
    [[nodiscard]] const std::shared_ptr<col_Collection>& rootCollection() const { return mRoot; }

    // Inserts or removes a top-level node, telling the views.
    void insertTopLevel(const std::shared_ptr<col_Collection>& node, int row);
    void removeTopLevel(int row);

    [[nodiscard]] std::shared_ptr<col_Collection> collectionForIndex(const QModelIndex& index) const;
    // The model index of an index path (top level first); invalid when it leads nowhere.
    [[nodiscard]] QModelIndex indexForPath(const ns_IndexPathExt::IndexPath& path) const;
    [[nodiscard]] ns_IndexPathExt::IndexPath pathForIndex(const QModelIndex& index) const;
    // The index of a collection of the tree; invalid when it is not in it.
    [[nodiscard]] QModelIndex indexForCollection(const col_Collection* collection) const;

    [[nodiscard]] QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    [[nodiscard]] QModelIndex parent(const QModelIndex& child) const override;
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] bool hasChildren(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

private:
    [[nodiscard]] col_Collection* nodeOf(const QModelIndex& index) const;

    std::shared_ptr<col_Collection> mRoot;
};
