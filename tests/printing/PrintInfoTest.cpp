/*
 * Checks the rules by which the print settings are stored, adjusted and derived. Row and column
 * ranges are pairs of a first index and a count, from 0, so {2, 3} means rows 2, 3 and 4. The
 * tests move the ends of such ranges, read margins worked out from the paper and its printable
 * area, and make sure a clone answers as its source does.
 */
#include <gtest/gtest.h>

#include "printing/PrintInfo.h"

namespace {

TEST(PrintInfoTest, FreshInfoAnswersDefaultsAndKeepsThem)
{
    PrintInfo info;
    EXPECT_FALSE(info.scaleToFitPage());
    EXPECT_FALSE(info.mirrored());
    EXPECT_TRUE(info.fillToEndOfPage());
    EXPECT_EQ(info.rowRange(), (PrintRange{0, 1}));
    EXPECT_DOUBLE_EQ(info.overlap(), 0.0);
    // Compared after the getters above have run, so reading the values must leave the settings
    // equal to the defaults.
    EXPECT_EQ(info.printSettings(), PrintInfo::defaultPrintSettings());
    EXPECT_EQ(info.printSettings().size(), 12);
    EXPECT_EQ(info.duplexMode(), uint32_t(PrintInfo::kDuplexNone));
}

TEST(PrintInfoTest, MovingTheEndsOfTheRowRange)
{
    struct Case
    {
        bool start;
        uint32_t row;
        PrintRange expected;
    };
    // Moving the start keeps the last row: 3 leaves rows 3 to 4, or {3, 2}. Past the old end, 6
    // becomes the single row {6, 1}. The end works likewise: 5 gives {2, 4}, and 1, before the
    // start, gives {1, 1}. Rows run from 0 to 9, so 10 and 12 are ignored.
    const Case cases[] = {
        {true, 3, {3, 2}},  {true, 6, {6, 1}},  {true, 10, {2, 3}}, // beyond the sheet: unchanged
        {false, 5, {2, 4}}, {false, 2, {2, 1}}, {false, 1, {1, 1}}, {false, 12, {2, 3}},
    };
    for (const Case& c : cases) {
        PrintInfo info;
        info.setAvailableRowRange({0, 10});
        info.setRowRange({2, 3});
        if (c.start)
            info.setStartRow(c.row);
        else
            info.setToRow(c.row);
        EXPECT_EQ(info.rowRange(), c.expected) << (c.start ? "start " : "to ") << c.row;
    }
}

TEST(PrintInfoTest, ColumnsFollowTheSameRules)
{
    PrintInfo info;
    info.setAvailableColumnRange({0, 3});
    info.setColumnRange({0, 3});
    info.setStartColumn(1);
    EXPECT_EQ(info.columnRange(), (PrintRange{1, 2}));
    info.setToColumn(1);
    EXPECT_EQ(info.columnRange(), (PrintRange{1, 1}));
    EXPECT_EQ(info.startColumn(), 1u);
    EXPECT_EQ(info.toColumn(), 1u);
}

TEST(PrintInfoTest, CustomRangeOffSelectsTheWholeSheet)
{
    PrintInfo info;
    info.setAvailableRowRange({0, 10});
    info.setAvailableColumnRange({0, 3});
    info.setUseCustomRange(true);
    info.setRowRange({2, 3});
    // Turning it on again while it is on must not reset the chosen rows.
    info.setUseCustomRange(true);
    EXPECT_EQ(info.rowRange(), (PrintRange{2, 3}));
    info.setUseCustomRange(false);
    EXPECT_EQ(info.rowRange(), (PrintRange{0, 10}));
    EXPECT_EQ(info.columnRange(), (PrintRange{0, 3}));
}

TEST(PrintInfoTest, DerivedRowsCountToTheEndOfTheAvailableRange)
{
    PrintInfo info;
    info.setAvailableRowRange({0, 10});
    EXPECT_EQ(info.minRow(), 0u);
    EXPECT_EQ(info.maxRow(), 9u);
    EXPECT_EQ(info.numberOfRows(), 10u);
    info.setAvailableRowRange({2, 3});
    // Counted from row 0 to the end of the range, so {2, 3} gives 2 + 3 = 5, not 3.
    EXPECT_EQ(info.numberOfRows(), 5u);
}

TEST(PrintInfoTest, PageSetIsWrittenAsAllWhenMissingAndRefusesOtherValues)
{
    PrintInfo info;
    // Has to come before pageSet(), because reading a missing entry writes "all" into the
    // settings.
    EXPECT_FALSE(info.printManagerSettings().contains(QLatin1String(PrintInfo::kPageSetEntry)));
    EXPECT_EQ(info.pageSet(), PrintInfo::kAllPages);
    EXPECT_EQ(info.printManagerSettings().value(QLatin1String(PrintInfo::kPageSetEntry)).toString(), "all");
    EXPECT_TRUE(info.setPageSet(PrintInfo::kEvenPages));
    EXPECT_EQ(info.pageSet(), PrintInfo::kEvenPages);
    // A refused value returns false and leaves the earlier choice in place.
    EXPECT_FALSE(info.setPageSet(2));
    EXPECT_EQ(info.pageSet(), PrintInfo::kEvenPages);
}

TEST(PrintInfoTest, SmallestMarginsComeFromTheImageableBounds)
{
    PrintInfo info;
    info.setPaper(QStringLiteral("na_letter"), {612, 792});
    info.setImageablePageBounds({18, 18, 576, 756});
    EXPECT_DOUBLE_EQ(info.minTopMargin(), 18);
    EXPECT_DOUBLE_EQ(info.minRightMargin(), 18);
    info.setImageablePageBounds({10, 20, 580, 760});
    EXPECT_DOUBLE_EQ(info.minTopMargin(), 20);
    // What remains beyond the printable area: 792 - 20 - 760 = 12 at the bottom and 612 - 10 - 580
    // = 22 at the right.
    EXPECT_DOUBLE_EQ(info.minBottomMargin(), 12);
    EXPECT_DOUBLE_EQ(info.minLeftMargin(), 10);
    EXPECT_DOUBLE_EQ(info.minRightMargin(), 22);
}

TEST(PrintInfoTest, CloneCarriesEverySetting)
{
    PrintInfo info;
    info.setMirrored(true);
    info.setPaper(QStringLiteral("iso_a4"), {595, 842});
    info.setOrientation(QPageLayout::Landscape);
    info.setDuplexMode(PrintInfo::kDuplexLongEdge);
    info.setPageRange(2, 3);
    const auto copy = info.clone();
    EXPECT_TRUE(copy->mirrored());
    // The paper was set upright; landscape swaps the sides.
    EXPECT_EQ(copy->paperSize(), QSizeF(842, 595));
    EXPECT_EQ(copy->duplexMode(), uint32_t(PrintInfo::kDuplexLongEdge));
    // Never set directly: giving a page range turns off printing all pages.
    EXPECT_FALSE(copy->printAllPages());
    EXPECT_EQ(copy->lastPage(), 3);
}

} // namespace
