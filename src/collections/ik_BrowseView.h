#pragma once

#include <QListView>

class ik_BrowseModel;

// A grid of thumbnails with captions: the zoom (0 to 1) sets the cell size, the cell style mask whether
// titles show under the pictures. It reports double and right clicks per cell and hands mouse presses,
// drags and releases on to whoever starts drags from it. The item delegate draws the cells.
class ik_BrowseView : public QListView
{
    Q_OBJECT

public:
    // Bit of the cell style mask that shows titles.
    static constexpr int kCellsStyleTitled = 4;
    static constexpr int kSmallestCell = 64;
    static constexpr int kLargestCell = 256;

    explicit ik_BrowseView(QWidget* parent = nullptr);

    void setBrowseModel(ik_BrowseModel* model);
    [[nodiscard]] ik_BrowseModel* browseModel() const;

    [[nodiscard]] double zoomValue() const { return mZoom; }
    void setZoomValue(double zoom);
    [[nodiscard]] int cellStyleMask() const { return mCellStyleMask; }
    void setCellStyleMask(int mask);
    [[nodiscard]] bool showsTitles() const { return (mCellStyleMask & kCellsStyleTitled) != 0; }

    // The square side of a cell's picture at the current zoom, and the whole cell's size.
    [[nodiscard]] int pictureSide() const;
    [[nodiscard]] QSize cellSize() const;

    // The row under a point of the viewport; -1 for none.
    [[nodiscard]] int indexOfItemAtPoint(QPoint point) const;
    // The cell's frame in viewport coordinates; empty out of range.
    [[nodiscard]] QRect itemFrameAtIndex(int row) const;
    // The selected row, -1 for none.
    [[nodiscard]] int selectedIndex() const;
    void selectIndex(int row);
    void scrollIndexToVisible(int row);

signals:
    void cellDoubleClicked(int row);
    void cellRightClicked(int row, QPoint globalPosition);
    void backgroundRightClicked(QPoint globalPosition);
    void selectionDidChange();
    void mousePressed(QMouseEvent* event);
    void mouseDragged(QMouseEvent* event);
    void mouseReleased(QMouseEvent* event);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void updateGeometryOfCells();

    double mZoom = 0.5;
    int mCellStyleMask = 0;
};
