/*
 * Checks how calendar styles, held as nested QVariantMaps, are applied to a table cell and its
 * text, and that the built-in default styles can be used. Small helpers build complete or
 * deliberately incomplete styles, and Target supplies a fresh one-cell table for them. ApplyStyle
 * puts borders on the cell and font, colour and alignment on the separate text, so the tests read
 * the results back from both places. ErrorLogCapture counts the reports, which separates a style
 * that was applied from one that was refused.
 */
#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include "foundation/ErrorLogCapture.h"
#include "model/mw_CalendarStyle.h"

namespace style = mw_CalendarStyle;

namespace {

QString Key(const char* key)
{
    return QString::fromLatin1(key);
}

// Components run from 0 to 1, so 1.0 is expected back as 255. Only red varies; that is enough to
// tell colours apart here.
QVariantMap Color(double red)
{
    return {{QStringLiteral("red"), red}, {QStringLiteral("green"), 0.0}, {QStringLiteral("blue"), 0.0}};
}

// Without a colour the border is incomplete, which the fault test uses to have one border refused.
QVariantMap Border(bool visible, double width, bool withColor = true)
{
    QVariantMap border{{Key(style::kBorderVisibleKey), visible}, {Key(style::kBorderWidthKey), width}};
    if (withColor)
        border.insert(Key(style::kBorderColorKey), Color(0.5));
    return border;
}

QVariantMap TextStyle()
{
    // Alignment 1 is the value the first test expects back as Qt::AlignRight.
    return {{Key(style::kFontNameKey), QStringLiteral("DejaVu Serif")},
            {Key(style::kFontSizeKey), 13.0},
            {Key(style::kParagraphStyleAlignmentKey), 1},
            {Key(style::kTextForegroundColorKey), Color(1.0)}};
}

// A one-cell table to style, and the text that goes into the cell.
struct Target
{
    Target() : table(text.appendTable(1, 1)) {}
    // Fetches the format from the table again on each call, because Qt hands formats out by value
    // and an earlier copy would not show later changes.
    QTextTableCellFormat cellFormat() const { return table->cellAt(0, 0).format().toTableCellFormat(); }
    // Must stay declared before table: members are initialised in order of declaration, and the
    // constructor calls appendTable on this one.
    pf::AttributedString text;
    // Belongs to the document inside text and must not be deleted here.
    QTextTable* table;
    // Never placed in the table by these tests; ApplyStyle changes it directly.
    pf::AttributedString cellText{QStringLiteral("12")};
};

QTextCharFormat FirstCharFormat(const pf::AttributedString& text)
{
    // QTextCursor takes only a non-const document. Nothing is changed through it.
    QTextCursor cursor(const_cast<QTextDocument*>(text.document()));
    // charFormat() describes the character before the cursor, so the cursor steps over the first
    // one.
    cursor.movePosition(QTextCursor::NextCharacter);
    return cursor.charFormat();
}

} // namespace

