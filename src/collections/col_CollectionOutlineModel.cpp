/*
 * Shows a col_Collection tree to Qt views as an item model with one column. Each index carries a
 * raw pointer to its node, and nodeOf turns an index back into that node, with the invalid index
 * standing for the root, which has no row of its own. The pointers hold only while the nodes stay
 * in the tree kept by mRoot, so changes to the top level go through the model's own methods, which
 * tell the views.
 */
#include "collections/col_CollectionOutlineModel.h"

#include <algorithm>

#include <QFont>

#include "collections/col_Collection.h"

col_CollectionOutlineModel::col_CollectionOutlineModel(QObject* parent) : QAbstractItemModel(parent) {}

col_CollectionOutlineModel::~col_CollectionOutlineModel() = default;

void col_CollectionOutlineModel::setRootCollection(std::shared_ptr<col_Collection> root)
{
    // The reset makes views drop the indexes they hold, which point into the old tree; the
    // assignment may free that tree. A null root gives an empty model.
    beginResetModel();
    mRoot = std::move(root);
    endResetModel();
}

void col_CollectionOutlineModel::insertTopLevel(const std::shared_ptr<col_Collection>& node, int row)
{
    if (!mRoot || !node)
        return;
    // Any row is accepted: with three top-level nodes, -1 becomes 0 and 9 becomes 3, which
    // appends. The row announced to the views must be this clamped one, because they shift their
    // own rows by it.
    row = std::clamp(row, 0, int(mRoot->subcollections().size()));
    beginInsertRows({}, row, row);
    mRoot->insertSubcollection(node, row);
    endInsertRows();
}

void col_CollectionOutlineModel::removeTopLevel(int row)
{
    if (!mRoot || row < 0 || row >= mRoot->subcollections().size())
        return;
    beginRemoveRows({}, row, row);
    mRoot->removeSubcollectionAt(row);
    endRemoveRows();
}

col_Collection* col_CollectionOutlineModel::nodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<col_Collection*>(index.internalPointer()) : mRoot.get();
}

std::shared_ptr<col_Collection> col_CollectionOutlineModel::collectionForIndex(const QModelIndex& index) const
{
    // An invalid index gives null here, where nodeOf alone would answer with the root.
    col_Collection* node = index.isValid() ? nodeOf(index) : nullptr;
    return node ? node->shared_from_this() : nullptr;
}

QModelIndex col_CollectionOutlineModel::index(int row, int column, const QModelIndex& parent) const
{
    col_Collection* node = nodeOf(parent);
    if (!node || column != 0 || row < 0)
        return {};
    const QList<std::shared_ptr<col_Collection>> children = node->subcollections();
    if (row >= children.size())
        return {};
    return createIndex(row, 0, children.at(row).get());
}

QModelIndex col_CollectionOutlineModel::parent(const QModelIndex& child) const
{
    col_Collection* node = child.isValid() ? nodeOf(child) : nullptr;
    const std::shared_ptr<col_Collection> up = node ? node->parent() : nullptr;
    // A top-level node answers with the invalid index. For a deeper node the parent's own row is
    // needed, so it is looked up among the grandparent's subcollections.
    if (!up || up.get() == mRoot.get())
        return {};
    const std::shared_ptr<col_Collection> above = up->parent();
    if (!above)
        return {};
    const QList<std::shared_ptr<col_Collection>> siblings = above->subcollections();
    for (int row = 0; row < siblings.size(); ++row)
        if (siblings.at(row) == up)
            return createIndex(row, 0, up.get());
    return {};
}

int col_CollectionOutlineModel::rowCount(const QModelIndex& parent) const
{
    col_Collection* node = nodeOf(parent);
    // The invalid index has column -1, so this test lets the root through and refuses only columns
    // past the first.
    return node && parent.column() <= 0 ? int(node->subcollections().size()) : 0;
}

int col_CollectionOutlineModel::columnCount(const QModelIndex&) const
{
    return 1;
}

bool col_CollectionOutlineModel::hasChildren(const QModelIndex& parent) const
{
    col_Collection* node = nodeOf(parent);
    return node && !node->isLeaf();
}

QVariant col_CollectionOutlineModel::data(const QModelIndex& index, int role) const
{
    col_Collection* node = index.isValid() ? nodeOf(index) : nullptr;
    if (!node)
        return {};
    if (role == Qt::DisplayRole)
        return node->name();
    if (role == Qt::FontRole && node->isBold()) {
        QFont font;
        font.setBold(true);
        return font;
    }
    return {};
}

QModelIndex col_CollectionOutlineModel::indexForPath(const ns_IndexPathExt::IndexPath& path) const
{
    // An empty path and a path that leads nowhere both give the invalid index. The path {1, 0} is
    // the first child of the second top-level node.
    QModelIndex at;
    for (const qsizetype row : path) {
        at = index(int(row), 0, at);
        if (!at.isValid())
            return {};
    }
    return at;
}

ns_IndexPathExt::IndexPath col_CollectionOutlineModel::pathForIndex(const QModelIndex& index) const
{
    ns_IndexPathExt::IndexPath path;
    for (QModelIndex at = index; at.isValid(); at = at.parent())
        path.prepend(at.row());
    return path;
}

QModelIndex col_CollectionOutlineModel::indexForCollection(const col_Collection* collection) const
{
    if (!collection || !mRoot || collection == mRoot.get())
        return {};
    const std::shared_ptr<col_Collection> up = collection->parent();
    const QModelIndex parentIndex = up && up != mRoot ? indexForCollection(up.get()) : QModelIndex();
    // A parent that was not found must end the search here, because its invalid index would make
    // the loop below scan the top level instead.
    if (up && up != mRoot && !parentIndex.isValid())
        return {};
    const int rows = rowCount(parentIndex);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex at = index(row, 0, parentIndex);
        if (at.internalPointer() == collection)
            return at;
    }
    return {};
}
