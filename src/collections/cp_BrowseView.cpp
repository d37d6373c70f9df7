/*
 * Follows the mouse over the grid and turns a release on the preview button into a signal. Moves,
 * presses and leaving all go through setTrackedRow, whose row the cell reads when it paints.
 */
#include "collections/cp_BrowseView.h"

#include <QMouseEvent>

#include "collections/cp_BrowseItemCell.h"

cp_BrowseView::cp_BrowseView(QWidget* parent) : ik_BrowseView(parent), mCell(new cp_BrowseItemCell(this))
{
    setItemDelegate(mCell);
}

void cp_BrowseView::updateRow(int row)
{
    const QRect frame = itemFrameAtIndex(row);
    if (!frame.isEmpty())
        viewport()->update(frame);
}

void cp_BrowseView::setTrackedRow(int row)
{
    if (row == mTrackedRow)
        return;
    const int previous = mTrackedRow;
    // Set before the updates, since painting compares against it: the old cell loses its button
    // and the new one gains it.
    mTrackedRow = row;
    updateRow(previous);
    updateRow(row);
}

void cp_BrowseView::mouseMoveEvent(QMouseEvent* event)
{
    ik_BrowseView::mouseMoveEvent(event);
    setTrackedRow(indexOfItemAtPoint(event->position().toPoint()));
}

void cp_BrowseView::mousePressEvent(QMouseEvent* event)
{
    ik_BrowseView::mousePressEvent(event);
    // A press may come without a move before it, so the row is brought up to date here too.
    setTrackedRow(indexOfItemAtPoint(event->position().toPoint()));
}

void cp_BrowseView::mouseReleaseEvent(QMouseEvent* event)
{
    ik_BrowseView::mouseReleaseEvent(event);
    if (mTrackedRow < 0 || !model() || event->button() != Qt::LeftButton)
        return;
    const QModelIndex at = model()->index(mTrackedRow, 0);
    const QRect button = mCell->previewButtonFrame(itemFrameAtIndex(mTrackedRow), at);
    if (!button.contains(event->position().toPoint()))
        return;
    // Selecting first means that receivers of the signal find the cell already selected.
    selectIndex(mTrackedRow);
    emit previewButtonClicked(mTrackedRow);
}

void cp_BrowseView::leaveEvent(QEvent* event)
{
    ik_BrowseView::leaveEvent(event);
    setTrackedRow(-1);
}