TEST(CalendarStyle, TextValuesAndLaterEdgesOverrideAllEdges)
{
    ErrorLogCapture log;
    Target target;
    // QVariantMap sorts by key and forgets the order of insertion. That a single edge wins over
    // the border for all edges must therefore come from ApplyStyle, not from the order of these
    // lines.
    QVariantMap s = TextStyle();
    s.insert(Key(style::kBorderStyleKey), Border(true, 2));
    s.insert(Key(style::kTopBorderStyleKey), Border(false, 5));
    QTextTableCell cell = target.table->cellAt(0, 0);
    style::ApplyStyle(s, &cell, target.cellText);

    const QTextCharFormat format = FirstCharFormat(target.cellText);
    EXPECT_EQ(format.fontPointSize(), 13.0);
    EXPECT_EQ(format.fontFamilies().toStringList().value(0), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(format.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(target.cellText.document()->begin().blockFormat().alignment(), Qt::AlignRight);
    const QTextTableCellFormat cellFormat = target.cellFormat();
    // An invisible border counts as width 0: the top edge takes neither its own 5 nor the 2 set
    // for all edges.
    EXPECT_EQ(cellFormat.topBorder(), 0.0);
    EXPECT_EQ(cellFormat.leftBorder(), 2.0);
    EXPECT_EQ(cellFormat.rightBorder(), 2.0);
    EXPECT_EQ(cellFormat.bottomBorder(), 2.0);
    EXPECT_EQ(log.count(), 0u);
}

TEST(CalendarStyle, FaultsAreReportedAndLeaveTheRestAlone)
{
    ErrorLogCapture log;
    {
        Target target;
        QVariantMap s = TextStyle();
        // A missing text colour stops the whole style: one report, no font size on the text, and
        // no border even though the border entry is complete.
        s.remove(Key(style::kTextForegroundColorKey));
        s.insert(Key(style::kBorderStyleKey), Border(true, 2));
        QTextTableCell cell = target.table->cellAt(0, 0);
        style::ApplyStyle(s, &cell, target.cellText);
        EXPECT_EQ(log.take(), 1u);
        EXPECT_FALSE(FirstCharFormat(target.cellText).hasProperty(QTextFormat::FontPointSize));
        EXPECT_EQ(target.cellFormat().leftBorder(), 0.0);
    }
    {
        Target target;
        QVariantMap s = TextStyle();
        // A border without a colour costs only that border. The text values still apply, and the
        // complete bottom border still gets its width of 3.
        s.insert(Key(style::kBorderStyleKey), Border(true, 2, false));
        s.insert(Key(style::kBottomBorderStyleKey), Border(true, 3));
        QTextTableCell cell = target.table->cellAt(0, 0);
        style::ApplyStyle(s, &cell, target.cellText);
        EXPECT_EQ(log.take(), 1u);
        EXPECT_EQ(FirstCharFormat(target.cellText).fontPointSize(), 13.0);
        EXPECT_EQ(target.cellFormat().leftBorder(), 0.0);
        EXPECT_EQ(target.cellFormat().bottomBorder(), 3.0);
    }
    // An empty style is copied as an empty map, with one report.
    EXPECT_TRUE(style::MutableCopyOfStyle({}).isEmpty());
    EXPECT_EQ(log.take(), 1u);
}

// A style applies to a cell's text and borders without a report; a mini-month suite's table style applies
// to a table.
void ExpectUsable(const QVariantMap& entry, const QString& type, const QString& where)
{
    SCOPED_TRACE(where.toStdString());
    ErrorLogCapture log;
    const auto apply = [](const QVariantMap& s) {
        Target target;
        QTextTableCell cell = target.table->cellAt(0, 0);
        style::ApplyStyle(s, &cell, target.cellText);
        // Shows that the style took effect, since a refused style leaves the size unset.
        EXPECT_TRUE(FirstCharFormat(target.cellText).hasProperty(QTextFormat::FontPointSize));
    };
    // A mini-month entry is a suite of four styles, one for the table and three for cells; the
    // other types are a single style. A key missing from the suite turns into an empty map here.
    if (type == QStringLiteral("miniMonth")) {
        Target target;
        style::ApplyTableStyle(entry.value(Key(style::kMinimonthStyleKey)).toMap(), *target.table);
        for (const char* key :
             {style::kMonthHeadingStyleKey, style::kWeekdayHeadingStyleKey, style::kDaynumberStyleKey})
            apply(entry.value(Key(key)).toMap());
    } else {
        apply(entry);
    }
    // The capture is local to this call, so the count covers just the styles of this entry.
    EXPECT_EQ(log.count(), 0u);
}

// The element-type defaults and, for each layout, at least three distinct named suites "<layout>.<name>"
// covering the element types the layout's pages hold; every style in them is usable as it stands.
TEST(CalendarStyle, DefaultsCoverEveryElementTypeAndLayout)
{
    const QStringList headings{QStringLiteral("monthHeading"), QStringLiteral("yearHeading"),
                               QStringLiteral("weekdayHeading"), QStringLiteral("dayNumber")};
    const QStringList types = headings + QStringList{QStringLiteral("miniMonth")};
    const std::pair<QString, QStringList> layouts[] = {
        {QStringLiteral("yearly"), {QStringLiteral("yearHeading"), QStringLiteral("miniMonth")}},
        {QStringLiteral("monthly"), headings},
        {QStringLiteral("weekly"), headings},
    };
    const QVariantMap defaults = style::DefaultStyleSuite();
    for (const QString& type : types) {
        ASSERT_TRUE(defaults.contains(type)) << type.toStdString();
        ExpectUsable(style::DefaultStyleSuiteForElementType(type), type, type);
    }
    for (const auto& [layout, used] : layouts) {
        QList<QVariantMap> suites;
        // Type defaults and the suites of other layouts share this map, so the prefix with its dot
        // selects the names to check, for example those beginning with "yearly.".
        for (auto it = defaults.begin(); it != defaults.end(); ++it) {
            if (!it.key().startsWith(layout + u'.'))
                continue;
            const QVariantMap suite = style::DefaultStyleForStyleName(it.key());
            for (const QString& type : used) {
                ASSERT_TRUE(suite.contains(type)) << it.key().toStdString() << " " << type.toStdString();
                ExpectUsable(suite.value(type).toMap(), type, it.key() + u' ' + type);
            }
            // Maps compare by content, so a suite repeated under a second name within the layout
            // fails.
            EXPECT_FALSE(suites.contains(suite)) << it.key().toStdString() << " repeats another suite";
            suites.append(suite);
        }
        // Also catches a layout with no matching names, for which the loop above would check
        // nothing.
        EXPECT_GE(suites.size(), 3) << layout.toStdString();
    }
    ErrorLogCapture log;
    EXPECT_TRUE(style::DefaultStyleForStyleName(QStringLiteral("noSuchElement")).isEmpty());
    EXPECT_EQ(log.take(), 1u);
}
