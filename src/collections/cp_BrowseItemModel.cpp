/*
 * Answers the grid's questions about a row from the browse item stored there. Replacing the list
 * is bracketed by the base class's begin and end calls, so the swap must stay between them.
 */
#include "collections/cp_BrowseItemModel.h"

#include "collections/cp_BrowseItem.h"

void cp_BrowseItemModel::setItems(QList<std::shared_ptr<cp_BrowseItem>> items)
{
    beginReplaceItems();
    mItems = std::move(items);
    endReplaceItems();
}

std::shared_ptr<cp_BrowseItem> cp_BrowseItemModel::itemAt(int row) const
{
    return row >= 0 && row < mItems.size() ? mItems.at(row) : nullptr;
}

// The list is flat: a valid parent is an item, and items have no children.
int cp_BrowseItemModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(mItems.size());
}

QString cp_BrowseItemModel::imageUID(int row) const
{
    return mItems.at(row)->imageUID();
}

QString cp_BrowseItemModel::imageTitle(int row) const
{
    return mItems.at(row)->imageTitle();
}

ik_BrowseModel::Loader cp_BrowseItemModel::imageLoader(int row) const
{
    return mItems.at(row)->imageLoader();
}

// Blank templates are the ones without a preview button.
bool cp_BrowseItemModel::offersAccessory(int row) const
{
    return !mItems.at(row)->isMemberOfBlanks();
}
