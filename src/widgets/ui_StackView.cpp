/*
 * Stacks child widgets in a column and works out the frames that follow when one of them changes
 * height. The geometry of the direct children is the only layout state: adding a view, the size
 * hint and the resize animation all read it afresh. For a box in the stack, the delegate call
 * lists the window, the box and the lower views as targets, and whoever asked runs the animation.
 */
#include "widgets/ui_StackView.h"

#include <algorithm>

#include <QResizeEvent>
#include <QScreen>

#include "widgets/ui_CollapsibleBox.h"

namespace {

int compare(int mine, int other)
{
    // The sign is that of other minus mine: 10 against 30 gives 1, 30 against 10 gives -1.
    return other > mine ? 1 : other < mine ? -1 : 0;
}

QPoint originInWindow(const QWidget& view)
{
    return view.isWindow() ? QPoint(0, 0) : view.mapTo(view.window(), QPoint(0, 0));
}

} // namespace

ui_StackView::ui_StackView(QWidget* parent) : QWidget(parent) {}

void ui_StackView::addView(QWidget* view)
{
    int bottom = 0;
    bool first = true;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // A view that is already a child must not be placed below itself.
        if (child == view)
            continue;
        // QRect's bottom() is top + height - 1, hence the 1: a view 20 high at 0 ends at 20, and
        // the next one starts at 28.
        bottom = std::max(bottom, child->geometry().bottom() + 1);
        first = false;
    }
    view->setParent(this);
    const int height = view->sizeHint().expandedTo(view->minimumSizeHint()).height();
    view->setGeometry(0, first ? 0 : bottom + kSpacing, width(), height);
    if (auto* box = qobject_cast<ui_CollapsibleBox*>(view))
        box->setDelegate(this);
    // Changing the parent hides a widget, so it has to be shown again.
    view->show();
    updateGeometry();
}

QSize ui_StackView::sizeHint() const
{
    QSize extent(0, 0);
    for (const QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        extent.setWidth(std::max(extent.width(), child->sizeHint().width()));
        // Heights come from the present frames, not the size hints, so a collapsed or expanded box
        // counts as it stands.
        extent.setHeight(std::max(extent.height(), child->geometry().bottom() + 1));
    }
    return extent;
}

void ui_StackView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->resize(width(), child->height());
}

bool ui_StackView::collapsibleBoxChangingToSize(ui_CollapsibleBox& box, const QSize& size,
                                                QList<ui_FrameAnimation::Target>& animations)
{
    const QRect boxFrame = box.geometry();
    const int dw = size.width() - boxFrame.width();
    const int dh = size.height() - boxFrame.height();
    // The box keeps its corner; views lower than it move with the window's bottom edge; those above
    // stay where they are.
    animations.append({&box, QRect(boxFrame.topLeft(), size)});
    const bool inStack = box.parentWidget() == this;
    if (inStack) {
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child != &box && originYCompare(box, *child) > 0)
                animations.append({child, child->geometry().translated(0, dh)});
    }
    QWidget* window = this->window();
    if (!inStack || window == nullptr)
        return true;
    const QRect windowFrame = window->geometry();
    QRect newFrame(windowFrame.topLeft(), windowFrame.size() + QSize(dw, dh));
    // Only growth is fitted to the screen; a shrinking window keeps its top-left corner.
    if (dh > 0 && window->screen())
        newFrame = constrainFrameToScreen(newFrame, window->screen()->availableGeometry());
    // The window itself first: the views follow its new size.
    animations.insert(0, {window, newFrame});
    return true;
}

QRect ui_StackView::constrainFrameToScreen(const QRect& frame, const QRect& screen)
{
    if (screen.isEmpty())
        return frame;
    QRect fitted = frame;
    fitted.setHeight(std::min(frame.height(), screen.height()));
    // On a screen from 0 to 800, a frame 600 high at 300 moves up to 200. The outer max keeps the
    // top edge on the screen.
    fitted.moveTop(std::max(screen.top(), std::min(frame.top(), screen.bottom() + 1 - fitted.height())));
    return fitted;
}

int ui_StackView::originYCompare(const QWidget& view, const QWidget& other)
{
    return compare(originInWindow(view).y(), originInWindow(other).y());
}

int ui_StackView::originXCompare(const QWidget& view, const QWidget& other)
{
    return compare(originInWindow(view).x(), originInWindow(other).x());
}
