#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include "widgets/WorkWithProgress.h"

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
    watched.finished =
        pf::WorkWithProgress::run(nullptr, QStringLiteral("Reading"), QStringLiteral("Reading"),
                                  [&](const std::atomic<bool>& cancelled) {
                                      const QDeadlineTimer deadline(lasts);
                                      while (!cancelled && !deadline.hasExpired())
                                          std::this_thread::sleep_for(5ms);
                                      watched.sawCancel = cancelled;
                                  });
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
        const bool finished = pf::WorkWithProgress::run(
            nullptr, QStringLiteral("Opening"), QStringLiteral("Opening"),
            [&](const std::atomic<bool>&) {
                bool shown = false;
                const QDeadlineTimer deadline(10s);
                while (!shown && !deadline.hasExpired()) {
                    std::this_thread::sleep_for(20ms);
                    QMetaObject::invokeMethod(
                        QCoreApplication::instance(),
                        [&] {
                            QProgressDialog* progress = ShownProgress();
                            shown = progress != nullptr;
                            if (progress && cancel)
                                progress->findChild<QPushButton*>()->click();
                        },
                        Qt::BlockingQueuedConnection);
                }
            },
            {step(QStringLiteral("model")), step(QStringLiteral("window"))});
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
    std::atomic<bool> meanwhileRan = false;
    bool workSawMeanwhile = false;
    QStringList order;
    QThread* worker = nullptr;
    const bool finished = pf::WorkWithProgress::run(
        nullptr, QStringLiteral("Opening"), QStringLiteral("Opening"),
        [&](const std::atomic<bool>&) {
            worker = QThread::currentThread();
            // The work outlasts the start of `meanwhile`, which it waits for.
            const QDeadlineTimer deadline(5s);
            while (!meanwhileRan && !deadline.hasExpired())
                std::this_thread::sleep_for(1ms);
            workSawMeanwhile = meanwhileRan;
        },
        {[&] { order << QStringLiteral("step"); }},
        [&] {
            EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
            order << QStringLiteral("meanwhile");
            meanwhileRan = true;
        });
    EXPECT_TRUE(finished);
    EXPECT_TRUE(workSawMeanwhile) << "meanwhile ran while the work did";
    EXPECT_EQ(order, (QStringList{QStringLiteral("meanwhile"), QStringLiteral("step")}));
    EXPECT_NE(worker, QCoreApplication::instance()->thread());
}
