/*
 * Implements a tree node whose child and item lists are filled on demand. subcollections and items
 * ask the data source to populate them under the monitor, then return a copy; the setters,
 * insertions, removals and range reads work on the stored lists under the same lock. Children
 * point back through a weak link, which root follows upwards.
 */
#include "collections/col_Collection.h"

#include <mutex>

#include "collections/col_DataSource.h"
#include "collections/col_Item.h"

namespace {

template <class T> QList<T> range(const QList<T>& list, qsizetype location, qsizetype length)
{
    // A length of -1 would make mid return the rest of the list, so it is refused here. From five
    // entries, location 3 and length 10 give the last two.
    if (location < 0 || length <= 0 || location >= list.size())
        return {};
    return list.mid(location, length);
}

} // namespace

col_Collection::Ref col_Collection::create(std::shared_ptr<col_DataSource> dataSource)
{
    return std::make_shared<col_Collection>(std::move(dataSource));
}

col_Collection::col_Collection(std::shared_ptr<col_DataSource> dataSource)
    : mDataSource(std::move(dataSource))
{}

col_Collection::~col_Collection() = default;

QList<col_Collection::Ref> col_Collection::subcollections()
{
    const std::lock_guard lock(monitor());
    // The source is asked at each call, and the monitor stays held until the copy is made, so the
    // setters cannot change the list in between.
    if (mDataSource)
        mDataSource->populateSubcollectionsFor(*this);
    return mSubcollections;
}

QList<col_Collection::ItemRef> col_Collection::items()
{
    const std::lock_guard lock(monitor());
    if (mDataSource)
        mDataSource->populateItemsFor(*this);
    return mItems;
}

void col_Collection::setSubcollections(const QList<Ref>& subcollections)
{
    const std::lock_guard lock(monitor());
    mSubcollections.clear();
    for (const Ref& child : subcollections) {
        if (!child)
            continue;
        // shared_from_this needs a shared_ptr owner; on a collection without one it throws.
        child->setParent(shared_from_this());
        mSubcollections.append(child);
    }
}

void col_Collection::insertSubcollection(const Ref& subcollection, qsizetype index)
{
    const std::lock_guard lock(monitor());
    if (!subcollection || index < 0 || index > mSubcollections.size())
        return;
    subcollection->setParent(shared_from_this());
    mSubcollections.insert(index, subcollection);
}

void col_Collection::removeSubcollectionAt(qsizetype index)
{
    const std::lock_guard lock(monitor());
    if (index >= 0 && index < mSubcollections.size())
        mSubcollections.removeAt(index);
}

QList<col_Collection::Ref> col_Collection::subcollectionsInRange(qsizetype location, qsizetype length) const
{
    const std::lock_guard lock(monitor());
    // Reads what is stored without asking the data source, so a list not yet populated gives an
    // empty result.
    return range(mSubcollections, location, length);
}

void col_Collection::setItems(const QList<ItemRef>& items)
{
    const std::lock_guard lock(monitor());
    mItems.clear();
    for (const ItemRef& item : items) {
        if (item)
            mItems.append(item);
    }
}

void col_Collection::insertItem(const ItemRef& item, qsizetype index)
{
    const std::lock_guard lock(monitor());
    if (item && index >= 0 && index <= mItems.size())
        mItems.insert(index, item);
}

void col_Collection::removeItemAt(qsizetype index)
{
    const std::lock_guard lock(monitor());
    if (index >= 0 && index < mItems.size())
        mItems.removeAt(index);
}

QList<col_Collection::ItemRef> col_Collection::itemsInRange(qsizetype location, qsizetype length) const
{
    const std::lock_guard lock(monitor());
    return range(mItems, location, length);
}

col_Collection::Ref col_Collection::parent() const
{
    const std::lock_guard lock(mParentLock);
    // Null both for a root and for a child whose parent has been destroyed, so such a child counts
    // as a root.
    return mParent.lock();
}

void col_Collection::setParent(const Ref& parent)
{
    const std::lock_guard lock(mParentLock);
    mParent = parent;
}

col_Collection::Ref col_Collection::root()
{
    Ref node = shared_from_this();
    while (Ref up = node->parent())
        node = up;
    return node;
}

bool col_Collection::isRoot() const
{
    return parent() == nullptr;
}

bool col_Collection::isLeaf()
{
    return subcollections().isEmpty();
}

col_Collection::Ref col_Collection::collectionForIndexPath(const ns_IndexPathExt::IndexPath& indexPath)
{
    Ref node = shared_from_this();
    for (const qsizetype index : indexPath) {
        // Populates each node on the way down; the path 1, 0 leads to the first child of the
        // second child.
        const QList<Ref> children = node->subcollections();
        if (index < 0 || index >= children.size())
            return {};
        node = children.at(index);
    }
    return node;
}
