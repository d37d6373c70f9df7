#pragma once

#include "collections/ik_BrowseCell.h"

class cp_BrowseView;

// The chooser's cell: a purple rounded frame marks the selection, and while the mouse is over a
// ready-made template whose picture has arrived, its preview button shows in the configured corner.
class cp_BrowseItemCell : public ik_BrowseCell
{
    Q_OBJECT

public:
    explicit cp_BrowseItemCell(cp_BrowseView* view);

    // The preview button's rectangle in a cell; empty when the cell offers no button.
    [[nodiscard]] QRect previewButtonFrame(const QRect& cell, const QModelIndex& index) const;
    [[nodiscard]] bool shouldCreatePreviewButton(const QModelIndex& index) const;

protected:
    void paintSelection(QPainter& painter, const QRect& cell) const override;
    void paintForeground(QPainter& painter, const QRect& cell, const QModelIndex& index) const override;

private:
    cp_BrowseView* mBrowseView;
};
