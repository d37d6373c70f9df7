/*
 * Adds hover and click signals to a table view. mMouseOverCell remembers the last cell reported,
 * so moves within one cell stay silent; entering, leaving or moving outside the viewport clears
 * it. A click is put together from a press, which stores its position, and a release, which looks
 * up the cell there. The base class handles each event first, so receivers see the table already
 * updated.
 */
#include "editors/ui_TableView.h"

#include <QMouseEvent>

#include "foundation/CReportError.h"

ui_TableView::ui_TableView(QWidget* parent) : QTableView(parent)
{
    // Without tracking, Qt sends move events only while a button is held.
    setMouseTracking(true);
}

QModelIndex ui_TableView::cellAtColumn(int column, int row) const
{
    // Only the column is checked here; a row of -1, from below the last row, goes to the model as
    // it is.
    if (!model() || column < 0 || column >= model()->columnCount(rootIndex())) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    return model()->index(row, column, rootIndex());
}

bool ui_TableView::viewportEvent(QEvent* event)
{
    const bool handled = QTableView::viewportEvent(event);
    if ((event->type() == QEvent::Enter || event->type() == QEvent::Leave) && isEnabled()) {
        mMouseOverCell = ui_IndexPath();
        if (event->type() == QEvent::Enter)
            emit mouseEntered();
        else
            emit mouseExited();
    }
    return handled;
}

void ui_TableView::mouseMoveEvent(QMouseEvent* event)
{
    QTableView::mouseMoveEvent(event);
    if (!isEnabled())
        return;
    const QPoint location = event->position().toPoint();
    // While a button is held, moves are still delivered from outside the viewport.
    if (!viewport()->rect().contains(location)) {
        mMouseOverCell = ui_IndexPath();
        return;
    }
    const int column = columnAt(location.x());
    const int row = rowAt(location.y());
    const ui_IndexPath path(column, row);
    if (path == mMouseOverCell)
        return;
    mMouseOverCell = path;
    // Past the last column there is no cell.
    emit mouseOverCell(column >= 0 ? cellAtColumn(column, row) : QModelIndex(), column, row);
}

void ui_TableView::mousePressEvent(QMouseEvent* event)
{
    QTableView::mousePressEvent(event);
    mPressed = event->button() == Qt::LeftButton;
    mPressPosition = event->position().toPoint();
}

void ui_TableView::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    // Reports only a left release that follows a left press on this table.
    if (!mPressed || event->button() != Qt::LeftButton)
        return;
    mPressed = false;
    if (!isEnabled())
        return;
    // Uses the press position, so dragging to another cell before letting go still reports the
    // first one.
    const int column = columnAt(mPressPosition.x());
    const int row = rowAt(mPressPosition.y());
    emit didClickOnCell(column >= 0 ? cellAtColumn(column, row) : QModelIndex(), column, row);
}

void ui_TableView::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    // A table that appears under the mouse takes the keyboard, as if the mouse had just entered it.
    if (viewport()->underMouse())
        setFocus(Qt::MouseFocusReason);
}
