/*
 * Draws a titled box and changes its size between the title strip and the full height. A click or
 * a call to setExpanded() asks the delegate, swaps the stored sizes and goes to changeSize(),
 * which sets up an animation with an end callback. finishAnimation() is the one place where a
 * change ends, whether the animation ran out, was cut short or was not wanted at all. The content
 * keeps its full height throughout, so the moving lower edge of the box uncovers or covers it
 * instead of squeezing it.
 */
#include "widgets/ui_CollapsibleBox.h"

#include <algorithm>
#include <utility>

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>

#include "widgets/ui_CollapsibleBoxDelegate.h"
#include "widgets/ui_FrameAnimation.h"

namespace {

constexpr int kTitleInset = 12;
constexpr double kCornerRadius = 4.0;

} // namespace

ui_CollapsibleBox::ui_CollapsibleBox(const QString& title, QWidget* parent) : QWidget(parent)
{
    mHeaderCell.setTitle(title);
    mHeaderCell.setState(ui_TitleCell::Expanded);
    // The box starts expanded, so its first toggle has to lead to the collapsed height, 22 + 1 =
    // 23.
    mRestoreSize = QSize(width(), collapsedHeight());
    mOpenHeight = height();
}

ui_CollapsibleBox::~ui_CollapsibleBox()
{
    // The animation would set frames of views that may be gone; its end notices are not wanted.
    delete mAnimation;
}

void ui_CollapsibleBox::setTitle(const QString& title)
{
    mHeaderCell.setTitle(title);
    update();
}

void ui_CollapsibleBox::setContentWidget(QWidget* content)
{
    if (mContent == content)
        return;
    // The box owns its content, so replacing it destroys the old widget.
    delete mContent;
    mContent = content;
    if (mContent) {
        mContent->setParent(this);
        mContent->setVisible(mExpanded);
    }
    updateGeometry();
    layoutContent();
}

QRect ui_CollapsibleBox::titleRect() const
{
    return {kTitleInset, 0, std::max(0, width() - 2 * kTitleInset), kTitleHeight};
}

QSize ui_CollapsibleBox::sizeHint() const
{
    const QSize content =
        mContent
            ? mContent->sizeHint().expandedTo(mContent->minimumSizeHint()).expandedTo(mContent->minimumSize())
            : QSize(0, 0);
    const int width = std::max(content.width() + 2 * kContentMargin,
                               fontMetrics().horizontalAdvance(title()) + 2 * kTitleInset + 24);
    // Content 100 high gives 123, from which layoutContent() takes 22 above and 1 below, leaving
    // exactly 100.
    return {width, mExpanded ? collapsedHeight() + content.height() : collapsedHeight()};
}

QSize ui_CollapsibleBox::minimumSizeHint() const
{
    return {2 * kTitleInset + ui_TitleCell::kTriangleSide + 10, collapsedHeight()};
}

void ui_CollapsibleBox::setExpanded(bool expanded, bool animate)
{
    if (expanded == mExpanded)
        return;
    // A running change is settled first, so that the size stored below is an end size and not a
    // frame from halfway.
    finishAnimation();
    const QSize target(width(), mRestoreSize.height());
    // A refused change leaves the state as it was, so that the next toggle still finds its size.
    if (mDelegate && !mDelegate->collapsibleBoxShouldChangeToSize(*this, target))
        return;
    mExpanded = expanded;
    // The two heights trade places. A box 200 high collapses to 23 and stores 200; the next toggle
    // goes to 200 and stores 23.
    mRestoreSize = size();
    mOpenHeight = expanded ? target.height() : height();
    // Shown before the box grows so that it is uncovered on the way; on collapse it is hidden only
    // at the end.
    if (mContent && expanded)
        mContent->show();
    layoutContent();
    changeSize(target, animate);
    // With animation this is sent while the box is still moving; without it, after the end
    // notices.
    emit expandedChanged(expanded);
}

// Neither the expanded state nor the size for the next toggle is touched here.
void ui_CollapsibleBox::setFrameSize(const QSize& size, bool animate)
{
    finishAnimation();
    if (mDelegate && !mDelegate->collapsibleBoxShouldChangeToSize(*this, size))
        return;
    changeSize(size, animate);
}

