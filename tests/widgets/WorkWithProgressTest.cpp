#include <gtest/gtest.h>

#include <future>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include "widgets/WorkWithProgress.h"
#include "platform/ThreadHandOver.h"

namespace {

using namespace std::chrono_literals;

// Runs a read that lasts until it is cancelled (or `lasts` passed) while a timer watches for the
// progress window and clicks its Cancel; when the window showed, in milliseconds after the start.
struct Watched
{
    bool finished = false;
    bool sawCancel = false;
    qint64 shownAfter = -1;
};

// Waits, handling events, until `done` holds or ten seconds have passed.
bool WaitFor(const std::function<bool()>& done)
{
    const QDeadlineTimer deadline(10s);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

Watched WatchRead(std::chrono::milliseconds lasts)
{
    Watched watched;
    QElapsedTimer clock;
    clock.start();
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<QProgressDialog*>(widget);
            if (progress && progress->isVisible() && watched.shownAfter < 0) {
                watched.shownAfter = clock.elapsed();
                progress->findChild<QPushButton*>()->click();
            }
        }
    });
    look.start();
    // The work owns what it reports: a cancelled call does not wait for it.
    const auto sawCancel = std::make_shared<std::atomic<int>>(-1);
    watched.finished =
        pf::WorkWithProgress::run(nullptr, QStringLiteral("Reading"), QStringLiteral("Reading"),
                                  [lasts, sawCancel](const std::atomic<bool>& cancelled) -> pf::HandOver {
                                      const QDeadlineTimer deadline(lasts);
                                      while (!cancelled && !deadline.hasExpired())
                                          std::this_thread::sleep_for(5ms);
                                      *sawCancel = cancelled ? 1 : 0;
                                      return {};
                                  });
    EXPECT_TRUE(WaitFor([&] { return *sawCancel >= 0; }));
    watched.sawCancel = *sawCancel == 1;
    return watched;
}

} // namespace

// Long work shows its progress window after the delay, and Cancel there stops the work; short work
// shows none.
TEST(WorkWithProgress, LongWorkShowsProgressThatCancels)
{
    const Watched longRead = WatchRead(20s);
    EXPECT_FALSE(longRead.finished);
    EXPECT_TRUE(longRead.sawCancel);
    EXPECT_GE(longRead.shownAfter, pf::WorkWithProgress::kProgressDelayMs - 20);

    const Watched shortRead = WatchRead(50ms);
    EXPECT_TRUE(shortRead.finished);
    EXPECT_FALSE(shortRead.sawCancel);
    EXPECT_EQ(shortRead.shownAfter, -1);
}

namespace {

// The progress window, once shown; null before.
QProgressDialog* ShownProgress()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* progress = qobject_cast<QProgressDialog*>(widget); progress && progress->isVisible())
            return progress;
    return nullptr;
}

} // namespace

// Steps that follow the work run on the calling thread, in order, with Cancel disabled; none runs
// when the work was cancelled. The work lasts until its progress window shows.
TEST(WorkWithProgress, StepsFollowTheWorkOnTheCallingThread)
{
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "finished");
        QStringList ran;
        bool cancelEnabled = true;
        const auto step = [&](const QString& name) {
            return [&, name] {
                EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
                if (QProgressDialog* progress = ShownProgress())
                    cancelEnabled = cancelEnabled && progress->findChild<QPushButton*>()->isEnabled();
                ran << name;
            };
        };
        const auto ended = std::make_shared<std::atomic<bool>>(false);
        const bool finished =
            pf::WorkWithProgress::run(nullptr, QStringLiteral("Opening"), QStringLiteral("Opening"),
                                      [cancel, ended](const std::atomic<bool>&) -> pf::HandOver {
                                          bool shown = false;
                                          const QDeadlineTimer deadline(10s);
                                          while (!shown && !deadline.hasExpired()) {
                                              std::this_thread::sleep_for(20ms);
                                              // Asked on the main thread; the answer comes back through a
                                              // future, which orders it for the sanitizer too.
                                              std::promise<bool> looked;
                                              pf::queueCall(QCoreApplication::instance(), [&looked, cancel] {
                                                  QProgressDialog* progress = ShownProgress();
                                                  if (progress && cancel)
                                                      progress->findChild<QPushButton*>()->click();
                                                  looked.set_value(progress != nullptr);
                                              });
                                              shown = looked.get_future().get();
                                          }
                                          *ended = true;
                                          return {};
                                      },
                                      {step(QStringLiteral("model")), step(QStringLiteral("window"))});
        EXPECT_TRUE(WaitFor([&] { return ended->load(); }));
        EXPECT_EQ(finished, !cancel);
        EXPECT_EQ(ran,
                  cancel ? QStringList() : QStringList({QStringLiteral("model"), QStringLiteral("window")}));
        if (!cancel) {
            EXPECT_FALSE(cancelEnabled) << "Cancel is disabled while the steps run";
        }
    }
}

