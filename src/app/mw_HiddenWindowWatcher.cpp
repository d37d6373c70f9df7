#include "app/mw_HiddenWindowWatcher.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

mw_HiddenWindowWatcher::mw_HiddenWindowWatcher(std::function<void()> windowHidden, QObject* parent)
    : QObject(parent), mWindowHidden(std::move(windowHidden))
{
    QCoreApplication::instance()->installEventFilter(this);
}

mw_HiddenWindowWatcher::~mw_HiddenWindowWatcher()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool mw_HiddenWindowWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Hide || mPending || !watched->isWidgetType())
        return false;
    const auto* widget = static_cast<QWidget*>(watched);
    const Qt::WindowType type = widget->windowType();
    // A window laid out off screen, ahead of its use, was never on screen.
    if (!widget->isWindow() || type == Qt::Popup || type == Qt::ToolTip ||
        widget->testAttribute(Qt::WA_DontShowOnScreen))
        return false;
    // Several windows that go at once are one call.
    mPending = true;
    QTimer::singleShot(0, this, [this] {
        mPending = false;
        if (mWindowHidden)
            mWindowHidden();
    });
    return false;
}
