#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include "merge/mrg_DelimitedTextReader.h"
#include "merge/mrg_SourceReading.h"
#include "merge/mrg_VCardReader.h"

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
        mrg_SourceReading::run(nullptr, QStringLiteral("Reading"), [&](const std::atomic<bool>& cancelled) {
            const QDeadlineTimer deadline(lasts);
            while (!cancelled && !deadline.hasExpired())
                std::this_thread::sleep_for(5ms);
            watched.sawCancel = cancelled;
        });
    return watched;
}

} // namespace

// A long read shows its progress window after the delay, and Cancel there stops the read; a short
// read shows none.
TEST(SourceReading, LongReadsShowProgressThatCancels)
{
    const Watched longRead = WatchRead(20s);
    EXPECT_FALSE(longRead.finished);
    EXPECT_TRUE(longRead.sawCancel);
    EXPECT_GE(longRead.shownAfter, mrg_SourceReading::kProgressDelayMs - 20);

    const Watched shortRead = WatchRead(50ms);
    EXPECT_TRUE(shortRead.finished);
    EXPECT_FALSE(shortRead.sawCancel);
    EXPECT_EQ(shortRead.shownAfter, -1);
}

// The readers stop at a raised flag and keep nothing of what they read.
TEST(SourceReading, ReadersStopWhenCancelled)
{
    const std::atomic<bool> cancelled = true;
    QByteArray rows;
    QByteArray cards;
    for (int i = 0; i < 5000; ++i) {
        rows += "Ada,Lovelace,London\n";
        cards += "BEGIN:VCARD\nVERSION:3.0\nFN:Ada Lovelace\nN:Lovelace;Ada;;;\nEND:VCARD\n";
    }
    const mrg_DelimitedTextReader::Result text = mrg_DelimitedTextReader::parseBytes(rows, &cancelled);
    EXPECT_FALSE(text.ok());
    EXPECT_TRUE(text.rows.isEmpty());
    const mrg_VCardReader::Result book = mrg_VCardReader::read(cards, &cancelled);
    EXPECT_TRUE(book.cards.isEmpty());
    EXPECT_FALSE(book.problems.isEmpty());

    // The text after the last line break is one more (empty) row.
    EXPECT_EQ(mrg_DelimitedTextReader::parseBytes(rows).rows.size(), 5001) << "read whole without the flag";
    EXPECT_EQ(mrg_VCardReader::read(cards).cards.size(), 5000);
}
