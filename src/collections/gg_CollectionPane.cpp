/*
 * Feeds one collection through two linked views: a folder tree over mFolders and a thumbnail grid
 * over mItems. showCollection sets the tree's root and makes its first folder current; the owning
 * window connects the tree's currentChanged signal so that chooseFolder then refills the grid.
 * selectionIndexPath and selectFolderAndItem turn the state of both views into an index path and
 * back.
 */
#include "collections/gg_CollectionPane.h"

#include <algorithm>

#include <QItemSelectionModel>
#include <QTreeView>

#include "collections/col_Collection.h"
#include "collections/col_CollectionOutlineModel.h"
#include "collections/col_Item.h"
#include "collections/col_Operation.h"
#include "collections/col_Property.h"
#include "collections/gg_ItemListModel.h"
#include "collections/ik_BrowseView.h"
#include "foundation/PreferencesDefaultsKeysCPP.h"

gg_CollectionPane::gg_CollectionPane(QWidget* owner)
    : QObject(owner), mFolders(new col_CollectionOutlineModel(this)), mItems(new gg_ItemListModel(this)),
      mOutline(new QTreeView(owner)), mBrowseView(new ik_BrowseView(owner))
{
    // setModel gives the tree a new selection model, so windows may connect to selectionModel()
    // only after this constructor has run.
    mOutline->setModel(mFolders);
    mOutline->setHeaderHidden(true);
    mOutline->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mBrowseView->setBrowseModel(mItems);
    // Titles under the thumbnails are for designers.
    mBrowseView->setCellStyleMask(
        PreferencesDefaultsKeysCPP::GetDesignerMode() ? ik_BrowseView::kCellsStyleTitled : 0);
}

void gg_CollectionPane::showCollection(std::shared_ptr<col_Collection> collection)
{
    mFolders->setRootCollection(std::move(collection));
    const QModelIndex first = mFolders->index(0, 0);
    // Making a row current reaches chooseFolder through the owner's connection. With no rows there
    // is nothing to make current, so the grid is refilled directly.
    if (first.isValid())
        mOutline->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect);
    else
        chooseFolder();
}

void gg_CollectionPane::chooseFolder()
{
    std::shared_ptr<col_Collection> folder =
        mFolders->collectionForIndex(mOutline->selectionModel()->currentIndex());
    // A collection without folders shows its own graphics.
    if (!folder && mFolders->rootCollection() && mFolders->rowCount() == 0)
        folder = mFolders->rootCollection();
    mItems->setItems(folder ? folder->items() : QList<std::shared_ptr<col_Item>>());
}

std::shared_ptr<col_Item> gg_CollectionPane::itemAtIndex(int index) const
{
    return mItems->itemAt(index);
}

ns_IndexPathExt::IndexPath
gg_CollectionPane::selectionIndexPath(int top, const ns_IndexPathExt::IndexPath& noFolder) const
{
    // Top 1, folder {0, 2} and graphic 3 give {1, 0, 2, 3}. A missing top or graphic (-1) is
    // written as 0, so the path can't tell it from the first one.
    ns_IndexPathExt::IndexPath path{std::max(0, top)};
    const QModelIndex folder = mOutline->selectionModel()->currentIndex();
    path += folder.isValid() ? mFolders->pathForIndex(folder) : noFolder;
    path.append(std::max(0, mBrowseView->selectedIndex()));
    return path;
}

void gg_CollectionPane::selectFolderAndItem(const ns_IndexPathExt::IndexPath& path)
{
    if (path.size() < 2)
        return;
    // {1, 0, 2, 3} yields folder {0, 2}; a two-part path such as {1, 3} names no folder and tries
    // {0}.
    const std::optional<ns_IndexPathExt::IndexPath> middle =
        path.size() > 2 ? ns_IndexPathExt::extractIndexPathRange(path, 1, path.size() - 2)
                        : std::optional<ns_IndexPathExt::IndexPath>(ns_IndexPathExt::IndexPath{0});
    if (middle) {
        const QModelIndex folder = mFolders->indexForPath(*middle);
        if (folder.isValid()) {
            mOutline->selectionModel()->setCurrentIndex(folder, QItemSelectionModel::ClearAndSelect);
            mOutline->scrollTo(folder);
        }
    }
    // Read after the folder change, because rowCount() must be that of the new folder.
    const int item = int(path.last());
    if (item < mItems->rowCount()) {
        mBrowseView->selectIndex(item);
        mBrowseView->scrollIndexToVisible(item);
    }
}

void gg_CollectionPane::setZoom(double zoom)
{
    mZoom = zoom;
    mBrowseView->setZoomValue(zoom);
}

void gg_CollectionPane::zoomIn()
{
    // Full size is the ceiling: 0.5 becomes 0.6, but 0.9 would become 1.08 and stops at 1.0.
    setZoom(std::min(mZoom * 1.2, 1.0));
}

void gg_CollectionPane::zoomOut()
{
    setZoom(mZoom * 0.8);
}

void gg_CollectionPane::cancelImageLoads(const QList<std::shared_ptr<col_Item>>& outgoing)
{
    const QString operationKey = QString::fromLatin1(col_Property::kCEPImageLoadOperation);
    // An item without a stored operation yields a null pointer here and is skipped.
    for (const auto& item : outgoing)
        if (const auto pending = item->propertyForKey(operationKey).value<std::shared_ptr<col_Operation>>())
            pending->cancel();
}
