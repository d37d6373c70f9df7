#pragma once

#include <functional>
#include <vector>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

namespace pwtest {

// Input arrives one event at a time once the tracking loop runs, as from a person's hand. (Events that
// share the mouse device must not be queued together: they share their point data.)
class Script : public QObject
{
public:
    using Step = std::function<void()>;

    explicit Script(std::vector<Step> steps) : mSteps(std::move(steps))
    {
        QTimer::singleShot(0, this, [this] { next(); });
    }

private:
    void next()
    {
        if (mNext == mSteps.size())
            return;
        // The next step is due before this one runs: a step may start a loop that waits for it.
        QTimer::singleShot(0, this, [this] { next(); });
        mSteps[mNext++]();
    }

    std::vector<Step> mSteps;
    size_t mNext = 0;
};

inline Script::Step mouse(QWidget* view, QEvent::Type type, QPointF local,
                          Qt::KeyboardModifiers modifiers = {})
{
    return [=] {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, view->mapToGlobal(local), Qt::LeftButton, buttons, modifiers);
        QCoreApplication::sendEvent(view, &event);
    };
}

inline Script::Step key(QWidget* view, int key, Qt::KeyboardModifiers modifiers = {})
{
    return [=] {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(view, &event);
    };
}

} // namespace pwtest
