/*
 * Checks the month arithmetic, names and mini-month tables of the calendar registry, through its
 * free functions and through the shared registry object. The two count differently: functions that
 * look up a month or weekday count from 0, with Sunday as weekday 0, while the object counts both
 * from 1. Mini months are read back as text tables, cell by cell, and a bordered one is also drawn
 * into an image and measured by its pixels. Names follow the default QLocale, which two of the
 * tests change as they run. Rejected input is checked by its fallback result and by the number of
 * reports ErrorLogCapture holds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QTextTable>

#include "support/ScopedLocale.h"
#include "engine/device/GPainterContext.h"
#include "engine/device/SCDraw.h"
#include "engine/entry/SDapLib.h"
#include "foundation/ErrorLogCapture.h"
#include "model/SSiteBodyText.h"
#include "model/mw_CalendarRegistry.h"
#include "model/mw_CalendarStyle.h"

namespace reg = mw_CCalendarRegistry;
namespace style = mw_CalendarStyle;

namespace {

class CalendarRegistry : public ::testing::Test
{
private:
    // Lives as long as the test body. Tests that expect "January" or "Sunday" set no locale of
    // their own and rely on this member.
    pwtest::ScopedUsEnglishLocale mLocale;
};

// Builds a text style with font, size, alignment and colour all present. ApplyStyle reports a
// style that lacks its text colour and then applies none of it, so dropping an entry here can turn
// a layout test into a fault test.
QVariantMap TextStyle(double size)
{
    return {
        {QString::fromLatin1(style::kFontNameKey), QStringLiteral("DejaVu Sans")},
        {QString::fromLatin1(style::kFontSizeKey), size},
        {QString::fromLatin1(style::kParagraphStyleAlignmentKey), 2},
        {QString::fromLatin1(style::kTextForegroundColorKey), QVariantMap{{QStringLiteral("red"), 0.0},
                                                                          {QStringLiteral("green"), 0.0},
                                                                          {QStringLiteral("blue"), 0.0}}}};
}

// The mini-month entry styles the table as a whole; the other three style the heading row, the
// weekday row and the day numbers.
QVariantMap MiniMonthSuite()
{
    return {{QString::fromLatin1(style::kMinimonthStyleKey), TextStyle(8)},
            {QString::fromLatin1(style::kMonthHeadingStyleKey), TextStyle(10)},
            {QString::fromLatin1(style::kWeekdayHeadingStyleKey), TextStyle(7)},
            {QString::fromLatin1(style::kDaynumberStyleKey), TextStyle(7)}};
}

QString Cell(const QTextTable& table, int row, int column)
{
    return pf::AttributedString::cellText(table.cellAt(row, column)).string();
}

} // namespace

// Months of a leap year and the January of a year beginning on each weekday.
TEST_F(CalendarRegistry, MonthLengthsAndFirstWeekdays)
{
    struct Case
    {
        unsigned year;
        // Counted from 0, so 1 is February.
        int month;
        // Counted from 0 for Sunday: 1 January 2024 was a Monday and gives 1.
        int first;
        int days;
    };
    // The February rows cover the leap-year rule: 2024 and 2008 divide by 4 and have 29 days, 2100
    // divides by 100 but not by 400 and has 28, and 2000 divides by 400 and has 29.
    const Case cases[] = {
        {2024, 0, 1, 31},  {2024, 1, 4, 29},  {2024, 2, 5, 31}, {2024, 3, 1, 30}, {2024, 4, 3, 31},
        {2024, 5, 6, 30},  {2024, 6, 1, 31},  {2024, 7, 4, 31}, {2024, 8, 0, 30}, {2024, 9, 2, 31},
        {2024, 10, 5, 30}, {2024, 11, 0, 31}, {2023, 0, 0, 31}, {2019, 0, 2, 31}, {2020, 0, 3, 31},
        {2015, 0, 4, 31},  {2016, 0, 5, 31},  {2022, 0, 6, 31}, {2023, 1, 3, 28}, {2100, 1, 1, 28},
        {2000, 1, 2, 29},  {2008, 1, 5, 29},  {2009, 7, 6, 31},
    };
    for (const Case& c : cases) {
        // The trace adds 1 to the month, so a failure for {2024, 1, ...} is labelled 2024-2.
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month + 1);
        EXPECT_EQ(reg::GetFirstWeekdayOfMonth(c.year, c.month), c.first);
        EXPECT_EQ(reg::GetDaysOfMonth(c.year, c.month), c.days);
    }
}

TEST_F(CalendarRegistry, NamesAndConversions)
{
    EXPECT_EQ(reg::GetCalendarMonthText(0), QStringLiteral("January"));
    EXPECT_EQ(reg::GetCalendarMonthText(11), QStringLiteral("December"));
    EXPECT_EQ(reg::GetCalendarDayText(0), QStringLiteral("Sunday"));
    // An index past Saturday wraps round the week: 9 is 7 + 2, and day 2 is Tuesday.
    EXPECT_EQ(reg::GetCalendarDayText(9), QStringLiteral("Tuesday"));
    EXPECT_EQ(reg::GetCalendarDayTextShort(6), QStringLiteral("S"));
    EXPECT_EQ(reg::GetCalendarYearText(2010), QStringLiteral("2010"));
    EXPECT_EQ(reg::GetFirstDayOfWeek(), 0);

    // Gregorian numbers start at 1 and the registry's at 0. Numbers outside 1 to 7 or 1 to 12 fall
    // back to 0 with one report each, so a result of 0 alone does not tell Sunday or January from
    // bad input.
    ErrorLogCapture log;
    EXPECT_EQ(reg::WeekdayFromGregorian(0), 0);
    EXPECT_EQ(reg::WeekdayFromGregorian(8), 0);
    EXPECT_EQ(reg::MonthFromGregorian(13), 0);
    // take() also resets the count, which lets the last check show that the upper limits 7 and 12
    // are accepted without a report.
    EXPECT_EQ(log.take(), 3u);
    EXPECT_EQ(reg::WeekdayFromGregorian(7), 6);
    EXPECT_EQ(reg::MonthFromGregorian(12), 11);
    EXPECT_EQ(log.count(), 0u);
}

TEST_F(CalendarRegistry, DatesSplitInTheLocalZone)
{
    const QDateTime date(QDate(2024, 2, 29), QTime(13, 5, 7));
    const reg::GregorianDate parts = reg::GetGregorianDate(date);
    EXPECT_EQ(parts.year, 2024);
    EXPECT_EQ(parts.month, 2);
    EXPECT_EQ(parts.day, 29);
    EXPECT_EQ(parts.hour, 13);
    EXPECT_EQ(parts.second, 7);
    // The split date counts months from 1 and GetDateMonth from 0, so the same February is 2 above
    // and 1 here.
    EXPECT_EQ(reg::GetDateMonth(date), 1);
    EXPECT_EQ(reg::GetDateYear(date), 2024u);
    EXPECT_EQ(reg::GetDateText(date, QStringLiteral("yyyy-MM-dd")), QStringLiteral("2024-02-29"));
}

TEST_F(CalendarRegistry, MiniMonthTable)
{
    struct Case
    {
        unsigned year;
        int month;
        QString heading;
        // Index of the day 1 cell among the 42 day cells, which equals the month's first weekday
        // counted from 0.
        int firstCell;
        // Index of the last day's cell: firstCell + days - 1, for August 2009 6 + 31 - 1 = 36.
        int lastCell;
    };
    // February 2009 begins on a Sunday with 28 days; August 2009 on a Saturday with 31; February 2024 on a
    // Thursday with 29.
    const Case cases[] = {{2009, 1, QStringLiteral("February"), 0, 27},
                          {2009, 7, QStringLiteral("August"), 6, 36},
                          {2024, 1, QStringLiteral("February"), 4, 32}};
    // Both roads, styled by a suite and filled into the bundle's HTML template, give the same cells.
    std::vector<std::pair<Case, bool>> roads;
    for (const Case& c : cases)
        for (bool fromTemplate : {false, true})
            roads.emplace_back(c, fromTemplate);
    for (const auto& [c, fromTemplate] : roads) {
        SCOPED_TRACE(testing::Message()
                     << c.year << " " << c.heading.toStdString() << (fromTemplate ? " template" : ""));
        const pf::AttributedString text = fromTemplate
                                              ? reg::GetMiniMonthTextUsingTemplateHTML(c.year, c.month)
                                              : reg::GetMiniMonthText(c.year, c.month, MiniMonthSuite());
        // This must stop the test on failure, because the next line takes the front of the list.
        ASSERT_EQ(text.tables().size(), 1);
        const QTextTable& table = *text.tables().front();
        // One heading row, one weekday row and six week rows. Six are needed for a 31-day month
        // that begins on a Saturday, whose last day falls in cell 36, in the sixth week.
        ASSERT_EQ(table.rows(), 8);
        ASSERT_EQ(table.columns(), 7);
        EXPECT_EQ(Cell(table, 0, 0), c.heading);
        EXPECT_EQ(Cell(table, 1, 0), QStringLiteral("S"));
        EXPECT_EQ(Cell(table, 1, 1), QStringLiteral("M"));
        for (int i = 0; i < 42; ++i) {
            const bool inMonth = i >= c.firstCell && i <= c.lastCell;
            // Cell 36 of August 2009 is row 2 + 36 / 7 = 7, column 36 % 7 = 1, and holds 36 - 6 +
            // 1 = 31. Cells outside the month must be blank; a null QString compares equal to an
            // empty one.
            EXPECT_EQ(Cell(table, 2 + i / 7, i % 7),
                      inMonth ? QString::number(i - c.firstCell + 1) : QString())
                << "cell " << i;
        }
    }
}

TEST_F(CalendarRegistry, MiniMonthWeekStartsOnSundayWhateverTheLocale)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Monday is day 1, so the locale's own week start does differ from the Sunday the table must
    // keep.
    EXPECT_EQ(reg::GetFirstDayOfWeek(), 1);
    const pf::AttributedString text = reg::GetMiniMonthText(2009, 2, MiniMonthSuite());
    ASSERT_EQ(text.tables().size(), 1);
    EXPECT_EQ(Cell(*text.tables().front(), 0, 0), QStringLiteral("März"));
    // A week starting on Monday would show the initial of Montag here, so the S tells the two
    // apart.
    EXPECT_EQ(Cell(*text.tables().front(), 1, 0), QStringLiteral("S"));
}

// A bordered mini month fills its cell at any width: the layout rounds each column to a whole point,
// and seven of them once ran past the cell, cutting off its right-hand line. Drawn as a page draws
// it, the outer lines lie inside the cell, the right one within a point and a half of its edge.
TEST_F(CalendarRegistry, BorderedMiniMonthFitsItsCell)
{
    // Only the table style gets a border; the heading, weekday and day-number styles stay without
    // one, so any red found in the image comes from the table's lines.
    QVariantMap suite = MiniMonthSuite();
    QVariantMap table = TextStyle(8);
    table.insert(QString::fromLatin1(style::kBorderStyleKey),
                 QVariantMap{{QString::fromLatin1(style::kBorderVisibleKey), true},
                             {QString::fromLatin1(style::kBorderWidthKey), 1.0},
                             {QString::fromLatin1(style::kBorderColorKey),
                              QVariantMap{{QStringLiteral("red"), 1.0},
                                          {QStringLiteral("green"), 0.0},
                                          {QStringLiteral("blue"), 0.0}}}});
    suite.insert(QString::fromLatin1(style::kMinimonthStyleKey), table);
    ErrorLogCapture log;
    // Cell widths in layout units (256 an inch): 100.4, 103.2, 154.4 (a yearly page's), 200.5 and
    // 234 points.
    for (const int length : {357, 367, 549, 713, 832}) {
        SCOPED_TRACE(length);
        SSiteBodyText site;
        Placement& placement = site.GetSiteStruct().placement;
        placement.type = Placement::kRectangle;
        placement.length = uint16_t(length);
        placement.breadth = 420;
        // Puts the cell 10 units from the image's left and top edges: 220 - 420 / 2 = 10. The
        // integer division moves an odd length half a unit to the left: for 357 the pivot is 188
        // and the left edge 188 - 178.5 = 9.5.
        placement.pivot = {int16_t(length / 2 + 10), 220};
        // Month index 7 is August 2026, which begins on a Saturday and has 31 days, so its numbers
        // reach the sixth week row.
        site.SetAttributedText(reg::GetMiniMonthText(2026, 7, suite));
        EXPECT_FALSE(site.ComputeOverflowCondition());

        // One pixel a layout unit: a point is 3.6 pixels, the one-point line 2.7.
        const int width = length + 20;
        QImage image(width, 440, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // Painter and context are confined to this block so that painting has ended before the
            // pixels are read. The draw device is closed first, while the context it was given
            // still exists.
            QPainter painter(&image);
            GPainterContext context(painter);
            SCDraw_ResetFillState();
            SDapLib::InitContextDrawDevice(&context);
            // The height comes before the width here, the reverse of the QImage constructor.
            const Rect all{0, 0, 440, int16_t(width)};
            site.GetSiteStruct().doLevel = SSite::kRedrawAll;
            site.Draw(Mapping{all, Rotangle{all, 0, 0}}, SSite::kNoEmptyFrame, nullptr);
            SDapLib::CloseDrawDevice();
        }
        // White has too much green and black text too little red to pass. Grey text edges have
        // equal channels and fail one of the two limits, and a pixel blended half from red and
        // half from white has green near 128 and fails as well.
        const auto red = [&image](int x, int y) {
            const QRgb pixel = image.pixel(x, y);
            return qRed(pixel) > 150 && qGreen(pixel) < 100;
        };
        // The starting values are beyond any pixel, so an image without red leaves right at -1 and
        // fails the checks below instead of passing by chance.
        int left = width;
        int right = -1;
        int top = image.height();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < width; ++x)
                if (red(x, y)) {
                    left = std::min(left, x);
                    // One past the last red pixel, which makes it the outer edge of the line and
                    // comparable with cellLeft + length.
                    right = std::max(right, x + 1);
                    top = std::min(top, y);
                }
        // Uses the real half length, unlike the pivot's integer division, so the half unit of an
        // odd length is kept. The 0.5 allowed in the checks below covers pixels that can only lie
        // at whole positions.
        const double cellLeft = placement.pivot.x - length / 2.0;
        constexpr double kPoint = 256.0 / 72.0;
        EXPECT_GE(left, cellLeft - 0.5);
        EXPECT_LE(left, cellLeft + kPoint);
        EXPECT_GE(top, 10);
        EXPECT_LE(top, 10 + kPoint);
        EXPECT_LE(right, cellLeft + length + 0.5);
        EXPECT_GE(right, cellLeft + length - 1.5 * kPoint);
        // The right-hand line is whole: as wide as the left-hand one, not shaved by the cell's edge.
        const auto run = [&](int y, int from, int step) {
            while (from >= 0 && from < width && !red(from, y))
                from += step;
            int count = 0;
            for (; from >= 0 && from < width && red(from, y); from += step)
                ++count;
            return count;
        };
        // Well below the top line: along that line itself the run would go on across the table
        // instead of measuring one upright line.
        const int row = top + 100;
        // One pixel of difference is allowed, since the two lines may fall differently on the
        // pixel grid.
        EXPECT_GE(run(row, width - 1, -1), run(row, 0, 1) - 1);
    }
    EXPECT_EQ(log.count(), 0u);
}

TEST_F(CalendarRegistry, MiniMonthNeedsASuite)
{
    ErrorLogCapture log;
    // An empty suite gives a null text and a single report, not an unstyled table.
    EXPECT_TRUE(reg::GetMiniMonthText(2009, 1, {}).isNull());
    EXPECT_EQ(log.count(), 1u);
}

// The object face answers in the default locale, from the same code as the functions.
TEST_F(CalendarRegistry, ObjectFaceNamesPerLocale)
{
    struct Case
    {
        QLocale locale;
        QString january, janShort, sunday, sundayShort;
    };
    // The second case takes its expected names from Qt, so it holds on whatever system runs the
    // test.
    const QLocale system = QLocale::system();
    const Case cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), QStringLiteral("Januar"), QStringLiteral("Jan"),
         QStringLiteral("Sonntag"), QStringLiteral("S")},
        {system, system.standaloneMonthName(1), system.standaloneMonthName(1, QLocale::ShortFormat),
         system.dayName(Qt::Sunday), system.standaloneDayName(Qt::Sunday, QLocale::NarrowFormat)},
    };
    mw_CalendarRegistry& registry = *mw_CalendarRegistry::sharedInstance();
    EXPECT_EQ(&registry, mw_CalendarRegistry::sharedInstance());
    // The same registry object serves both locales, so names kept from the first round would fail
    // the second.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        QLocale::setDefault(c.locale);
        EXPECT_EQ(registry.monthFullSymbol({.month = 1}), c.january);
        EXPECT_EQ(registry.monthShortSymbol({.month = 1}), c.janShort);
        EXPECT_EQ(registry.weekdayFullSymbol({.weekday = 1}), c.sunday);
        EXPECT_EQ(registry.weekdayShortSymbol({.weekday = 1}), c.sundayShort);
        EXPECT_EQ(registry.monthSymbols().size(), 12);
        // The list is compared with monthName, the form used within a date, while the single
        // symbols are compared with the standalone form. Some languages spell the two differently.
        EXPECT_EQ(registry.monthSymbols().front(), c.locale.monthName(1));
        EXPECT_EQ(reg::GetCalendarMonthText(0), c.january);
        EXPECT_EQ(reg::GetCalendarDayText(0), c.sunday);
    }

    ErrorLogCapture log;
    // Above the range, below it, and not set at all: each gives a null string and one report.
    EXPECT_TRUE(registry.monthFullSymbol({.month = 13}).isNull());
    EXPECT_TRUE(registry.weekdayShortSymbol({.weekday = 0}).isNull());
    EXPECT_TRUE(registry.monthShortSymbol({}).isNull());
    EXPECT_EQ(log.take(), 3u);
}

TEST_F(CalendarRegistry, ObjectFaceMonthsAndComponents)
{
    mw_CalendarRegistry& registry = *mw_CalendarRegistry::sharedInstance();
    struct Case
    {
        int year, month, days, firstWeekday; // weekday 1 = Sunday
    };
    const Case cases[] = {{2008, 2, 29, 6}, {2100, 2, 28, 2}, {2009, 8, 31, 7}, {2009, 2, 28, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month);
        // The day plays no part in either answer; 17 is there to show that it is ignored.
        EXPECT_EQ(registry.daysInMonthOfYear({.year = c.year, .month = c.month, .day = 17}), c.days);
        EXPECT_EQ(registry.firstWeekdayInMonthOfYear({.year = c.year, .month = c.month, .day = 17}),
                  c.firstWeekday);
    }

    const QDateTime date = registry.dateFromComponents({.year = 2024, .month = 2, .day = 29, .hour = 13});
    EXPECT_EQ(date, QDateTime(QDate(2024, 2, 29), QTime(13, 0)));
    const mw_DateComponents split =
        registry.components(mw_DateComponents::kYearUnit | mw_DateComponents::kWeekdayUnit, date);
    // 29 February 2024 was a Thursday, which is 5 when Sunday is 1. Comparing whole structures
    // also shows that units not asked for, such as the month, stay unset.
    EXPECT_EQ(split, (mw_DateComponents{.year = 2024, .weekday = 5}));

    const mw_DateComponents today = registry.currentDateComponent();
    EXPECT_EQ(registry.dateFromComponents(today).date(), QDate::currentDate());
    EXPECT_EQ(today.hour, mw_DateComponents::kUndefined);

    ErrorLogCapture log;
    // A missing year, a day that 2023 does not have and a month 13 are each refused with one
    // report. The date must not roll over to 1 March.
    EXPECT_FALSE(registry.dateFromComponents({.month = 1}).isValid());
    EXPECT_FALSE(registry.dateFromComponents({.year = 2023, .month = 2, .day = 29}).isValid());
    EXPECT_EQ(registry.daysInMonthOfYear({.year = 2023, .month = 13}), 0);
    EXPECT_EQ(log.take(), 3u);
    // Comes after the count is taken, so this checks only that an invalid date yields no
    // components, not whether it is reported.
    EXPECT_EQ(registry.components(mw_DateComponents::kAllUnits, QDateTime()), mw_DateComponents{});
}
