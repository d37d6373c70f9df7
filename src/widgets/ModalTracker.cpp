#include "widgets/ModalTracker.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace pf {

ModalTracker::ModalTracker(QWidget* view) : mView(view)
{
    if (view)
        connect(view, &QObject::destroyed, this, [this] { stop(Result::Cancelled); });
}

ModalTracker::Result ModalTracker::run(Handlers handlers)
{
    if (!mView || mLoop.isRunning())
        return Result::Cancelled;
    mHandlers = std::move(handlers);
    mResult = Result::Cancelled;
    qApp->installEventFilter(this);
    mLoop.exec(QEventLoop::ExcludeSocketNotifiers);
    qApp->removeEventFilter(this);
    mHandlers = {};
    return mResult;
}

void ModalTracker::stop(Result result)
{
    if (!mLoop.isRunning())
        return;
    mResult = result;
    mLoop.exit();
}

namespace {

bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta;
}

} // namespace

bool ModalTracker::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mHandlers.moved && mView)
            mHandlers.moved(mView->mapFromGlobal(mouse->globalPosition()), mouse->modifiers());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mHandlers.moved && mView)
            mHandlers.moved(mView->mapFromGlobal(mouse->globalPosition()), mouse->modifiers());
        stop(Result::Completed);
        return true;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (isModifierKey(key->key())) {
            if (mHandlers.modifiersChanged)
                mHandlers.modifiersChanged(key->modifiers());
        } else if (event->type() == QEvent::KeyPress) {
            const bool cancel = key->key() == Qt::Key_Escape || (mHandlers.key && mHandlers.key(*key));
            if (cancel)
                stop(Result::Cancelled);
        }
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

} // namespace pf
