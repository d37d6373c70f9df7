#pragma once

#include <QDateTime>
#include <QVariantMap>
#include <vector>

#include "model/dm_MWModelSign.h"

class SSite;

// Calendars. A calendar page is an ordinary panel whose body-text sites tagged as calendar elements
// (month and year headings, weekday headings, day numbers, mini months) are rewritten for the
// calendar's date. The calendar's type, date and text styles are extensible properties saved with the
// document.
class dm_MWModelCalendar : public dm_MWModelSign
{
public:
    enum CalendarType : int
    {
        kCalendarInvalid = 0,
        kCalendarYearly = 1,
        kCalendarMonthly = 2,
        kCalendarWeekly = 3
    };

    static constexpr char kCalendarTypeKey[] = "calendarType";
    static constexpr char kCalendarDateKey[] = "calendarDate";
    static constexpr char kCalendarStyleSuiteKey[] = "calendarStyleSuite";
    static constexpr char kCalendarInvalidValue[] = "invalid";
    static constexpr char kCalendarYearlyValue[] = "yearly";
    static constexpr char kCalendarMonthlyValue[] = "monthly";
    static constexpr char kCalendarWeeklyValue[] = "weekly";

    static constexpr char kElementTypeKey[] = "calendarElementType";
    static constexpr char kElementIndexKey[] = "calendarElementIndex";
    static constexpr char kElementStyleSuiteKey[] = "calendarElementStyleSuite";
    static constexpr char kElementMonthHeadingCell[] = "monthHeading";
    static constexpr char kElementYearHeadingCell[] = "yearHeading";
    static constexpr char kElementWeekdayHeadingCell[] = "weekdayHeading";
    static constexpr char kElementDayNumberCell[] = "dayNumber";
    static constexpr char kElementMiniMonthCell[] = "miniMonth";

    dm_MWModelCalendar(const ModelSpec& spec, long creationValue, const QString& creationText);

    void Parse(xml_Document* document, const QString& resourcePath, uint8_t flag) override;
    void Parse(ds_InStream& stream, const QString& resourcePath, uint8_t flag) override;
    void Format(xml_Document* document, const char* documentName, uint8_t flag) const override;

    // Any type but the three valid ones is reported and changes nothing.
    void SetCalendarType(CalendarType type);
    // The stored type, compared without regard to case; a missing or unknown type is reported and is 0.
    [[nodiscard]] CalendarType GetCalendarType() const;

    // An invalid date is reported and changes nothing.
    void SetDate(const QDateTime& date);
    // Invalid (reported) when none is stored.
    [[nodiscard]] QDateTime GetDate() const;

    // An empty suite removes the stored one.
    void SetStyleSuite(const QVariantMap& suite);
    // The stored suite, else the bundle's default suite (not stored); empty (reported) when neither.
    [[nodiscard]] QVariantMap GetStyleSuite() const;
    [[nodiscard]] QVariantMap GetStyleSuiteForElementType(const QString& type) const;
    // An empty style removes the type's entry from the stored suite (an empty suite is still stored).
    void SetStyleSuiteForElementType(const QVariantMap& style, const QString& type);
    // The element's own style, else its type's.
    [[nodiscard]] QVariantMap GetStyleSuiteForElement(const HORef<const SSite>& site) const;
    void SetStyleSuiteForElement(const QVariantMap& style, const HORef<SSite>& site);

    // The calendar elements of the current panel, in list order, of the type (all when type is null).
    void GetElements(std::vector<HORef<SSite>>& elements, const QString& type = QString());
    void GetElements(std::vector<HORef<const SSite>>& elements, const QString& type = QString()) const;

    void UpdateMonthHeadingCells();
    void UpdateYearHeadingCells();
    void UpdateWeekdayHeadingCells();
    void UpdateDayNumberCells();
    void UpdateMiniMonthCells();
    // Stores the date and rewrites every element cell; recalc also refits the sites' bounds.
    void ChangeCalendarDate(const QDateTime& date, bool recalc);

    // The search text of the current panel's sites that are not calendar elements.
    [[nodiscard]] QString ExtractSearchText() const override;

    [[nodiscard]] static bool IsCalendarElement(const SSite& site);
};
