#pragma once

#include <memory>

#include <QObject>

#include "foundation/ns_IndexPathExt.h"

class QTreeView;
class QWidget;
class col_Collection;
class col_CollectionOutlineModel;
class col_Item;
class gg_ItemListModel;
class ik_BrowseView;

// The part the graphic windows share: an outline of one collection's folders, the chosen folder's graphics
// as a zoomable thumbnail grid, and the selection as an index path. The owning window lays out the two
// views and keeps the choice of top-level collection. Main thread only.
class gg_CollectionPane : public QObject
{
    Q_OBJECT

public:
    // The views are made children of the owner, which lays them out.
    explicit gg_CollectionPane(QWidget* owner);

    [[nodiscard]] QTreeView& outlineView() const { return *mOutline; }
    [[nodiscard]] ik_BrowseView& browseView() const { return *mBrowseView; }
    [[nodiscard]] col_CollectionOutlineModel& foldersModel() const { return *mFolders; }
    [[nodiscard]] gg_ItemListModel& itemsModel() const { return *mItems; }

    // Shows the collection's folders and chooses the first (the collection itself when it has none).
    void showCollection(std::shared_ptr<col_Collection> collection);
    // Shows the graphics of the folder current in the outline.
    void chooseFolder();
    [[nodiscard]] std::shared_ptr<col_Item> itemAtIndex(int index) const;

    // The top-level index, the chosen folder's path (`noFolder` when none is chosen) and the selected
    // graphic.
    [[nodiscard]] ns_IndexPathExt::IndexPath
    selectionIndexPath(int top, const ns_IndexPathExt::IndexPath& noFolder) const;
    // Selects the folder and graphic of a path whose top-level collection is already shown.
    void selectFolderAndItem(const ns_IndexPathExt::IndexPath& path);

    [[nodiscard]] double zoom() const { return mZoom; }
    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();

    // Cancels the pending thumbnail loads of items leaving the grid.
    static void cancelImageLoads(const QList<std::shared_ptr<col_Item>>& outgoing);

private:
    col_CollectionOutlineModel* mFolders;
    gg_ItemListModel* mItems;
    QTreeView* mOutline;
    ik_BrowseView* mBrowseView;
    double mZoom = 0.5;
};
