/*
 * Tests how a calendar project fills its element cells from a date and how it finds the style for
 * each cell. Sites are tagged with a type and an index through extended properties, placed in the
 * panel's site list, and then rewritten by ChangeCalendarDate; the tests read back text, hidden
 * state and font size. Style lookups go from a cell's own suite to the suite stored for its type
 * and then to the defaults. The error log is part of the contract: take() returns the reports so
 * far and clears them, so a later count() covers only what follows.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QTextCursor>
#include <QTextTable>

#include "support/ScopedLocale.h"
#include "foundation/ErrorLogCapture.h"
#include "model/SPanel.h"
#include "model/SSiteBodyText.h"
#include "model/SSiteGraphic.h"
#include "model/dm_MWModelCalendar.h"
#include "model/dm_MWModelRegistry.h"
#include "model/mw_CalendarRegistry.h"
#include "model/mw_CalendarStyle.h"

namespace {

using Calendar = dm_MWModelCalendar;

QString Key(const char* key)
{
    return QString::fromLatin1(key);
}

// The model description comes from a static function, so no registry has to be filled before a
// calendar can be built.
std::unique_ptr<Calendar> NewCalendar()
{
    return std::make_unique<Calendar>(
        dm_MWModelRegistry::ConstructModelSpecForType(dm_MWModelRegistry::FourCharCode("MWCL")), 2,
        QString());
}

// A body-text element cell; index < 0 leaves the index unset.
HORef<SSite> Cell(const char* type, int index = -1)
{
    HORef<SSite> site(new SSiteBodyText());
    site->SetExPropertyWithOptions(Key(Calendar::kElementTypeKey), Key(type),
                                   mw_ExPropertyContainer::kSavedInDocument);
    if (index >= 0)
        site->SetExPropertyWithOptions(Key(Calendar::kElementIndexKey), index,
                                       mw_ExPropertyContainer::kSavedInDocument);
    return site;
}

QString Text(const HORef<SSite>& site)
{
    // The cast is unchecked, so the site must be a body-text one; the graphic site used further
    // down must not be passed here.
    return static_cast<const SSiteBodyText&>(*site).GetText();
}

QDateTime Date(int year, int month, int day)
{
    // Noon keeps the date clear of midnight, where a clock change could push it into a
    // neighbouring day.
    return QDateTime(QDate(year, month, day), QTime(12, 0));
}

class CalendarProject : public ::testing::Test
{
protected:
    // The calendar is built here and not in a constructor, so the locale member, although declared
    // last, is already in force.
    void SetUp() override { mCalendar = NewCalendar(); }

    // Returns the live list by reference, so assigning to it changes the panel that
    // ChangeCalendarDate works on.
    SPanel::SiteList& Sites() { return mCalendar->GetPanel()->GetSiteList(); }

    std::unique_ptr<Calendar> mCalendar;

private:
    // The expected headings are English month and weekday names, so the locale has to hold for the
    // whole test.
    pwtest::ScopedUsEnglishLocale mLocale;
};

} // namespace

TEST_F(CalendarProject, NewCalendarHasNoTypeTodayAndTheDefaultStyles)
{
    ErrorLogCapture log;
    EXPECT_EQ(mCalendar->GetCalendarType(), Calendar::kCalendarInvalid);
    // Reading the type of a calendar that has none yields the invalid value and exactly one
    // report.
    EXPECT_EQ(log.take(), 1u);
    // The clock runs on between construction and this comparison, hence a tolerance of a minute
    // instead of equality.
    EXPECT_LE(std::abs(mCalendar->GetDate().secsTo(QDateTime::currentDateTime())), 60);
    EXPECT_EQ(mCalendar->GetStyleSuite(), mw_CalendarStyle::DefaultStyleSuite());
    EXPECT_TRUE(mCalendar->GetStyleSuite().contains(Key(Calendar::kElementMiniMonthCell)));
    // The default suite above is supplied on reading; the property itself stays unset until a
    // suite is stored.
    EXPECT_FALSE(mCalendar->GetExProperty(Key(Calendar::kCalendarStyleSuiteKey)));
    // The save option is in place from construction, even for a key that has no value yet.
    for (const char* key :
         {Calendar::kCalendarTypeKey, Calendar::kCalendarDateKey, Calendar::kCalendarStyleSuiteKey})
        EXPECT_EQ(mCalendar->GetExPropertyOptions(Key(key)), mw_ExPropertyContainer::kSavedInDocument) << key;
    EXPECT_EQ(log.count(), 0u);
}

TEST_F(CalendarProject, TypeIsReadWithoutRegardToCase)
{
    ErrorLogCapture log;
    // Writes the raw property, bypassing SetCalendarType, to get a spelling that the setter would
    // not store; the setter writes lower case.
    mCalendar->SetExProperty(Key(Calendar::kCalendarTypeKey), QStringLiteral("MONTHLY"));
    EXPECT_EQ(mCalendar->GetCalendarType(), Calendar::kCalendarMonthly);
    mCalendar->SetCalendarType(Calendar::kCalendarWeekly);
    EXPECT_EQ(mCalendar->GetExProperty(Key(Calendar::kCalendarTypeKey))->toString(),
              QStringLiteral("weekly"));
    EXPECT_EQ(log.count(), 0u);
    // Both values are refused with one report each, and the weekly type set before survives.
    mCalendar->SetCalendarType(Calendar::CalendarType(7));
    mCalendar->SetCalendarType(Calendar::kCalendarInvalid);
    EXPECT_EQ(log.take(), 2u);
    EXPECT_EQ(mCalendar->GetCalendarType(), Calendar::kCalendarWeekly);
}

// Every month of a leap year and the January of a year beginning on each weekday: the day cells in
// the month show their day and are shown, the others hold one space and are hidden.
TEST_F(CalendarProject, DayCellsFollowTheMonth)
{
    // Six weeks of seven cells are enough for any month: 31 days beginning on a Saturday take 6 +
    // 31 = 37 cells.
    std::vector<HORef<SSite>> days;
    for (int i = 0; i < 42; ++i)
        days.push_back(Cell(Calendar::kElementDayNumberCell, i));
    // The vector and the panel refer to the same sites, so changes made through the panel show up
    // in days.
    Sites().assign(days.begin(), days.end());

    std::vector<QDateTime> dates;
    for (int month = 1; month <= 12; ++month)
        dates.push_back(Date(2024, month, 1));
    // These years begin on Sunday, Tuesday, Wednesday, Thursday, Friday and Saturday; January 2024
    // supplies the Monday.
    for (int year : {2023, 2019, 2020, 2015, 2016, 2022})
        dates.push_back(Date(year, 1, 1));
    for (const QDateTime& date : dates) {
        SCOPED_TRACE(date.toString(Qt::ISODate).toStdString());
        mCalendar->ChangeCalendarDate(date, false);
        // Qt numbers the weekdays from Monday 1 to Sunday 7, so the remainder puts Sunday in
        // column 0. February 2024 begins on a Thursday: first is 4 and count is 29, so cells 4 to
        // 32 show 1 to 29. This works only because each date in the list is the first of its
        // month.
        const int first = date.date().dayOfWeek() % 7;
        const int count = date.date().daysInMonth();
        for (int i = 0; i < 42; ++i) {
            const bool inMonth = i >= first && i < first + count;
            EXPECT_EQ(Text(days[std::size_t(i)]),
                      inMonth ? QString::number(i - first + 1) : QStringLiteral(" "))
                << "cell " << i;
            EXPECT_EQ(days[std::size_t(i)]->IsHidden(), !inMonth) << "cell " << i;
        }
    }
}

TEST_F(CalendarProject, HeadingsAndCellsWithoutIndex)
{
    const HORef<SSite> month = Cell(Calendar::kElementMonthHeadingCell);
    const HORef<SSite> year = Cell(Calendar::kElementYearHeadingCell);
    // Weekday indexes count from Sunday 0 and wrap after seven, so 9 means 9 - 7 = 2, Tuesday. The
    // cell below has no index and is treated as index 0.
    const HORef<SSite> tuesday = Cell(Calendar::kElementWeekdayHeadingCell, 9);
    const HORef<SSite> sunday = Cell(Calendar::kElementWeekdayHeadingCell);
    const HORef<SSite> unindexedDay = Cell(Calendar::kElementDayNumberCell);
    // Carries the day-number tag but is not body text, so a change of date must leave it alone and
    // visible.
    const HORef<SSite> graphic(new SSiteGraphic(SSite::kGraphicKind));
    graphic->SetExProperty(Key(Calendar::kElementTypeKey), Key(Calendar::kElementDayNumberCell));
    Sites() = {month, year, tuesday, sunday, unindexedDay, graphic};
    // Styled cells keep their style through every change of date, hidden or shown.
    for (const auto& [cell, type] : {std::pair{month, Calendar::kElementMonthHeadingCell},
                                     std::pair{unindexedDay, Calendar::kElementDayNumberCell}}) {
        // The style needs at least one character to sit on, so it is applied to a single space.
        pf::AttributedString styled(QStringLiteral(" "));
        mw_CalendarStyle::ApplyStyle(mCalendar->GetStyleSuiteForElementType(Key(type)), nullptr, styled);
        static_cast<SSiteBodyText&>(*cell).SetAttributedText(styled);
    }
    // A text cursor reports the format of the character before it, so it first steps over one
    // character to read the text's own format.
    const auto size = [](const HORef<SSite>& site) {
        QTextCursor cursor(static_cast<SSiteBodyText&>(*site).GetTextStorage());
        cursor.movePosition(QTextCursor::NextCharacter);
        return cursor.charFormat().fontPointSize();
    };

    // February 2024 begins on a Thursday, so cell 0 is outside it.
    mCalendar->ChangeCalendarDate(Date(2024, 2, 10), false);
    EXPECT_EQ(Text(month), QStringLiteral("February"));
    EXPECT_EQ(Text(year), QStringLiteral("2024"));
    EXPECT_EQ(Text(tuesday), QStringLiteral("Tuesday"));
    EXPECT_EQ(Text(sunday), QStringLiteral("Sunday"));
    EXPECT_EQ(Text(unindexedDay), QStringLiteral(" "));
    EXPECT_TRUE(unindexedDay->IsHidden());
    EXPECT_FALSE(graphic->IsHidden());

    // January 2023 begins on a Sunday, so the cell treated as index 0 turns from a hidden blank
    // into day 1.
    mCalendar->ChangeCalendarDate(Date(2023, 1, 10), false);
    EXPECT_EQ(Text(month), QStringLiteral("January"));
    EXPECT_EQ(Text(year), QStringLiteral("2023"));
    EXPECT_EQ(Text(unindexedDay), QStringLiteral("1"));
    EXPECT_FALSE(unindexedDay->IsHidden());
    // Both texts have been replaced twice by now, and the day cell was hidden in between; the
    // sizes of the applied styles must still be there.
    EXPECT_EQ(size(month), 36.0);
    EXPECT_EQ(size(unindexedDay), 14.0);
}

TEST_F(CalendarProject, MovingToAnotherMonthClampsTheDay)
{
    // The target month counts from 0 while QDate counts from 1, so month 1 in a case means
    // February.
    struct Case
    {
        QDateTime from;
        unsigned year;
        int month;
        QDate expected;
    };
    // The day is kept if the target month has it and otherwise lowered to the last one: 29
    // February 2024 moved to February 2025 gives the 28th, while 15 May moved to December 2030
    // stays the 15th.
    const Case cases[] = {
        {Date(2024, 1, 31), 2024, 1, QDate(2024, 2, 29)},   {Date(2023, 1, 31), 2023, 1, QDate(2023, 2, 28)},
        {Date(2024, 3, 31), 2024, 3, QDate(2024, 4, 30)},   {Date(2024, 2, 29), 2025, 1, QDate(2025, 2, 28)},
        {Date(2024, 5, 15), 2030, 11, QDate(2030, 12, 15)},
    };
    for (const Case& c : cases) {
        const QDateTime moved = mw_CCalendarRegistry::GetDateInMonth(c.from, c.year, c.month);
        EXPECT_EQ(moved.date(), c.expected) << c.from.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(moved.time(), c.from.time());
    }
}

TEST_F(CalendarProject, StyleSuitesFallBackToTheDefaults)
{
    ErrorLogCapture log;
    const QString dayNumber = Key(Calendar::kElementDayNumberCell);
    const QVariantMap defaultDay = mw_CalendarStyle::DefaultStyleSuiteForElementType(dayNumber);
    ASSERT_FALSE(defaultDay.isEmpty());

    mCalendar->SetStyleSuiteForElementType({}, dayNumber);
    // Storing an empty suite leaves the property set to an empty map, which is not the same as
    // unset, yet the lookup must still fall back to the defaults.
    const cf_AutoRef<QVariant> stored = mCalendar->GetExProperty(Key(Calendar::kCalendarStyleSuiteKey));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->toMap().isEmpty());
    EXPECT_EQ(mCalendar->GetStyleSuiteForElementType(dayNumber), defaultDay);

    QVariantMap own = defaultDay;
    own.insert(Key(mw_CalendarStyle::kFontSizeKey), 30.0);
    mCalendar->SetStyleSuiteForElementType(own, dayNumber);
    EXPECT_EQ(mCalendar->GetStyleSuiteForElementType(dayNumber), own);

    const HORef<SSite> cell = Cell(Calendar::kElementDayNumberCell, 3);
    // The cell has no suite of its own yet, so it gets the one stored for its type; once it has
    // one, that wins.
    EXPECT_EQ(mCalendar->GetStyleSuiteForElement(cell), own);
    QVariantMap cellStyle = own;
    cellStyle.insert(Key(mw_CalendarStyle::kFontSizeKey), 9.0);
    mCalendar->SetStyleSuiteForElement(cellStyle, cell);
    EXPECT_EQ(mCalendar->GetStyleSuiteForElement(cell), cellStyle);
    EXPECT_EQ(log.count(), 0u);

    // Without an element type there is nothing to look up or store under. The setter and the two
    // getters below each report once, which makes the three reports, and nothing is written to the
    // site.
    const HORef<SSite> plain(new SSiteBodyText());
    mCalendar->SetStyleSuiteForElement(cellStyle, plain);
    EXPECT_TRUE(mCalendar->GetStyleSuiteForElement(plain).isEmpty());
    EXPECT_TRUE(mCalendar->GetStyleSuiteForElementType(QString()).isEmpty());
    EXPECT_EQ(log.take(), 3u);
    EXPECT_FALSE(plain->GetExProperty(Key(Calendar::kElementStyleSuiteKey)));
}

TEST_F(CalendarProject, MiniMonthsUseTheirOwnStyleFirst)
{
    // Mini-month indexes count from 0, so 2 is March and 3 is April whatever month the calendar's
    // date is in.
    const HORef<SSite> march = Cell(Calendar::kElementMiniMonthCell, 2);
    const HORef<SSite> april = Cell(Calendar::kElementMiniMonthCell, 3);
    Sites() = {march, april};
    QVariantMap suite = mCalendar->GetStyleSuiteForElementType(Key(Calendar::kElementMiniMonthCell));
    // The heading style is a map nested in the suite and is taken out as a copy, so the changed
    // map has to be inserted again.
    QVariantMap heading = suite.value(Key(mw_CalendarStyle::kMonthHeadingStyleKey)).toMap();
    heading.insert(Key(mw_CalendarStyle::kFontSizeKey), 21.0);
    suite.insert(Key(mw_CalendarStyle::kMonthHeadingStyleKey), heading);
    mCalendar->SetStyleSuiteForElement(suite, april);

    mCalendar->ChangeCalendarDate(Date(2009, 6, 1), false);
    // The heading is the first cell of the month's table. The early return guards the front()
    // call, since a failed EXPECT does not stop the function.
    const auto headingSize = [](const HORef<SSite>& site) {
        const pf::AttributedString text = static_cast<const SSiteBodyText&>(*site).GetAttributedText();
        EXPECT_EQ(text.tables().size(), 1);
        if (text.tables().empty())
            return 0.0;
        const QTextTableCell cell = text.tables().front()->cellAt(0, 0);
        return cell.firstCursorPosition().charFormat().fontPointSize();
    };
    // Only April was given its own suite; March shows that the change did not leak into the suite
    // for the type.
    EXPECT_EQ(headingSize(march), 10.0);
    EXPECT_EQ(headingSize(april), 21.0);
    EXPECT_EQ(
        pf::AttributedString::cellText(
            static_cast<const SSiteBodyText&>(*april).GetAttributedText().tables().front()->cellAt(0, 0))
            .string(),
        QStringLiteral("April"));
}

TEST_F(CalendarProject, SearchTextLeavesOutTheElements)
{
    const HORef<SSite> note(new SSiteBodyText());
    static_cast<SSiteBodyText&>(*note).ReplaceText(QStringLiteral("Family birthdays"));
    Sites() = {Cell(Calendar::kElementMonthHeadingCell), note};
    // Gives the heading cell a text, "July", so its absence from the search text shows that tagged
    // elements are skipped rather than merely empty.
    mCalendar->ChangeCalendarDate(Date(2024, 7, 1), false);
    EXPECT_EQ(mCalendar->ExtractSearchText(), QStringLiteral("Family birthdays"));
}
