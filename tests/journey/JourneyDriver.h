#pragma once

#include <functional>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace pwtest {

// Walks the running program step by step from inside its event loops: a step waits until its window
// is there, then acts on it as a person would. The next step is due before a step acts, because an act
// may open a modal window whose loop the journey goes on in. A step that waits too long ends the program;
// the limit leaves room for real work (pictures drawn by Ghostscript, printing) on a slow, busy machine.
class JourneyDriver : public QObject
{
public:
    struct Step
    {
        QString name;
        std::function<bool()> ready;
        std::function<void()> act;
    };

    explicit JourneyDriver(std::vector<Step> steps, int stepTimeoutMs = 60000)
        : mSteps(std::move(steps)), mTimeout(stepTimeoutMs)
    {}

    void start()
    {
        mClock.start();
        QTimer::singleShot(0, this, [this] { poll(); });
    }

    // The step that timed out, empty when the journey reached its end.
    [[nodiscard]] const QString& failedStep() const { return mFailed; }
    [[nodiscard]] bool finished() const { return mNext == mSteps.size() && mFailed.isEmpty(); }

private:
    void poll()
    {
        if (mNext == mSteps.size())
            return;
        const Step& step = mSteps[mNext];
        if (!step.ready()) {
            if (mClock.elapsed() > mTimeout) {
                mFailed = step.name;
                QCoreApplication::exit(1);
                return;
            }
            QTimer::singleShot(10, this, [this] { poll(); });
            return;
        }
        ++mNext;
        mClock.restart();
        QTimer::singleShot(0, this, [this] { poll(); });
        step.act();
    }

    std::vector<Step> mSteps;
    int mTimeout;
    QElapsedTimer mClock;
    size_t mNext = 0;
    QString mFailed;
};

// The first visible top-level window of type T.
template <class T> T* visibleWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<T*>(widget); window && window->isVisible())
            return window;
    }
    return nullptr;
}

inline void sendMouse(QWidget* target, QEvent::Type type, QPointF local, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, local, target->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

inline void click(QWidget* target, QPointF local)
{
    sendMouse(target, QEvent::MouseButtonPress, local, Qt::LeftButton);
    sendMouse(target, QEvent::MouseButtonRelease, local, Qt::NoButton);
}

// The second click of a double click, after click() at the same place.
inline void secondClick(QWidget* target, QPointF local)
{
    sendMouse(target, QEvent::MouseButtonDblClick, local, Qt::LeftButton);
    sendMouse(target, QEvent::MouseButtonRelease, local, Qt::NoButton);
}

inline void doubleClick(QWidget* target, QPointF local)
{
    click(target, local);
    secondClick(target, local);
}

} // namespace pwtest
