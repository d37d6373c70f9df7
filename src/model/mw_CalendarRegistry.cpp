/*
 * Turns years, months and weekdays into names, month lengths, dates and mini-month tables. The
 * class works on date components with months and weekdays counted from 1; the free functions below
 * it count from 0, shift their arguments by one and ask the shared instance. Calendar questions go
 * through dateFromComponents, which builds a date in the system time zone, and components, which
 * splits one again. The two mini-month builders combine the names, the month's length and its
 * first weekday into a six-week grid, one as a text table and one by filling in an HTML template.
 * State is small: the user's calendar and the template text, kept after its first successful read.
 */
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

namespace {

constexpr int kWeekdays = 7;
// Six full weeks, because five are not always enough: a 31-day month that begins on a Saturday has
// six blank cells before it and so reaches cell 37, past the 35 of five weeks.
constexpr int kDayCells = 42;

// Qt numbers weekdays 1 (Monday) to 7 (Sunday); ours run 1 (Sunday) to 7.
int GregorianWeekdayOfQtDay(int qtDay)
{
    // The remainder turns Qt's Sunday, 7, into 0 and leaves the other days alone, so Sunday gives
    // 1, Monday (1) gives 2 and Saturday (6) gives 7.
    return qtDay % kWeekdays + 1;
}

Qt::DayOfWeek QtDayOfGregorianWeekday(int weekday)
{
    // The inverse of GregorianWeekdayOfQtDay: 1 gives 7 (Sunday), 2 gives 1 (Monday), 7 gives 6
    // (Saturday). The weekday must already be in 1 to 7; the callers check it first.
    return Qt::DayOfWeek(weekday == 1 ? 7 : weekday - 1);
}

bool Defined(int field)
{
    return field != mw_DateComponents::kUndefined;
}

bool ValidGregorianMonth(int month)
{
    return month >= 1 && month <= 12;
}

bool ValidGregorianWeekday(int weekday)
{
    return weekday >= 1 && weekday <= kWeekdays;
}

int Or(int field, int fallback)
{
    // Only kUndefined takes the fallback. A field set to 0 is kept, so an explicit month 0 fails
    // as a date instead of counting as January.
    return Defined(field) ? field : fallback;
}

} // namespace

mw_CalendarRegistry* mw_CalendarRegistry::sharedInstance()
{
    static mw_CalendarRegistry* const instance = new mw_CalendarRegistry; // lives as long as the process
    return instance;
}

QString mw_CalendarRegistry::monthFullSymbol(const mw_DateComponents& components) const
{
    return CF_GUARDED(QString(), [&] {
        CF_FAIL_IF(!ValidGregorianMonth(components.month));
        // QLocale() is asked anew on each call, so a change of the default locale shows in the
        // next name.
        return QLocale().standaloneMonthName(components.month, QLocale::LongFormat);
    });
}

QString mw_CalendarRegistry::monthShortSymbol(const mw_DateComponents& components) const
{
    return CF_GUARDED(QString(), [&] {
        CF_FAIL_IF(!ValidGregorianMonth(components.month));
        return QLocale().standaloneMonthName(components.month, QLocale::ShortFormat);
    });
}

QString mw_CalendarRegistry::weekdayFullSymbol(const mw_DateComponents& components) const
{
    return CF_GUARDED(QString(), [&] {
        CF_FAIL_IF(!ValidGregorianWeekday(components.weekday));
        return QLocale().dayName(QtDayOfGregorianWeekday(components.weekday), QLocale::LongFormat);
    });
}

QString mw_CalendarRegistry::weekdayShortSymbol(const mw_DateComponents& components) const
{
    return CF_GUARDED(QString(), [&] {
        CF_FAIL_IF(!ValidGregorianWeekday(components.weekday));
        return QLocale().standaloneDayName(QtDayOfGregorianWeekday(components.weekday),
                                           QLocale::NarrowFormat);
    });
}

QStringList mw_CalendarRegistry::monthSymbols() const
{
    QStringList names;
    // Qt counts months from 1 while the list counts from 0, so January is entry 0.
    for (int month = 1; month <= 12; ++month)
        names << QLocale().monthName(month, QLocale::LongFormat);
    return names;
}

int mw_CalendarRegistry::daysInMonthOfYear(const mw_DateComponents& components) const
{
    return CF_GUARDED(0, [&] {
        CF_FAIL_IF(!Defined(components.year) || !ValidGregorianMonth(components.month));
        // Only the year and month are copied. A day of 31 left in the components would otherwise
        // make April an impossible date.
        mw_DateComponents first{.year = components.year, .month = components.month};
        const QDateTime date = dateFromComponents(first);
        CF_FAIL_IF(!date.isValid());
        // The first Gregorian day of the month is looked up in the user's calendar, and the length
        // is that of the month it falls in there. With the default calendar, which is Gregorian,
        // February 2024 gives 29.
        const QCalendar::YearMonthDay parts = mCurrentCalendar.partsFromDate(date.date());
        return mCurrentCalendar.daysInMonth(parts.month, parts.year);
    });
}

