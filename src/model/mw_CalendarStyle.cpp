#include "model/mw_CalendarStyle.h"

#include <QFont>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include "foundation/cf_Failure.h"
#include "foundation/ns_ColorExt.h"
#include "platform/Bundle.h"
#include "platform/PropertyList.h"

namespace mw_CalendarStyle {

namespace {

QString Key(const char* key)
{
    return QString::fromLatin1(key);
}

// The text formats of a style; false when one of the four text values is missing or unusable.
bool TextFormats(const QVariantMap& style, QTextCharFormat& charFormat, QTextBlockFormat& blockFormat)
{
    for (const char* key : {kFontNameKey, kFontSizeKey, kParagraphStyleAlignmentKey, kTextForegroundColorKey})
        if (!style.contains(Key(key)))
            return false;
    const QColor color = ns_ColorExt::readColor(style.value(Key(kTextForegroundColorKey)), true);
    bool sizeOk = false;
    const double size = style.value(Key(kFontSizeKey)).toDouble(&sizeOk);
    if (!color.isValid() || !sizeOk || size <= 0)
        return false;
    QFont font(style.value(Key(kFontNameKey)).toString());
    font.setPointSizeF(size);
    charFormat.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
    charFormat.setFontFamilies({font.family()});
    charFormat.setFontPointSize(size);
    charFormat.setForeground(color);
    blockFormat.setAlignment(AlignmentOfCode(style.value(Key(kParagraphStyleAlignmentKey)).toInt()));
    return true;
}

struct Border
{
    double width = 0;
    QColor color;
};

// A border entry; nullopt (reported) when it lacks a value or its colour cannot be made.
std::optional<Border> ReadBorder(const QVariant& entry)
{
    return CF_GUARDED(std::optional<Border>(), [&] {
        const QVariantMap map = entry.toMap();
        CF_FAIL_IF(!map.contains(Key(kBorderVisibleKey)) || !map.contains(Key(kBorderWidthKey)) ||
                   !map.contains(Key(kBorderColorKey)));
        const QColor color = ns_ColorExt::readColor(map.value(Key(kBorderColorKey)), true);
        CF_FAIL_IF(!color.isValid());
        const double width =
            map.value(Key(kBorderVisibleKey)).toBool() ? map.value(Key(kBorderWidthKey)).toDouble() : 0;
        return std::optional<Border>(Border{std::abs(width), color});
    });
}

void SetEdge(QTextTableCellFormat& format, const char* key, const Border& border)
{
    const QBrush brush(border.color);
    const auto top = [&] {
        format.setTopBorder(border.width);
        format.setTopBorderBrush(brush);
    };
    const auto left = [&] {
        format.setLeftBorder(border.width);
        format.setLeftBorderBrush(brush);
    };
    const auto right = [&] {
        format.setRightBorder(border.width);
        format.setRightBorderBrush(brush);
    };
    const auto bottom = [&] {
        format.setBottomBorder(border.width);
        format.setBottomBorderBrush(brush);
    };
    if (key == kBorderStyleKey) {
        top();
        left();
        right();
        bottom();
    } else if (key == kTopBorderStyleKey) {
        top();
    } else if (key == kLeftBorderStyleKey) {
        left();
    } else if (key == kRightBorderStyleKey) {
        right();
    } else {
        bottom();
    }
}

constexpr const char* kBorderKeys[] = {kBorderStyleKey, kTopBorderStyleKey, kLeftBorderStyleKey,
                                       kRightBorderStyleKey, kBottomBorderStyleKey};

// Lines the table's border around every cell, inside the cells: each cell draws its top and left
// edges, the last column and row their right and bottom ones too, so neighbours share one line and
// the outer ones lie within the table's width. Earlier cell borders are replaced.
void RuleCells(QTextTable& table, const Border& border)
{
    const QBrush brush(border.color);
    for (int row = 0; row < table.rows(); ++row) {
        for (int column = 0; column < table.columns(); ++column) {
            QTextTableCell cell = table.cellAt(row, column);
            if (cell.row() != row || cell.column() != column)
                continue;
            QTextTableCellFormat format = cell.format().toTableCellFormat();
            format.setTopBorder(border.width);
            format.setTopBorderBrush(brush);
            format.setTopBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            format.setLeftBorder(border.width);
            format.setLeftBorderBrush(brush);
            format.setLeftBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            const bool lastColumn = column + cell.columnSpan() >= table.columns();
            const bool lastRow = row + cell.rowSpan() >= table.rows();
            format.setRightBorder(lastColumn ? border.width : 0);
            format.setRightBorderBrush(brush);
            format.setRightBorderStyle(lastColumn ? QTextFrameFormat::BorderStyle_Solid
                                                  : QTextFrameFormat::BorderStyle_None);
            format.setBottomBorder(lastRow ? border.width : 0);
            format.setBottomBorderBrush(brush);
            format.setBottomBorderStyle(lastRow ? QTextFrameFormat::BorderStyle_Solid
                                                : QTextFrameFormat::BorderStyle_None);
            cell.setFormat(format);
        }
    }
}

} // namespace

Qt::Alignment AlignmentOfCode(int code)
{
    switch (code) {
    case 1:
        return Qt::AlignRight;
    case 2:
        return Qt::AlignHCenter;
    case 3:
        return Qt::AlignJustify;
    case 4:
        return Qt::AlignLeading;
    default:
        return Qt::AlignLeft;
    }
}

void ApplyStyle(const QVariantMap& style, QTextTableCell* cell, pf::AttributedString& text)
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(style.isEmpty());
        QTextCharFormat charFormat;
        QTextBlockFormat blockFormat;
        CF_FAIL_IF(!TextFormats(style, charFormat, blockFormat));
        QTextCursor cursor(&text.edit());
        cursor.select(QTextCursor::Document);
        cursor.mergeBlockFormat(blockFormat);
        cursor.mergeCharFormat(charFormat);
        // An empty text keeps the format for what is typed into it.
        cursor.mergeBlockCharFormat(charFormat);
        if (!cell || !cell->isValid())
            return;
        QTextTableCellFormat cellFormat = cell->format().toTableCellFormat();
        for (const char* key : kBorderKeys) {
            if (!style.contains(Key(key)))
                continue;
            if (const std::optional<Border> border = ReadBorder(style.value(Key(key))))
                SetEdge(cellFormat, key, *border);
        }
        cell->setFormat(cellFormat);
    });
}

