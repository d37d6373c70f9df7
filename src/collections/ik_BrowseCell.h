#pragma once

#include <QStyledItemDelegate>

class ik_BrowseView;

// How a thumbnail grid draws one cell: the picture with its shadow, the title under it when the view
// shows titles, a highlight behind a selected cell. Subclasses add layers over or behind the picture.
class ik_BrowseCell : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ik_BrowseCell(ik_BrowseView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Frames inside a cell's rectangle: the square the picture is fitted into and the title's line.
    [[nodiscard]] QRect imageContainerFrame(const QRect& cell) const;
    [[nodiscard]] QRect titleFrame(const QRect& cell) const;
    // Where the picture of the given size is drawn.
    [[nodiscard]] QRect imageFrame(const QRect& cell, QSize picture) const;

protected:
    [[nodiscard]] ik_BrowseView* view() const { return mView; }
    virtual void paintSelection(QPainter& painter, const QRect& cell) const;
    // Layers over the picture; nothing in the base.
    virtual void paintForeground(QPainter& painter, const QRect& cell, const QModelIndex& index) const;

private:
    ik_BrowseView* mView;
};