int mw_CalendarRegistry::firstWeekdayInMonthOfYear(const mw_DateComponents& components) const
{
    return CF_GUARDED(0, [&] {
        CF_FAIL_IF(!Defined(components.year) || !ValidGregorianMonth(components.month));
        // The other fields are copied along, so a time set in the components must be a possible
        // one too.
        mw_DateComponents first = components;
        first.day = 1;
        const QDateTime date = dateFromComponents(first);
        CF_FAIL_IF(!date.isValid());
        return GregorianWeekdayOfQtDay(mCurrentCalendar.dayOfWeek(date.date()));
    });
}

mw_DateComponents mw_CalendarRegistry::currentDateComponent() const
{
    // The time fields are not asked for and stay undefined, so dateFromComponents turns this
    // result into today's midnight.
    return components(mw_DateComponents::kYearUnit | mw_DateComponents::kMonthUnit |
                          mw_DateComponents::kDayUnit | mw_DateComponents::kWeekdayUnit,
                      QDateTime::currentDateTime());
}

QDateTime mw_CalendarRegistry::dateFromComponents(const mw_DateComponents& components) const
{
    return CF_GUARDED(QDateTime(), [&] {
        CF_FAIL_IF(!Defined(components.year));
        // Year 2024 and month 2 alone make 1 February 2024 at 00:00. The weekday field is not
        // read, so it neither chooses the day nor is checked against it.
        const QDate day(components.year, Or(components.month, 1), Or(components.day, 1), mGregorianCalendar);
        CF_FAIL_IF(!day.isValid());
        const QTime time(Or(components.hour, 0), Or(components.minute, 0), Or(components.second, 0));
        CF_FAIL_IF(!time.isValid());
        const QDateTime date(day, time, QTimeZone::systemTimeZone());
        CF_FAIL_IF(!date.isValid());
        return date;
    });
}

mw_DateComponents mw_CalendarRegistry::components(unsigned units, const QDateTime& date) const
{
    mw_DateComponents result;
    // The move to the system time zone comes before the split because it can change the day: 23:30
    // UTC on 31 December is already 1 January one hour to the east.
    const QDateTime local = date.toTimeZone(QTimeZone::systemTimeZone());
    if (!local.isValid())
        return result;
    const QCalendar::YearMonthDay parts = mGregorianCalendar.partsFromDate(local.date());
    const QTime time = local.time();
    // A field whose unit was not asked for keeps kUndefined, which lets a caller tell it from a
    // real 0 such as midnight's hour.
    auto take = [units](mw_DateComponents::Unit unit, int& field, int value) {
        if (units & unit)
            field = value;
    };
    take(mw_DateComponents::kYearUnit, result.year, parts.year);
    take(mw_DateComponents::kMonthUnit, result.month, parts.month);
    take(mw_DateComponents::kDayUnit, result.day, parts.day);
    take(mw_DateComponents::kWeekdayUnit, result.weekday,
         GregorianWeekdayOfQtDay(mGregorianCalendar.dayOfWeek(local.date())));
    take(mw_DateComponents::kHourUnit, result.hour, time.hour());
    take(mw_DateComponents::kMinuteUnit, result.minute, time.minute());
    take(mw_DateComponents::kSecondUnit, result.second, time.second());
    return result;
}

// Unlike gregorianWeekday, the shift the other way, this checks its range. The 0 of a failure is
// also Sunday's number, so the result alone does not tell the two apart.
int mw_CalendarRegistry::weekdayFromGregorian(int gregorianWeekday)
{
    return CF_GUARDED(0, [&] {
        CF_FAIL_IF(!ValidGregorianWeekday(gregorianWeekday));
        return gregorianWeekday - 1;
    });
}

int mw_CalendarRegistry::monthFromGregorian(int gregorianMonth)
{
    return CF_GUARDED(0, [&] {
        CF_FAIL_IF(!ValidGregorianMonth(gregorianMonth));
        return gregorianMonth - 1;
    });
}

QString mw_CalendarRegistry::miniMonthTemplate() const
{
    return CF_GUARDED(QString(), [&] {
        // Null means not read yet. A failed open leaves it null, so the next call tries the file
        // again.
        if (mMiniMonthTemplate.isNull()) {
            QFile file(pf::Bundle::main().pathForResource(
                QString::fromLatin1(mw_CCalendarRegistry::MiniMonth::kTemplateResource), {}));
            CF_FAIL_IF(!file.open(QIODevice::ReadOnly));
            mMiniMonthTemplate = QString::fromUtf8(file.readAll());
        }
        return mMiniMonthTemplate;
    });
}

