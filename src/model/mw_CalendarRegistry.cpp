#include "model/mw_CalendarRegistry.h"

#include <QCalendar>
#include <QFile>
#include <QLocale>
#include <QTextDocument>
#include <QTextTable>
#include <QTimeZone>

#include "foundation/cf_Failure.h"
#include "model/mw_CalendarStyle.h"
#include "platform/Bundle.h"

namespace mw_CCalendarRegistry {

namespace {

constexpr int kWeekdays = 7;
constexpr int kDayCells = 42;

const QCalendar& Gregorian()
{
    static const QCalendar calendar(QCalendar::System::Gregorian);
    return calendar;
}

// Qt numbers weekdays 1 (Monday) to 7 (Sunday).
int WeekdayOfQtDay(int qtDay)
{
    return qtDay % kWeekdays;
}

Qt::DayOfWeek QtDayOfWeekday(int weekday)
{
    const int day = ((weekday % kWeekdays) + kWeekdays) % kWeekdays;
    return Qt::DayOfWeek(day == 0 ? 7 : day);
}

bool ValidMonth(int month)
{
    return month >= kJanuary && month <= kDecember;
}

QString MiniMonthTemplate()
{
    static const QString text = [] {
        QFile file(pf::Bundle::main().pathForResource(QString::fromLatin1(MiniMonth::kTemplateResource), {}));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(file.readAll());
    }();
    return text;
}

} // namespace

int GregorianMonth(int month)
{
    return month + 1;
}

int GregorianWeekday(int weekday)
{
    return weekday + 1;
}

int MonthFromGregorian(int gregorianMonth)
{
    return CF_GUARDED(0, [&] {
        CF_FAIL_IF(gregorianMonth < 1 || gregorianMonth > 12);
        return gregorianMonth - 1;
    });
}

int WeekdayFromGregorian(int gregorianWeekday)
{
    return CF_GUARDED(0, [&] {
        CF_FAIL_IF(gregorianWeekday < 1 || gregorianWeekday > kWeekdays);
        return gregorianWeekday - 1;
    });
}

int GetDaysOfMonth(unsigned year, int month)
{
    return CF_GUARDED(0, [&] {
        CF_FAIL_IF(!ValidMonth(month));
        return Gregorian().daysInMonth(GregorianMonth(month), int(year));
    });
}

int GetFirstWeekdayOfMonth(unsigned year, int month)
{
    return CF_GUARDED(0, [&] {
        CF_FAIL_IF(!ValidMonth(month));
        const QDate first(int(year), GregorianMonth(month), 1, Gregorian());
        CF_FAIL_IF(!first.isValid());
        return WeekdayOfQtDay(Gregorian().dayOfWeek(first));
    });
}

unsigned GetCurrentYear()
{
    return GetDateYear(GetCurrentDate());
}

int GetCurrentMonth()
{
    return GetDateMonth(GetCurrentDate());
}

QDateTime GetCurrentDate()
{
    return QDateTime::currentDateTime();
}

GregorianDate GetGregorianDate(const QDateTime& date)
{
    return CF_GUARDED(GregorianDate{}, [&] {
        const QDateTime local =
            (date.isValid() ? date : GetCurrentDate()).toTimeZone(QTimeZone::systemTimeZone());
        CF_FAIL_IF(!local.isValid());
        const QCalendar::YearMonthDay ymd = Gregorian().partsFromDate(local.date());
        const QTime time = local.time();
        return GregorianDate{ymd.year, ymd.month, ymd.day, time.hour(), time.minute(), time.second()};
    });
}

int GetDateMonth(const QDateTime& date)
{
    return MonthFromGregorian(GetGregorianDate(date).month);
}

unsigned GetDateYear(const QDateTime& date)
{
    return unsigned(std::max(GetGregorianDate(date).year, 0));
}

QDateTime GetDateInMonth(const QDateTime& date, unsigned year, int month)
{
    return CF_GUARDED(QDateTime(), [&] {
        CF_FAIL_IF(!date.isValid() || !ValidMonth(month));
        const int days = GetDaysOfMonth(year, month);
        const int day = std::min(GetGregorianDate(date).day, days);
        QDateTime moved = date.toTimeZone(QTimeZone::systemTimeZone());
        moved.setDate(QDate(int(year), GregorianMonth(month), day, Gregorian()));
        CF_FAIL_IF(!moved.isValid());
        return moved;
    });
}

QString GetDateText(const QDateTime& date, const QString& pattern)
{
    return CF_GUARDED(QString(), [&] {
        CF_FAIL_IF(!date.isValid() || pattern.isEmpty());
        return QLocale().toString(date, pattern, Gregorian());
    });
}

int GetFirstDayOfWeek()
{
    return WeekdayOfQtDay(QLocale().firstDayOfWeek());
}

QString GetCalendarYearText(unsigned year)
{
    return QString::number(year);
}

QString GetCalendarDayTextShort(int weekday)
{
    return QLocale().standaloneDayName(QtDayOfWeekday(weekday), QLocale::NarrowFormat);
}

QString GetCalendarDayText(int weekday)
{
    return QLocale().dayName(QtDayOfWeekday(weekday), QLocale::LongFormat);
}

QString GetCalendarMonthText(int month)
{
    return CF_GUARDED(QString(), [&] {
        CF_FAIL_IF(!ValidMonth(month));
        return QLocale().standaloneMonthName(GregorianMonth(month), QLocale::LongFormat);
    });
}

QString GetCalendarMonthTextShort(int month)
{
    return CF_GUARDED(QString(), [&] {
        CF_FAIL_IF(!ValidMonth(month));
        return QLocale().standaloneMonthName(GregorianMonth(month), QLocale::ShortFormat);
    });
}

pf::AttributedString GetMiniMonthText(unsigned year, int month, const QVariantMap& styleSuite)
{
    return CF_GUARDED(pf::AttributedString(), [&] {
        CF_FAIL_IF(styleSuite.isEmpty() || !ValidMonth(month));
        const QVariantMap tableStyle =
            styleSuite.value(QString::fromLatin1(mw_CalendarStyle::kMinimonthStyleKey)).toMap();
        const QVariantMap headingStyle =
            styleSuite.value(QString::fromLatin1(mw_CalendarStyle::kMonthHeadingStyleKey)).toMap();
        const QVariantMap weekdayStyle =
            styleSuite.value(QString::fromLatin1(mw_CalendarStyle::kWeekdayHeadingStyleKey)).toMap();
        const QVariantMap dayStyle =
            styleSuite.value(QString::fromLatin1(mw_CalendarStyle::kDaynumberStyleKey)).toMap();

        pf::AttributedString result;
        QTextTableFormat format;
        format.setBorderCollapse(true);
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        QTextTable* table = result.appendTable(2 + kDayCells / kWeekdays, kWeekdays, format);
        mw_CalendarStyle::ApplyTableStyle(tableStyle, *table);
        table->mergeCells(0, 0, 1, kWeekdays);

        auto setCell = [&](int row, int column, const QString& text, const QVariantMap& style) {
            pf::AttributedString piece(text);
            QTextTableCell cell = table->cellAt(row, column);
            mw_CalendarStyle::ApplyStyle(style, &cell, piece);
            pf::AttributedString::setCellText(*table, row, column, piece);
        };
        setCell(0, 0, GetCalendarMonthText(month), headingStyle);
        for (int weekday = 0; weekday < kWeekdays; ++weekday)
            setCell(1, weekday, GetCalendarDayTextShort(weekday), weekdayStyle);
        const int first = GetFirstWeekdayOfMonth(year, month);
        const int days = GetDaysOfMonth(year, month);
        for (int i = 0; i < kDayCells; ++i) {
            const int day = i + 1 - first;
            setCell(2 + i / kWeekdays, i % kWeekdays,
                    day >= 1 && day <= days ? QString::number(day) : QString(), dayStyle);
        }
        return result;
    });
}

pf::AttributedString GetMiniMonthTextUsingTemplateHTML(unsigned year, int month)
{
    return CF_GUARDED(pf::AttributedString(), [&] {
        QString text = MiniMonthTemplate();
        CF_FAIL_IF(text.isEmpty() || !ValidMonth(month));
        auto replaceFirst = [&text](const QString& placeholder, const QString& value) {
            const qsizetype at = text.indexOf(placeholder);
            if (at >= 0)
                text.replace(at, placeholder.size(), value);
        };
        replaceFirst(QString::fromLatin1(MiniMonth::kMonthHeadingFormat).arg(0), GetCalendarMonthText(month));
        for (int weekday = 0; weekday < kWeekdays; ++weekday)
            replaceFirst(QString::fromLatin1(MiniMonth::kWeekdayHeadingFormat).arg(weekday),
                         GetCalendarDayTextShort(weekday));
        const int first = GetFirstWeekdayOfMonth(year, month);
        const int days = GetDaysOfMonth(year, month);
        for (int i = 0; i < kDayCells; ++i) {
            const int day = i + 1 - first;
            replaceFirst(QString::fromLatin1(MiniMonth::kDayNumberFormat).arg(i),
                         day >= 1 && day <= days ? QString::number(day) : QString());
        }
        QTextDocument document;
        document.setHtml(text);
        return pf::AttributedString::fromDocument(document);
    });
}

} // namespace mw_CCalendarRegistry
