#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include "platform/AttributedString.h"

// Date questions of calendar projects, always answered in the Gregorian calendar: month and weekday
// names in the user's language (the default QLocale), month lengths, the weekday a month begins on,
// the current date and mini-month tables. Months and weekdays are 0-based (January, Sunday).
// Main thread only.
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
