#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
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
