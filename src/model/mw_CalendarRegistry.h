#pragma once

#include <climits>

#include <QCalendar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "platform/AttributedString.h"

// A date split into Gregorian fields; a field that is not set holds kUndefined. Months run 1 to 12
// and weekdays 1 (Sunday) to 7.
struct mw_DateComponents
{
    static constexpr int kUndefined = INT_MAX;

    enum Unit : unsigned
    {
        kYearUnit = 1u << 0,
        kMonthUnit = 1u << 1,
        kDayUnit = 1u << 2,
        kWeekdayUnit = 1u << 3,
        kHourUnit = 1u << 4,
        kMinuteUnit = 1u << 5,
        kSecondUnit = 1u << 6,
        kAllUnits = (1u << 7) - 1
    };

    int year = kUndefined;
    int month = kUndefined;
    int day = kUndefined;
    int weekday = kUndefined;
    int hour = kUndefined;
    int minute = kUndefined;
    int second = kUndefined;

    friend bool operator==(const mw_DateComponents&, const mw_DateComponents&) = default;
};

// The object face of the calendar registry, for the document layer and the date picker: the same
// answers as the functions below, on date components and QDateTime. Dates are made and split in the
// Gregorian calendar and the system time zone; the user's calendar decides only a month's length.
// One shared instance, main thread only.
class mw_CalendarRegistry
{
public:
    static mw_CalendarRegistry* sharedInstance();

    // Names in the language of the default QLocale; null (reported) for a month or weekday out of range.
    QString monthFullSymbol(const mw_DateComponents& components) const;
    QString monthShortSymbol(const mw_DateComponents& components) const;
    QString weekdayFullSymbol(const mw_DateComponents& components) const;
    // The narrow stand-alone symbol, one letter in most languages.
    QString weekdayShortSymbol(const mw_DateComponents& components) const;
    // The twelve full month names.
    QStringList monthSymbols() const;

    // From the year and month of the components; 0 (reported) when they make no date.
    int daysInMonthOfYear(const mw_DateComponents& components) const;
    // The Gregorian weekday (1 Sunday to 7) of the month's first day.
    int firstWeekdayInMonthOfYear(const mw_DateComponents& components) const;

    // Today's year, month, day and weekday.
    mw_DateComponents currentDateComponent() const;
    // Fields left undefined count as the first month, the first day and midnight; invalid (reported)
    // without a year or for fields out of range.
    QDateTime dateFromComponents(const mw_DateComponents& components) const;
    // The fields of the unit flags; all undefined for an invalid date.
    mw_DateComponents components(unsigned units, const QDateTime& date) const;

    static int gregorianWeekday(int weekday) { return weekday + 1; }
    static int gregorianMonth(int month) { return month + 1; }
    // 1..7 and 1..12 to 0-based; out of range is reported and gives 0.
    static int weekdayFromGregorian(int gregorianWeekday);
    static int monthFromGregorian(int gregorianMonth);

    // The bundle's mini-month template, read on first use; null (reported) when it cannot be read.
    QString miniMonthTemplate() const;

    QCalendar currentCalendar() const { return mCurrentCalendar; }
    void setCurrentCalendar(QCalendar calendar) { mCurrentCalendar = calendar; }

private:
    mw_CalendarRegistry() = default;

    QCalendar mCurrentCalendar;
    QCalendar mGregorianCalendar{QCalendar::System::Gregorian};
    mutable QString mMiniMonthTemplate;
};

// Date questions of calendar projects, always answered in the Gregorian calendar: month and weekday
// names in the user's language (the default QLocale), month lengths, the weekday a month begins on,
// the current date and mini-month tables. Months and weekdays are 0-based (January, Sunday).
// Main thread only; the functions answer through the shared mw_CalendarRegistry.
namespace mw_CCalendarRegistry {

enum Month
{
    kJanuary = 0,
    kDecember = 11
};
enum Weekday
{
    kSunday = 0,
    kSaturday = 6
};

// The split form of a date in the system time zone; all zero for an invalid date.
struct GregorianDate
{
    int year = 0;
    int month = 0; // 1 to 12
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Gregorian month 1..12 and weekday 1 (Sunday)..7 to and from the 0-based forms; an out-of-range
// Gregorian value is reported and converts to 0.
int GregorianMonth(int month);
int GregorianWeekday(int weekday);
int MonthFromGregorian(int gregorianMonth);
int WeekdayFromGregorian(int gregorianWeekday);

int GetDaysOfMonth(unsigned year, int month);
int GetFirstWeekdayOfMonth(unsigned year, int month);
unsigned GetCurrentYear();
int GetCurrentMonth();
QDateTime GetCurrentDate();
GregorianDate GetGregorianDate(const QDateTime& date);
int GetDateMonth(const QDateTime& date);
unsigned GetDateYear(const QDateTime& date);
// The date moved to the month of the year, its day clamped to the month's length (31 January moves to
// the last day of February) and its time kept; invalid (reported) for an invalid date or month.
QDateTime GetDateInMonth(const QDateTime& date, unsigned year, int month);
// The date formatted with a QLocale pattern; empty (reported) for an invalid date or empty pattern.
QString GetDateText(const QDateTime& date, const QString& pattern);
// The first day of the user's week, 0 Sunday to 6 Saturday.
int GetFirstDayOfWeek();

QString GetCalendarYearText(unsigned year);
QString GetCalendarDayTextShort(int weekday);
QString GetCalendarDayText(int weekday);
QString GetCalendarMonthText(int month);
QString GetCalendarMonthTextShort(int month);

// The month as a 7-column table: the month's name across the top row, the weekday initials (Sunday
// first) and six week rows, each cell one paragraph; styled by the mini-month style suite. Null
// (reported) without a suite.
pf::AttributedString GetMiniMonthText(unsigned year, int month, const QVariantMap& styleSuite);

// The mini month made from the bundle's HTML template; null (reported) without the template.
pf::AttributedString GetMiniMonthTextUsingTemplateHTML(unsigned year, int month);

// Placeholders of the mini-month template.
namespace MiniMonth {
inline constexpr char kTemplateResource[] = "MiniMonthTemplate.html";
inline constexpr char kMonthHeadingFormat[] = "MH%1";
inline constexpr char kWeekdayHeadingFormat[] = "WDH%1";
inline constexpr char kDayNumberFormat[] = "DN%1";
} // namespace MiniMonth

} // namespace mw_CCalendarRegistry
