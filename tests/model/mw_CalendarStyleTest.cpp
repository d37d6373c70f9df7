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

QVariantMap Color(double red)
{
    return {{QStringLiteral("red"), red}, {QStringLiteral("green"), 0.0}, {QStringLiteral("blue"), 0.0}};
}

QVariantMap Border(bool visible, double width, bool withColor = true)
{
    QVariantMap border{{Key(style::kBorderVisibleKey), visible}, {Key(style::kBorderWidthKey), width}};
    if (withColor)
        border.insert(Key(style::kBorderColorKey), Color(0.5));
    return border;
}

QVariantMap TextStyle()
{
    return {{Key(style::kFontNameKey), QStringLiteral("DejaVu Serif")},
            {Key(style::kFontSizeKey), 13.0},
            {Key(style::kParagraphStyleAlignmentKey), 1},
            {Key(style::kTextForegroundColorKey), Color(1.0)}};
}

// A one-cell table to style, and the text that goes into the cell.
struct Target
{
    Target() : table(text.appendTable(1, 1)) {}
    QTextTableCellFormat cellFormat() const { return table->cellAt(0, 0).format().toTableCellFormat(); }
    pf::AttributedString text;
    QTextTable* table;
    pf::AttributedString piece{QStringLiteral("12")};
};

QTextCharFormat FirstCharFormat(const pf::AttributedString& text)
{
    QTextCursor cursor(const_cast<QTextDocument*>(text.document()));
    cursor.movePosition(QTextCursor::NextCharacter);
    return cursor.charFormat();
}

} // namespace

TEST(CalendarStyle, TextValuesAndLaterEdgesOverrideAllEdges)
{
    ErrorLogCapture log;
    Target target;
    QVariantMap s = TextStyle();
    s.insert(Key(style::kBorderStyleKey), Border(true, 2));
    s.insert(Key(style::kTopBorderStyleKey), Border(false, 5));
    QTextTableCell cell = target.table->cellAt(0, 0);
    style::ApplyStyle(s, &cell, target.piece);

    const QTextCharFormat format = FirstCharFormat(target.piece);
    EXPECT_EQ(format.fontPointSize(), 13.0);
    EXPECT_EQ(format.fontFamilies().toStringList().value(0), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(format.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(target.piece.document()->begin().blockFormat().alignment(), Qt::AlignRight);
    const QTextTableCellFormat cellFormat = target.cellFormat();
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
        s.remove(Key(style::kTextForegroundColorKey));
        s.insert(Key(style::kBorderStyleKey), Border(true, 2));
        QTextTableCell cell = target.table->cellAt(0, 0);
        style::ApplyStyle(s, &cell, target.piece);
        EXPECT_EQ(log.take(), 1u);
        EXPECT_FALSE(FirstCharFormat(target.piece).hasProperty(QTextFormat::FontPointSize));
        EXPECT_EQ(target.cellFormat().leftBorder(), 0.0);
    }
    {
        Target target;
        QVariantMap s = TextStyle();
        s.insert(Key(style::kBorderStyleKey), Border(true, 2, false));
        s.insert(Key(style::kBottomBorderStyleKey), Border(true, 3));
        QTextTableCell cell = target.table->cellAt(0, 0);
        style::ApplyStyle(s, &cell, target.piece);
        EXPECT_EQ(log.take(), 1u);
        EXPECT_EQ(FirstCharFormat(target.piece).fontPointSize(), 13.0);
        EXPECT_EQ(target.cellFormat().leftBorder(), 0.0);
        EXPECT_EQ(target.cellFormat().bottomBorder(), 3.0);
    }
    EXPECT_TRUE(style::MutableCopyOfStyle({}).isEmpty());
    EXPECT_EQ(log.take(), 1u);
}

// Every element type has a default style with the four text values; the mini month has a suite.
TEST(CalendarStyle, DefaultsCoverEveryElementType)
{
    ErrorLogCapture log;
    for (const char* type : {"monthHeading", "yearHeading", "weekdayHeading", "dayNumber"}) {
        const QVariantMap s = style::DefaultStyleSuiteForElementType(QString::fromLatin1(type));
        for (const char* key : {style::kFontNameKey, style::kFontSizeKey, style::kParagraphStyleAlignmentKey,
                                style::kTextForegroundColorKey})
            EXPECT_TRUE(s.contains(Key(key))) << type << " " << key;
    }
    const QVariantMap suite = style::DefaultStyleSuiteForElementType(QStringLiteral("miniMonth"));
    for (const char* key : {style::kMinimonthStyleKey, style::kMonthHeadingStyleKey,
                            style::kWeekdayHeadingStyleKey, style::kDaynumberStyleKey})
        EXPECT_TRUE(suite.value(Key(key)).toMap().contains(Key(style::kFontNameKey))) << key;
    EXPECT_EQ(log.count(), 0u);
    EXPECT_TRUE(style::DefaultStyleForStyleName(QStringLiteral("noSuchElement")).isEmpty());
    EXPECT_EQ(log.take(), 1u);
}
