/*
 * Drives pf::ModalTracker through whole tracking sessions, with scripted input in place of a real
 * mouse and keyboard. A Script holds the steps that send events to a view, and Recorder's handlers
 * note what the tracker reports while run() spins the event loop. The script must exist before
 * run() is called, because run() returns only once a step, or the loss of the view, ends the
 * tracking.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include "platform/ui/ModalTracker.h"

namespace {

// Counts the presses that reach the widget itself, so a count of 0 shows that the tracker kept a
// press to itself.
class PressCountingView : public QWidget
{
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

struct Recorder
{
    std::vector<QPointF> positions;
    std::vector<Qt::KeyboardModifiers> modifiers;

    // The handlers capture this, so the recorder has to outlive the run. Both add to modifiers,
    // which therefore also grows on a key event that brings no position.
    pf::ModalTracker::Handlers handlers()
    {
        return {[this](const QPointF& p, Qt::KeyboardModifiers m) {
                    positions.push_back(p);
                    modifiers.push_back(m);
                },
                [this](Qt::KeyboardModifiers m) { modifiers.push_back(m); },
                {}};
    }
};

// Input arrives one event at a time once the tracking loop runs, as from a person's hand. (Events that
// share the mouse device must not be queued together: they share their point data.)
class Script : public QObject
{
public:
    using Step = std::function<void()>;

    explicit Script(std::vector<Step> steps) : mSteps(std::move(steps))
    {
        // A zero timer fires only when an event loop runs, so nothing is sent before run() starts
        // one. With this as context, pending timers die with the script.
        QTimer::singleShot(0, this, [this] { next(); });
    }

private:
    void next()
    {
        if (mNext == mSteps.size())
            return;
        // The next step is scheduled only after this one has returned, which keeps the events
        // apart.
        mSteps[mNext++]();
        QTimer::singleShot(0, this, [this] { next(); });
    }

    std::vector<Step> mSteps;
    size_t mNext = 0;
};

Script::Step mouse(QWidget* view, QEvent::Type type, QPointF local, Qt::KeyboardModifiers modifiers = {})
{
    return [=] {
        // Qt's buttons are the state after the event: a release leaves none down, while a press or
        // a drag holds the left one.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, view->mapToGlobal(local), Qt::LeftButton, buttons, modifiers);
        QCoreApplication::sendEvent(view, &event);
    };
}

Script::Step key(QWidget* view, int key, Qt::KeyboardModifiers modifiers = {})
{
    return [=] {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(view, &event);
    };
}

TEST(ModalTracker, FollowsTheDragUntilTheButtonGoesUp)
{
    PressCountingView view;
    view.setGeometry(50, 60, 300, 200);
    view.show();
    Recorder recorder;
    pf::ModalTracker tracker(&view);

    Script script({
        mouse(&view, QEvent::MouseMove, {10, 10}),
        mouse(&view, QEvent::MouseButtonPress, {11, 11}), // swallowed while tracking
        key(&view, Qt::Key_Shift), // the state before the press, as the platform reports it
        mouse(&view, QEvent::MouseMove, {20, 30}, Qt::ShiftModifier),
        mouse(&view, QEvent::MouseButtonRelease, {25, 35}),
    });
    EXPECT_EQ(tracker.run(recorder.handlers()), pf::ModalTracker::Result::Completed);

    EXPECT_EQ(recorder.positions, (std::vector<QPointF>{{10, 10}, {20, 30}, {25, 35}}));
    // Traced: the first move gives no modifier, the Shift key gives Shift, the second move gives
    // Shift and the release none. The swallowed press adds nothing.
    ASSERT_EQ(recorder.modifiers.size(), 4u);
    EXPECT_EQ(recorder.modifiers[1], Qt::ShiftModifier);
    EXPECT_EQ(view.presses, 0);
    EXPECT_FALSE(tracker.isTracking());

    // Input flows normally again afterwards.
    mouse(&view, QEvent::MouseButtonPress, {11, 11})();
    EXPECT_EQ(view.presses, 1);
}

TEST(ModalTracker, EscapeOrALostViewCancels)
{
    PressCountingView view;
    view.show();
    Recorder recorder;
    pf::ModalTracker tracker(&view);
    Script script({
        mouse(&view, QEvent::MouseMove, {1, 1}),
        key(&view, Qt::Key_Escape),
        mouse(&view, QEvent::MouseMove, {2, 2}),
    });
    EXPECT_EQ(tracker.run(recorder.handlers()), pf::ModalTracker::Result::Cancelled);
    // Only {1, 1} was recorded; the step after Escape adds no position.
    EXPECT_EQ(recorder.positions.size(), 1u);

    auto* doomed = new QWidget;
    doomed->show();
    pf::ModalTracker lost(doomed);
    // The timer fires inside the loop of run(), so the view is deleted in the middle of tracking.
    QTimer::singleShot(0, [doomed] { delete doomed; });
    EXPECT_EQ(lost.run({}), pf::ModalTracker::Result::Cancelled);
}

} // namespace
