#pragma once

#include <QVariantMap>

#include "platform/AttributedString.h"

class QTextTable;
class QTextTableCell;

// Calendar text styles: plain dictionaries (stored in calendar documents and in the bundle's default
// styles) applied to texts and to the table or cell that holds them. Main thread only.
namespace mw_CalendarStyle {

inline constexpr char kFontNameKey[] = "kFontNameKey";
inline constexpr char kFontSizeKey[] = "kFontSizeKey";
// 0 left, 1 right, 2 centre, 3 justified, 4 natural.
inline constexpr char kParagraphStyleAlignmentKey[] = "kParagraphStyleAlignmentKey";
inline constexpr char kTextForegroundColorKey[] = "kTextForegroundColorKey";
inline constexpr char kBorderStyleKey[] = "kBorderStyleKey";
inline constexpr char kTopBorderStyleKey[] = "kTopBorderStyleKey";
inline constexpr char kLeftBorderStyleKey[] = "kLeftBorderStyleKey";
inline constexpr char kRightBorderStyleKey[] = "kRightBorderStyleKey";
inline constexpr char kBottomBorderStyleKey[] = "kBottomBorderStyleKey";
inline constexpr char kBorderVisibleKey[] = "kBorderVisibleKey";
inline constexpr char kBorderWidthKey[] = "kBorderWidthKey";
inline constexpr char kBorderColorKey[] = "kBorderColorKey";

inline constexpr char kMinimonthStyleKey[] = "kMinimonthStyleKey";
inline constexpr char kMonthHeadingStyleKey[] = "kMonthHeadingStyleKey";
inline constexpr char kWeekdayHeadingStyleKey[] = "kWeekdayHeadingStyleKey";
inline constexpr char kDaynumberStyleKey[] = "kDaynumberStyleKey";

inline constexpr char kDefaultCalendarStylesPlist[] = "DefaultCalendarStyles";

// The paragraph alignment of an alignment code (see kParagraphStyleAlignmentKey); left when unknown.
Qt::Alignment AlignmentOfCode(int code);

// Gives the whole text the style's font, alignment and colour, then the cell (when given) the style's
// borders. A style lacking one of its four text values is reported and changes nothing; a bad border
// entry is reported and skipped.
void ApplyStyle(const QVariantMap& style, QTextTableCell* cell, pf::AttributedString& text);
// The same check of the text values, then the style's border as lines around every cell of the
// table, inside its width (applied after the cells' own styles, whose borders it replaces); the
// table has one border, so the all-edges entry sets it and a per-edge entry is reported and skipped.
void ApplyTableStyle(const QVariantMap& style, QTextTable& table);

// A copy for editing; an empty style is reported and gives an empty map.
QVariantMap MutableCopyOfStyle(const QVariantMap& style);

// The bundle's default styles, read afresh on every call; empty (reported) when missing or unreadable.
// Besides one entry per element type they hold named suites "<layout>.<name>" (layouts "yearly",
// "monthly", "weekly"), each a style suite by element type like a calendar's own; DefaultStyleForStyleName
// answers those too.
QVariantMap DefaultStyleSuite();
QVariantMap DefaultStyleForStyleName(const QString& key);
QVariantMap DefaultStyleSuiteForElementType(const QString& elementType);

} // namespace mw_CalendarStyle