void ui_CollapsibleBox::changeSize(const QSize& size, bool animate)
{
    const QSize previous = this->size();
    const QRect end(geometry().topLeft(), size);
    // Runs once the end frames are in place, so the delegate's last notice finds the box at its
    // final size.
    const auto done = [this, previous] {
        mHeaderCell.setState(mExpanded ? ui_TitleCell::Expanded : ui_TitleCell::Collapsed);
        if (mContent && !mExpanded)
            mContent->hide();
        if (mExpanded)
            mOpenHeight = height();
        layoutContent();
        update();
        if (mDelegate)
            mDelegate->collapsibleBoxDidChangeFromSize(*this, previous);
    };
    if (mDelegate)
        mDelegate->collapsibleBoxWillChangeToSize(*this, size);
    // The delegate may supply the frames of several views to move together; if it declines, the
    // box moves alone.
    QList<ui_FrameAnimation::Target> targets;
    if (!mDelegate || !mDelegate->collapsibleBoxChangingToSize(*this, size, targets))
        targets = {{this, end}};
    mAnimation = new ui_FrameAnimation(targets, this);
    mAnimationEnd = done;
    if (!animate) {
        // The same frames at once: the views around the box move as they would in the animation.
        if (parentWidget())
            parentWidget()->update(geometry());
        finishAnimation();
        return;
    }
    connect(mAnimation, &QAbstractAnimation::finished, this, &ui_CollapsibleBox::finishAnimation);
    mAnimation->start();
}

void ui_CollapsibleBox::finishAnimation()
{
    if (!mAnimation)
        return;
    // Both members are cleared before anything else runs, so a nested call returns early and the
    // end callback can start a new change without having it overwritten.
    ui_FrameAnimation* animation = std::exchange(mAnimation, nullptr);
    const std::function<void()> end = std::exchange(mAnimationEnd, nullptr);
    animation->applyEndFrames();
    if (animation->state() != QAbstractAnimation::Stopped) {
        // Keeps the stop from sending the animation's own signals, as the end is handled here.
        const QSignalBlocker blocker(animation);
        animation->stop();
    }
    // Not deleted directly, because this may be running inside the animation's finished signal.
    animation->deleteLater();
    if (end)
        end();
}

void ui_CollapsibleBox::layoutContent()
{
    if (!mContent)
        return;
    const int top = collapsedHeight() - kBorder;
    // During a change only the stored open height counts. At rest an expanded box also uses its
    // current height, so the content follows a resize by the container.
    const int open = std::max(mOpenHeight, mExpanded && !mAnimation ? height() : 0);
    mContent->setGeometry(kContentMargin, top, std::max(0, width() - 2 * kContentMargin),
                          std::max(0, open - top - kBorder));
}

void ui_CollapsibleBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Frames of an animation are passing heights and must not replace the open height.
    if (mExpanded && !mAnimation)
        mOpenHeight = height();
    layoutContent();
}

void ui_CollapsibleBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half pixel puts the one-pixel outline on pixel centres, inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(palette().color(QPalette::Mid));
    painter.setBrush(palette().color(QPalette::Window).darker(104));
    painter.drawRoundedRect(frame, kCornerRadius, kCornerRadius);
    const QRect title = titleRect();
    mHeaderCell.drawInteriorWithFrame(painter, title, font(), palette(), isEnabled());
    // A hairline under the title while the content shows.
    if (mExpanded)
        painter.fillRect(QRectF(title.x(), title.bottom() + 1 - 0.3, title.width(), 0.3),
                         QColor::fromRgbF(0, 0, 0, 0.9));
}

void ui_CollapsibleBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !titleRect().contains(event->position().toPoint())) {
        QWidget::mousePressEvent(event);
        return;
    }
    mTracking = true;
    mHeaderCell.startTracking();
    update();
}

void ui_CollapsibleBox::mouseMoveEvent(QMouseEvent* event)
{
    // Leaving the title ends the click without a toggle.
    if (mTracking && !titleRect().contains(event->position().toPoint())) {
        // Coming back into the title does not resume the click; it takes a new press.
        mTracking = false;
        mHeaderCell.stopTracking();
        update();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void ui_CollapsibleBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (!mTracking || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    mTracking = false;
    if (titleRect().contains(event->position().toPoint())) {
        mHeaderCell.setState(ui_TitleCell::Transition);
        // Painted at once, since a queued update could come too late to show the state in between.
        repaint();
        // Asked to animate, an accepted change leaves mAnimation set, and its end sets the
        // triangle. That is how the check below recognises a refusal.
        setExpanded(!mExpanded, true);
        // A refused toggle shows the state it kept.
        if (!mAnimation)
            mHeaderCell.setState(mExpanded ? ui_TitleCell::Expanded : ui_TitleCell::Collapsed);
    }
    mHeaderCell.stopTracking();
    update();
}
