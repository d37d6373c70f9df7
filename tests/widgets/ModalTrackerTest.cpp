#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include "support/EventScript.h"
#include "widgets/ModalTracker.h"

namespace {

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

using pwtest::key;
using pwtest::mouse;
using pwtest::Script;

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
    EXPECT_EQ(recorder.positions.size(), 1u);

    auto* doomed = new QWidget;
    doomed->show();
    pf::ModalTracker lost(doomed);
    QTimer::singleShot(0, [doomed] { delete doomed; });
    EXPECT_EQ(lost.run({}), pf::ModalTracker::Result::Cancelled);
}

} // namespace
