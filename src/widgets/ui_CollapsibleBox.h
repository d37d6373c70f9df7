#pragma once

#include <functional>

#include <QPointer>
#include <QSize>
#include <QWidget>

#include "widgets/ui_TitleCell.h"

class ui_CollapsibleBoxDelegate;
class ui_FrameAnimation;

// A titled group that collapses to its title strip and expands again when its title is clicked. Its
// top-left corner stays in place and the change is animated over 0.25 second; the delegate (a stack
// view, usually) is told before, during and after a change of size and may move other views with it.
// The width belongs to the container: a toggle goes back to the height the box had before the last
// toggle. Main thread only.
class ui_CollapsibleBox : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool expanded READ expanded WRITE setExpanded NOTIFY expandedChanged)

public:
    static constexpr int kTitleHeight = 22;
    // Left and right of the content; none above or below it.
    static constexpr int kContentMargin = 6;
    // The border under the content.
    static constexpr int kBorder = 1;

    explicit ui_CollapsibleBox(const QString& title = QString(), QWidget* parent = nullptr);
    ~ui_CollapsibleBox() override;

    // The content (the box takes it) lies below the title strip at its full height; a collapsed box
    // hides it.
    void setContentWidget(QWidget* content);
    [[nodiscard]] QWidget* contentWidget() const { return mContent; }

    [[nodiscard]] QString title() const { return mHeaderCell.title(); }
    void setTitle(const QString& title);
    [[nodiscard]] const ui_TitleCell& titleCell() const { return mHeaderCell; }

    [[nodiscard]] bool expanded() const { return mExpanded; }
    // Animated; the current state changes nothing.
    void setExpanded(bool expanded) { setExpanded(expanded, true); }
    void setExpanded(bool expanded, bool animate);
    // Changes the size keeping the top-left corner, unless the delegate refuses.
    void setFrameSize(const QSize& size, bool animate);
    // The size the next toggle goes to (its width aside).
    [[nodiscard]] QSize restoreSize() const { return mRestoreSize; }
    [[nodiscard]] bool isAnimating() const { return mAnimation != nullptr; }
    // Ends a running change at once, its end notices included.
    void finishAnimation();

    [[nodiscard]] ui_CollapsibleBoxDelegate* delegate() const { return mDelegate; }
    void setDelegate(ui_CollapsibleBoxDelegate* delegate) { mDelegate = delegate; }

    // The title strip: the box's width less 12 on each side.
    [[nodiscard]] QRect titleRect() const;
    [[nodiscard]] static int collapsedHeight() { return kTitleHeight + kBorder; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

signals:
    void expandedChanged(bool expanded);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void changeSize(const QSize& size, bool animate);
    void layoutContent();

    ui_TitleCell mHeaderCell;
    ui_CollapsibleBoxDelegate* mDelegate = nullptr;
    bool mExpanded = true;
    QSize mRestoreSize;
    // The height at which the content shows whole: the expanded height.
    int mOpenHeight = 0;
    bool mTracking = false;
    QPointer<QWidget> mContent;
    ui_FrameAnimation* mAnimation = nullptr;
    std::function<void()> mAnimationEnd;
};
