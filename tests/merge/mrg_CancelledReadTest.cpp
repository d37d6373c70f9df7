#include <gtest/gtest.h>

#include <atomic>

#include "merge/mrg_DelimitedTextReader.h"
#include "merge/mrg_VCardReader.h"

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
