#pragma once

#include <QPoint>
#include <QTableView>

#include "editors/ui_IndexPath.h"

// A table that follows the cell under the mouse: it tells when the mouse enters and leaves it, once per
// cell the mouse moves onto, and which cell a click fell on. A disabled table tells nothing. Main thread
// only.
class ui_TableView : public QTableView
{
    Q_OBJECT

public:
    explicit ui_TableView(QWidget* parent = nullptr);

    // The cell under the mouse, or an empty path.
    [[nodiscard]] ui_IndexPath mouseOverIndexPath() const { return mMouseOverCell; }
    void setMouseOverIndexPath(const ui_IndexPath& path) { mMouseOverCell = path; }
    // The model's cell at the column and row; a column the table does not have is reported and gives
    // an invalid index.
    [[nodiscard]] QModelIndex cellAtColumn(int column, int row) const;

signals:
    void mouseEntered();
    void mouseExited();
    void mouseOverCell(const QModelIndex& cell, int column, int row);
    // After the click's own handling (selection), with the cell the mouse was pressed on.
    void didClickOnCell(const QModelIndex& cell, int column, int row);

protected:
    bool viewportEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    ui_IndexPath mMouseOverCell;
    QPoint mPressPosition;
    bool mPressed = false;
};
