#pragma once

#include <QWidget>

#include "widgets/ui_CollapsibleBoxDelegate.h"

// A column of views, collapsible boxes among them, and the boxes' delegate: when a box changes size,
// the views below it move with it and the window grows or shrinks at its bottom edge (and on its
// right), all in one animation. The stack should be what grows with its window. The views fill its
// width; their heights are their own. Main thread only.
class ui_StackView : public QWidget, public ui_CollapsibleBoxDelegate
{
    Q_OBJECT

public:
    static constexpr int kSpacing = 8;

    explicit ui_StackView(QWidget* parent = nullptr);

    // Puts the view (the stack takes it) below the last one at its preferred height; a collapsible
    // box gets the stack as its delegate.
    void addView(QWidget* view);

    // The column's extent.
    [[nodiscard]] QSize sizeHint() const override;

    bool collapsibleBoxChangingToSize(ui_CollapsibleBox& box, const QSize& size,
                                      QList<ui_FrameAnimation::Target>& animations) override;

    // Where the other view's top-left corner lies against the view's, in their window: 1 lower on the
    // screen (further right), -1 higher (further left), 0 level.
    [[nodiscard]] static int originYCompare(const QWidget& view, const QWidget& other);
    [[nodiscard]] static int originXCompare(const QWidget& view, const QWidget& other);
    // The frame moved (and shortened if need be) to lie within the screen's area.
    [[nodiscard]] static QRect constrainFrameToScreen(const QRect& frame, const QRect& screen);

protected:
    void resizeEvent(QResizeEvent* event) override;
};