namespace mw_CCalendarRegistry {

namespace {

mw_CalendarRegistry& Registry()
{
    return *mw_CalendarRegistry::sharedInstance();
}

bool ValidMonth(int month)
{
    return month >= kJanuary && month <= kDecember;
}

mw_DateComponents MonthOfYear(unsigned year, int month)
{
    return {.year = int(year), .month = GregorianMonth(month)};
}

// Any weekday number counts modulo the week.
mw_DateComponents WeekdayComponents(int weekday)
{
    // The second remainder is for negative numbers, whose C++ remainder is negative: -1 gives -1,
    // then 6, which is Saturday, and 8 gives 1, Monday.
    return {.weekday = GregorianWeekday(((weekday % kWeekdays) + kWeekdays) % kWeekdays)};
}

} // namespace

int GregorianMonth(int month)
{
    return mw_CalendarRegistry::gregorianMonth(month);
}

int GregorianWeekday(int weekday)
{
    return mw_CalendarRegistry::gregorianWeekday(weekday);
}

int MonthFromGregorian(int gregorianMonth)
{
    return mw_CalendarRegistry::monthFromGregorian(gregorianMonth);
}

int WeekdayFromGregorian(int gregorianWeekday)
{
    return mw_CalendarRegistry::weekdayFromGregorian(gregorianWeekday);
}

int GetDaysOfMonth(unsigned year, int month)
{
    return CF_GUARDED(0, [&] {
        CF_FAIL_IF(!ValidMonth(month));
        return Registry().daysInMonthOfYear(MonthOfYear(year, month));
    });
}

int GetFirstWeekdayOfMonth(unsigned year, int month)
{
    return CF_GUARDED(0, [&] {
        CF_FAIL_IF(!ValidMonth(month));
        const int first = Registry().firstWeekdayInMonthOfYear(MonthOfYear(year, month));
        // A real weekday here is 1 to 7, so 0 can only be the registry's failure value.
        CF_FAIL_IF(first == 0);
        return WeekdayFromGregorian(first);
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
        // An invalid date is replaced by the current moment, so GetDateMonth and GetDateYear then
        // answer for today.
        const mw_DateComponents parts =
            Registry().components(mw_DateComponents::kAllUnits, date.isValid() ? date : GetCurrentDate());
        CF_FAIL_IF(parts.year == mw_DateComponents::kUndefined);
        return GregorianDate{parts.year, parts.month, parts.day, parts.hour, parts.minute, parts.second};
    });
}

int GetDateMonth(const QDateTime& date)
{
    return MonthFromGregorian(GetGregorianDate(date).month);
}

unsigned GetDateYear(const QDateTime& date)
{
    // A year before the common era is negative and would wrap to a huge unsigned number, so it
    // becomes 0.
    return unsigned(std::max(GetGregorianDate(date).year, 0));
}

QDateTime GetDateInMonth(const QDateTime& date, unsigned year, int month)
{
    return CF_GUARDED(QDateTime(), [&] {
        CF_FAIL_IF(!date.isValid() || !ValidMonth(month));
        mw_DateComponents parts = Registry().components(mw_DateComponents::kAllUnits, date);
        parts.year = int(year);
        parts.month = GregorianMonth(month);
        // The clamp has to come before the date is built, since dateFromComponents refuses a day
        // the month lacks: 31 moved to April becomes 30.
        parts.day = std::min(parts.day, GetDaysOfMonth(year, month));
        // The weekday belonged to the old date and need not match the new one.
        parts.weekday = mw_DateComponents::kUndefined;
        const QDateTime moved = Registry().dateFromComponents(parts);
        CF_FAIL_IF(!moved.isValid());
        return moved;
    });
}

QString GetDateText(const QDateTime& date, const QString& pattern)
{
    return CF_GUARDED(QString(), [&] {
        CF_FAIL_IF(!date.isValid() || pattern.isEmpty());
        // The calendar is passed explicitly so that the pattern's year, month and day are
        // Gregorian, whatever calendar is set in the registry.
        return QLocale().toString(date, pattern, QCalendar(QCalendar::System::Gregorian));
    });
}

int GetFirstDayOfWeek()
{
    // Qt's Sunday, 7, becomes 0; Monday (1) to Saturday (6) already have our numbers.
    return QLocale().firstDayOfWeek() % kWeekdays;
}

QString GetCalendarYearText(unsigned year)
{
    // QString::number adds no group separator, so 2024 does not come out as 2,024.
    return QString::number(year);
}

QString GetCalendarDayTextShort(int weekday)
{
    return Registry().weekdayShortSymbol(WeekdayComponents(weekday));
}

QString GetCalendarDayText(int weekday)
{
    return Registry().weekdayFullSymbol(WeekdayComponents(weekday));
}

QString GetCalendarMonthText(int month)
{
    // Months do not wrap round as weekdays do: month 12 becomes 13, which monthFullSymbol refuses
    // with a null string.
    return Registry().monthFullSymbol({.month = GregorianMonth(month)});
}

QString GetCalendarMonthTextShort(int month)
{
    return Registry().monthShortSymbol({.month = GregorianMonth(month)});
}

pf::AttributedString GetMiniMonthText(unsigned year, int month, const QVariantMap& styleSuite)
{
    return CF_GUARDED(pf::AttributedString(), [&] {
        CF_FAIL_IF(styleSuite.isEmpty() || !ValidMonth(month));
        // The suite is a map of maps, one style under each key. A missing key gives an empty style
        // and does not stop the table.
        const QVariantMap tableStyle =
            styleSuite.value(QString::fromLatin1(mw_CalendarStyle::kMinimonthStyleKey)).toMap();
        const QVariantMap headingStyle =
            styleSuite.value(QString::fromLatin1(mw_CalendarStyle::kMonthHeadingStyleKey)).toMap();
        const QVariantMap weekdayStyle =
            styleSuite.value(QString::fromLatin1(mw_CalendarStyle::kWeekdayHeadingStyleKey)).toMap();
        const QVariantMap dayStyle =
            styleSuite.value(QString::fromLatin1(mw_CalendarStyle::kDaynumberStyleKey)).toMap();

        pf::AttributedString result;
        // Cells side by side, nothing around or between them: the table is as wide as its columns, which
        // fill the cell (a collapsed table's border or spacing would be added outside its width).
        QTextTableFormat format;
        format.setBorderCollapse(false);
        format.setCellSpacing(0);
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        // Eight rows: the month's name, the weekday initials and 42 / 7 = 6 weeks.
        QTextTable* table = result.appendTable(2 + kDayCells / kWeekdays, kWeekdays, format);
        table->mergeCells(0, 0, 1, kWeekdays);

        // The cell and its text are both given to ApplyStyle before the text is put in the table.
        auto setCell = [&](int row, int column, const QString& text, const QVariantMap& style) {
            pf::AttributedString cellText(text);
            QTextTableCell cell = table->cellAt(row, column);
            mw_CalendarStyle::ApplyStyle(style, &cell, cellText);
            pf::AttributedString::setCellText(*table, row, column, cellText);
        };
        setCell(0, 0, GetCalendarMonthText(month), headingStyle);
        for (int weekday = 0; weekday < kWeekdays; ++weekday)
            setCell(1, weekday, GetCalendarDayTextShort(weekday), weekdayStyle);
        const int first = GetFirstWeekdayOfMonth(year, month);
        const int days = GetDaysOfMonth(year, month);
        for (int i = 0; i < kDayCells; ++i) {
            // The 0-based weekday of the first is the number of blank cells before it. February
            // 2024 begins on a Thursday, so first is 4: cell 4 is day 1, cell 32 is day 29 and
            // cell 33 would be day 30, past the end, so it is blank. If the length came back as 0,
            // all the day cells are blank.
            const int day = i + 1 - first;
            // Cell 32 goes to row 2 + 32 / 7 = 6, column 32 % 7 = 4. Blank cells are set as well,
            // so they get the day style too.
            setCell(2 + i / kWeekdays, i % kWeekdays,
                    day >= 1 && day <= days ? QString::number(day) : QString(), dayStyle);
        }
        mw_CalendarStyle::ApplyTableStyle(tableStyle, *table);
        return result;
    });
}

pf::AttributedString GetMiniMonthTextUsingTemplateHTML(unsigned year, int month)
{
    return CF_GUARDED(pf::AttributedString(), [&] {
        // This is a copy; the replacements below leave the kept template as it was for the next
        // month.
        QString text = Registry().miniMonthTemplate();
        CF_FAIL_IF(text.isEmpty() || !ValidMonth(month));
        // Only the first match is replaced, and a placeholder the template lacks is passed over.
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
        // The ascending order matters because DN1 is also the beginning of DN10 to DN19. The
        // search for DN1 finds the right cell only if the template has it before those, and by the
        // time DN10 is looked for, DN1 is already gone.
        for (int i = 0; i < kDayCells; ++i) {
            const int day = i + 1 - first;
            replaceFirst(QString::fromLatin1(MiniMonth::kDayNumberFormat).arg(i),
                         day >= 1 && day <= days ? QString::number(day) : QString());
        }
        QTextDocument document;
        // The HTML is parsed only after the replacements, so they work on plain text and a
        // placeholder cannot be split between formatted pieces.
        document.setHtml(text);
        return pf::AttributedString::fromDocument(document);
    });
}

} // namespace mw_CCalendarRegistry
