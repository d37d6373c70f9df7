#pragma once

#include "collections/ik_BrowseView.h"

class cp_BrowseItemCell;

// The chooser's thumbnail grid: it tracks the cell under the mouse, whose preview button shows while
// the mouse stays over it; a click released on that button selects the cell alone and asks for the
// preview.
class cp_BrowseView : public ik_BrowseView
{
    Q_OBJECT

public:
    explicit cp_BrowseView(QWidget* parent = nullptr);

    // The row under the mouse; -1 for none.
    [[nodiscard]] int trackedRow() const { return mTrackedRow; }
    void setTrackedRow(int row);
    [[nodiscard]] cp_BrowseItemCell* cell() const { return mCell; }

signals:
    void previewButtonClicked(int row);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void updateRow(int row);

    cp_BrowseItemCell* mCell;
    int mTrackedRow = -1;
};