void ApplyTableStyle(const QVariantMap& style, QTextTable& table)
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(style.isEmpty());
        QTextCharFormat charFormat;
        QTextBlockFormat blockFormat;
        CF_FAIL_IF(!TextFormats(style, charFormat, blockFormat));
        QTextTableFormat format = table.format();
        format.setBorder(0);
        table.setFormat(format);
        for (const char* key :
             {kTopBorderStyleKey, kLeftBorderStyleKey, kRightBorderStyleKey, kBottomBorderStyleKey})
            if (style.contains(Key(key)))
                CReportError::ReportError(__FILE__, __LINE__);
        if (!style.contains(Key(kBorderStyleKey)))
            return;
        const std::optional<Border> border = ReadBorder(style.value(Key(kBorderStyleKey)));
        if (border && border->width > 0)
            RuleCells(table, *border);
    });
}

QVariantMap MutableCopyOfStyle(const QVariantMap& style)
{
    // QVariantMap copies are values already; the nested border entries are maps held by value too.
    return CF_GUARDED(QVariantMap(), [&] {
        CF_FAIL_IF(style.isEmpty());
        return style;
    });
}

QVariantMap DefaultStyleSuite()
{
    return CF_GUARDED(QVariantMap(), [&] {
        const QString path =
            pf::Bundle::main().pathForResource(Key(kDefaultCalendarStylesPlist), QStringLiteral("plist"));
        CF_FAIL_IF(path.isEmpty());
        const std::optional<QVariant> suite = pf::PropertyList::readFile(path);
        CF_FAIL_IF(!suite || suite->typeId() != QMetaType::QVariantMap);
        return suite->toMap();
    });
}

QVariantMap DefaultStyleForStyleName(const QString& key)
{
    return CF_GUARDED(QVariantMap(), [&] {
        const QVariantMap suite = DefaultStyleSuite();
        CF_FAIL_IF(!suite.contains(key));
        return suite.value(key).toMap();
    });
}

QVariantMap DefaultStyleSuiteForElementType(const QString& elementType)
{
    return DefaultStyleForStyleName(elementType);
}

} // namespace mw_CalendarStyle
