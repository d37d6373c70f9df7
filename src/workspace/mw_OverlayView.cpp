/*
 * Keeps a see-through child widget stretched over its target and has the added tools paint on it.
 * Tools are held weakly, so the layer neither owns nor deletes them.
 */
#include "workspace/mw_OverlayView.h"

#include <algorithm>

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

mw_OverlayView::mw_OverlayView(QWidget* target) : QWidget(target), mTarget(target)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(target->rect());
    target->installEventFilter(this);
    raise();
}

void mw_OverlayView::addItem(uit_Tool* tool)
{
    if (!tool)
        return;
    mItems.emplace_back(tool);
    tool->setParentView(this);
    update();
}

void mw_OverlayView::removeItem(uit_Tool* tool)
{
    const auto it = std::find(mItems.begin(), mItems.end(), tool);
    if (it == mItems.end())
        return;
    mItems.erase(it);
    tool->setParentView(nullptr);
    update();
}

void mw_OverlayView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    for (const QPointer<uit_Tool>& tool : mItems) {
        // A tool destroyed without removeItem leaves a null entry behind, which is skipped here.
        if (tool)
            tool->draw(painter, event->rect());
    }
}

bool mw_OverlayView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mTarget && event->type() == QEvent::Resize) {
        setGeometry(mTarget->rect());
        // Siblings created since the last raise could otherwise cover the tools.
        raise();
    }
    // The resize is only observed: the target still receives it.
    return QWidget::eventFilter(watched, event);
}
