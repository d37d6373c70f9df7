/*
 * Sets up a list view as a fixed, wrapping grid and translates its mouse events into row-based
 * signals. Zoom and style mask are the only inputs to the geometry: each setter ends in
 * updateGeometryOfCells(), which derives grid and icon size from them, and the delegate reads the
 * same sizes when it paints. Rows passed in are checked against the model, and -1 stands for no
 * row throughout.
 */
#include "collections/ik_BrowseView.h"

#include <algorithm>
#include <cmath>

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QMouseEvent>

#include "collections/brw_DescriptiveTextAttributes.h"
#include "collections/ik_BrowseCell.h"
#include "collections/ik_BrowseModel.h"

namespace {

// Must agree with kPadding in ik_BrowseCell.cpp, which places the picture inside the cell.
constexpr int kCellPadding = 10;

} // namespace

ik_BrowseView::ik_BrowseView(QWidget* parent) : QListView(parent)
{
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    // Qt may then measure one item for all, so no single cell can be given a height of its own.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    // Moves now arrive with no button down too, which is why mouseMoveEvent() tests for the left
    // one.
    setMouseTracking(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setItemDelegate(new ik_BrowseCell(this));
    updateGeometryOfCells();
}

void ik_BrowseView::setBrowseModel(ik_BrowseModel* model)
{
    // setModel() installs a new selection model, so the connection has to be made after it and
    // again for each model.
    setModel(model);
    if (selectionModel())
        connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &ik_BrowseView::selectionDidChange);
}

ik_BrowseModel* ik_BrowseView::browseModel() const
{
    return qobject_cast<ik_BrowseModel*>(model());
}

void ik_BrowseView::setZoomValue(double zoom)
{
    // std::clamp would let NaN through, and the rounding in pictureSide() has no defined result
    // for it.
    if (!std::isfinite(zoom))
        return;
    mZoom = std::clamp(zoom, 0.0, 1.0);
    updateGeometryOfCells();
}

void ik_BrowseView::setCellStyleMask(int mask)
{
    mCellStyleMask = mask;
    updateGeometryOfCells();
}

int ik_BrowseView::pictureSide() const
{
    // Zoom 0 gives 64, 0.5 gives 64 + 96 = 160, and 1 gives 256.
    return kSmallestCell + int(std::lround(mZoom * (kLargestCell - kSmallestCell)));
}

QSize ik_BrowseView::cellSize() const
{
    const int side = pictureSide() + 2 * kCellPadding;
    int titleHeight = 0;
    if (showsTitles()) {
        const auto attributes = brw_DescriptiveTextAttributes::getInstance();
        // The 4 extra pixels, with the lower padding, leave room for the gap between picture and
        // title.
        titleHeight = QFontMetrics(attributes ? attributes->getAttributes().font : font()).height() + 4;
    }
    return {side, side + titleHeight};
}

void ik_BrowseView::updateGeometryOfCells()
{
    setGridSize(cellSize());
    setIconSize(QSize(pictureSide(), pictureSide()));
    // Lays the items out again now, so that frames asked for after a zoom change fit the new grid.
    doItemsLayout();
    viewport()->update();
}

int ik_BrowseView::indexOfItemAtPoint(QPoint point) const
{
    const QModelIndex at = indexAt(point);
    return at.isValid() ? at.row() : -1;
}

QRect ik_BrowseView::itemFrameAtIndex(int row) const
{
    if (!model() || row < 0 || row >= model()->rowCount())
        return {};
    return visualRect(model()->index(row, 0));
}

int ik_BrowseView::selectedIndex() const
{
    if (!selectionModel())
        return -1;
    const QModelIndexList rows = selectionModel()->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ik_BrowseView::selectIndex(int row)
{
    if (!selectionModel())
        return;
    if (row < 0 || row >= model()->rowCount()) {
        // Clears only the selection; the current index, where keyboard movement starts, stays.
        selectionModel()->clearSelection();
        return;
    }
    const QModelIndex at = model()->index(row, 0);
    selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
}

void ik_BrowseView::scrollIndexToVisible(int row)
{
    if (!model() || row < 0 || row >= model()->rowCount())
        return;
    // Qt repaints an item it is asked to show that is in view already: the double click that opens one
    // would draw its cell again while the project is read.
    const QModelIndex index = model()->index(row, 0);
    // A cell that is only partly in view fails this test and is scrolled in whole.
    if (!viewport()->rect().contains(visualRect(index)))
        scrollTo(index);
}

void ik_BrowseView::mousePressEvent(QMouseEvent* event)
{
    // The base class goes first so that listeners to mousePressed already see the new selection.
    QListView::mousePressEvent(event);
    emit mousePressed(event);
}

void ik_BrowseView::mouseMoveEvent(QMouseEvent* event)
{
    QListView::mouseMoveEvent(event);
    if (event->buttons() & Qt::LeftButton)
        emit mouseDragged(event);
}

void ik_BrowseView::mouseReleaseEvent(QMouseEvent* event)
{
    QListView::mouseReleaseEvent(event);
    emit mouseReleased(event);
}

void ik_BrowseView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QListView::mouseDoubleClickEvent(event);
    const int row = indexOfItemAtPoint(event->position().toPoint());
    if (row >= 0 && event->button() == Qt::LeftButton) {
        // Selected before the signal, so a receiver that reads selectedIndex() gets the row
        // clicked.
        selectIndex(row);
        emit cellDoubleClicked(row);
    }
}

void ik_BrowseView::contextMenuEvent(QContextMenuEvent* event)
{
    const int row = indexOfItemAtPoint(event->pos());
    if (row >= 0)
        emit cellRightClicked(row, event->globalPos());
    else
        emit backgroundRightClicked(event->globalPos());
}
