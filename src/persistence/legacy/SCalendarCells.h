#pragma once

#include <QString>

class SSite;
class dm_MWModelCalendar;

// What the legacy calendar reader stores in a calendar project and its element sites: the calendar's
// type, the element tags (extensible properties saved with the document) and the cells' texts.
namespace SCalendarCells {

inline constexpr char kCalendarTypeKey[] = "calendarType";
inline constexpr char kCalendarYearlyValue[] = "yearly";
inline constexpr char kCalendarMonthlyValue[] = "monthly";
inline constexpr char kElementTypeKey[] = "calendarElementType";
inline constexpr char kElementIndexKey[] = "calendarElementIndex";
inline constexpr char kElementYearHeadingFormatKey[] = "yearHeadingFormat";
inline constexpr char kElementMonthHeadingCell[] = "monthHeading";
inline constexpr char kElementYearHeadingCell[] = "yearHeading";
inline constexpr char kElementWeekdayHeadingCell[] = "weekdayHeading";
inline constexpr char kElementDayNumberCell[] = "dayNumber";
inline constexpr char kElementMiniMonthCell[] = "miniMonth";

// The calendar type (1 yearly, 2 monthly), saved with the project.
void SetCalendarType(dm_MWModelCalendar& model, int type);
// Tags the site as the element of the type at the index.
void Tag(SSite& site, const char* type, int index);
// Gives a body-text site the text.
void SetText(SSite& site, const QString& text);
// Fills the element cells of the project's page for the project's own date.
void ApplyDate(dm_MWModelCalendar& model);

} // namespace SCalendarCells