// What the steps need of the calling thread is built there while the work runs on its own, before the
// steps.
TEST(WorkWithProgress, MeanwhileRunsOnTheCallingThreadDuringTheWork)
{
    const auto meanwhileRan = std::make_shared<std::atomic<bool>>(false);
    bool workSawMeanwhile = false;
    QStringList order;
    QThread* worker = nullptr;
    const bool finished = pf::WorkWithProgress::run(
        nullptr, QStringLiteral("Opening"), QStringLiteral("Opening"),
        [meanwhileRan, into = &workSawMeanwhile, thread = &worker](const std::atomic<bool>&) -> pf::HandOver {
            QThread* const current = QThread::currentThread();
            // The work outlasts the start of `meanwhile`, which it waits for.
            const QDeadlineTimer deadline(5s);
            while (!*meanwhileRan && !deadline.hasExpired())
                std::this_thread::sleep_for(1ms);
            return [into, thread, current, saw = meanwhileRan->load()] {
                *into = saw;
                *thread = current;
            };
        },
        {[&] { order << QStringLiteral("step"); }},
        [&] {
            EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
            order << QStringLiteral("meanwhile");
            *meanwhileRan = true;
        });
    EXPECT_TRUE(finished);
    EXPECT_TRUE(workSawMeanwhile) << "meanwhile ran while the work did";
    EXPECT_EQ(order, (QStringList{QStringLiteral("meanwhile"), QStringLiteral("step")}));
    EXPECT_NE(worker, QCoreApplication::instance()->thread());
}

// Cancel returns at once even from work that does not look at the flag; what that work hands over later
// is not given to the returned call and ends on the calling thread.
TEST(WorkWithProgress, CancelDoesNotWaitForTheWork)
{
    struct Made
    {
        explicit Made(std::shared_ptr<std::atomic<QThread*>> on) : endedOn(std::move(on)) {}
        ~Made() { *endedOn = QThread::currentThread(); }
        std::shared_ptr<std::atomic<QThread*>> endedOn;
    };
    const auto release = std::make_shared<std::atomic<bool>>(false);
    const auto endedOn = std::make_shared<std::atomic<QThread*>>(nullptr);
    bool handedOver = false;
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [] {
        if (QProgressDialog* progress = ShownProgress())
            progress->findChild<QPushButton*>()->click();
    });
    look.start();
    QElapsedTimer clock;
    clock.start();
    const bool finished = pf::WorkWithProgress::run(
        nullptr, QStringLiteral("Opening"), QStringLiteral("Opening"),
        [release, endedOn, into = &handedOver](const std::atomic<bool>&) -> pf::HandOver {
            const QDeadlineTimer deadline(20s);
            while (!*release && !deadline.hasExpired())
                std::this_thread::sleep_for(5ms);
            auto made = std::make_shared<Made>(endedOn);
            return [made, into] { *into = true; };
        });
    look.stop();
    EXPECT_FALSE(finished);
    EXPECT_LT(clock.elapsed(), 10000) << "returned before the work ended";
    EXPECT_EQ(endedOn->load(), nullptr);
    *release = true;
    EXPECT_TRUE(WaitFor([&] { return endedOn->load() != nullptr; }));
    EXPECT_FALSE(handedOver);
    EXPECT_EQ(endedOn->load(), QCoreApplication::instance()->thread());
}
