/*
 * Checks that a text written to its archive form comes back equal, and that foreign or damaged
 * data is refused. The attribute and table tests send a text through roundTrip and compare single
 * properties, then the whole. Reading into a document already in use is checked by archiving that
 * document again. The refusal test takes a valid archive apart as CBOR, changes an entry and
 * expects a null text with a reason. The last test covers AttributedString itself: null against
 * empty, independent copies and appending a text to itself.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include "platform/AttributedString.h"
#include "platform/TextArchive.h"
#include "platform/TextAttributes.h"
#include "StyledSample.h"
#include "support/FuzzSeeds.h"

namespace {

using pf::AttributedString;
using pf::TextArchive;
using pf::TextAttributes;

// Writes a text that is not null and reads it back. A refusal is reported with the reader's
// reason, but the null result is still returned, so the caller's later checks run on it.
AttributedString roundTrip(const AttributedString& text)
{
    QString error;
    const QByteArray archive = TextArchive::write(text);
    // The rich-text fuzzer reads an archive after a first byte of 1.
    keepAsFuzzSeed(QStringLiteral("rich_text"), '\x01' + archive);
    AttributedString read = TextArchive::read(archive, &error);
    EXPECT_FALSE(read.isNull()) << error.toStdString();
    return read;
}

// Every attribute the program sets survives the archive: one case per attribute, set on the middle
// run of a three-run text or on its second paragraph.
TEST(TextArchive, KeepsEveryAttribute)
{
    // A case fills one of the two setters, and that decides which part of the text the loop looks
    // at.
    struct Case
    {
        const char* name;
        std::function<void(QTextCharFormat&)> character;
        std::function<void(QTextBlockFormat&)> block;
        // The id under which the format stores the attribute. With it the test can ask whether the
        // attribute is present at all, which a getter hides behind a default: fontItalic() is
        // false both when unset and when set to false.
        int property;
    };
    // The colour case uses 16-bit channels and a partial alpha. An 8-bit channel widens to a
    // multiple of 257, and neither 1234 nor 40000 is one, so an archive that kept 8 bits a channel
    // would change the colour and fail.
    const Case cases[] = {
        {"family",
         [](QTextCharFormat& f) { f.setFontFamilies({QStringLiteral("Times New Roman")}); },
         {},
         QTextFormat::FontFamilies},
        {"size", [](QTextCharFormat& f) { f.setFontPointSize(17.5); }, {}, QTextFormat::FontPointSize},
        {"bold", [](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); }, {}, QTextFormat::FontWeight},
        {"italic", [](QTextCharFormat& f) { f.setFontItalic(true); }, {}, QTextFormat::FontItalic},
        {"underline",
         [](QTextCharFormat& f) { f.setUnderlineStyle(QTextCharFormat::DashUnderline); },
         {},
         QTextFormat::TextUnderlineStyle},
        {"underline colour",
         [](QTextCharFormat& f) { f.setUnderlineColor(QColor(10, 20, 30)); },
         {},
         QTextFormat::TextUnderlineColor},
        {"strike-through",
         [](QTextCharFormat& f) { f.setFontStrikeOut(true); },
         {},
         QTextFormat::FontStrikeOut},
        {"colour",
         [](QTextCharFormat& f) { f.setForeground(QColor::fromRgba64(65535, 1234, 0, 40000)); },
         {},
         QTextFormat::ForegroundBrush},
        {"background",
         [](QTextCharFormat& f) { f.setBackground(QColor(Qt::yellow)); },
         {},
         QTextFormat::BackgroundBrush},
        {"stroke width",
         [](QTextCharFormat& f) { TextAttributes::setStrokeWidth(f, -3.5); },
         {},
         TextAttributes::kStrokeWidth},
        {"stroke colour",
         [](QTextCharFormat& f) { TextAttributes::setStrokeColor(f, Qt::blue); },
         {},
         TextAttributes::kStrokeColor},
        {"letter spacing",
         [](QTextCharFormat& f) { f.setFontLetterSpacing(1.25); },
         {},
         QTextFormat::FontLetterSpacing},
        {"letter spacing type",
         [](QTextCharFormat& f) { f.setFontLetterSpacingType(QFont::AbsoluteSpacing); },
         {},
         QTextFormat::FontLetterSpacingType},
        {"word spacing",
         [](QTextCharFormat& f) { f.setFontWordSpacing(2); },
         {},
         QTextFormat::FontWordSpacing},
        {"superscript",
         [](QTextCharFormat& f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); },
         {},
         QTextFormat::TextVerticalAlignment},
        {"capitals",
         [](QTextCharFormat& f) { f.setFontCapitalization(QFont::SmallCaps); },
         {},
         QTextFormat::FontCapitalization},
        {"outline pen",
         [](QTextCharFormat& f) { f.setTextOutline(QPen(Qt::red, 0.5)); },
         {},
         QTextFormat::TextOutline},
        {"alignment",
         {},
         [](QTextBlockFormat& f) { f.setAlignment(Qt::AlignHCenter); },
         QTextFormat::BlockAlignment},
        {"justified",
         {},
         [](QTextBlockFormat& f) { f.setAlignment(Qt::AlignJustify); },
         QTextFormat::BlockAlignment},
        {"line break mode",
         {},
         [](QTextBlockFormat& f) {
             // Stored under an id from TextAttributes, as the stroke width and colour are, and not
             // under one of Qt's, so the archive has to know it separately.
             TextAttributes::setLineBreakMode(f, TextAttributes::LineBreakMode::CharWrapping);
         },
         TextAttributes::kLineBreakMode},
        {"line spacing",
         {},
         [](QTextBlockFormat& f) { f.setLineHeight(4, QTextBlockFormat::LineDistanceHeight); },
         QTextFormat::LineHeight},
        {"line height type",
         {},
         [](QTextBlockFormat& f) { f.setLineHeight(150, QTextBlockFormat::ProportionalHeight); },
         QTextFormat::LineHeightType},
        {"space after",
         {},
         [](QTextBlockFormat& f) { f.setBottomMargin(6); },
         QTextFormat::BlockBottomMargin},
        {"indent", {}, [](QTextBlockFormat& f) { f.setLeftMargin(18); }, QTextFormat::BlockLeftMargin},
        {"first line", {}, [](QTextBlockFormat& f) { f.setTextIndent(-9); }, QTextFormat::TextIndent},
        {"tabs",
         {},
         [](QTextBlockFormat& f) {
             // A stop is a position together with a type; two different types show that neither
             // part is lost.
             f.setTabPositions(
                 {QTextOption::Tab(36, QTextOption::RightTab), QTextOption::Tab(72, QTextOption::LeftTab)});
         },
         QTextFormat::TabPositions},
        {"right to left",
         {},
         [](QTextBlockFormat& f) { f.setLayoutDirection(Qt::RightToLeft); },
         QTextFormat::LayoutDirection},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextCharFormat character;
        QTextBlockFormat block;
        // An empty std::function throws when called, and each case leaves one of the two empty.
        if (c.character)
            c.character(character);
        if (c.block)
            c.block(block);
        const AttributedString text = styledSample(character, block);

        const AttributedString read = roundTrip(text);
        EXPECT_EQ(read.string(), QStringLiteral("before styled after\nsecond"));
        if (c.character) {
            // The cursor needs a non-const document, but nothing is changed through it.
            QTextCursor cursor(const_cast<QTextDocument*>(read.document()));
            // The cursor reports the character before its position: at 10 that is the "y" of
            // "styled", at index 9, and at 2 a character of the plain first run.
            cursor.setPosition(10);
            EXPECT_EQ(cursor.charFormat().property(c.property), character.property(c.property));
            cursor.setPosition(2);
            // Stricter than comparing values: the plain run must not have gained the property, not
            // even with a default value.
            EXPECT_FALSE(cursor.charFormat().hasProperty(c.property));
        } else {
            EXPECT_EQ(read.document()->lastBlock().blockFormat().property(c.property),
                      block.property(c.property));
            EXPECT_FALSE(read.document()->firstBlock().blockFormat().hasProperty(c.property));
        }
        // Compares the two texts as values, beyond the single property above.
        EXPECT_EQ(read, text);
    }
}

// A mini month: a table with a heading across its columns, a cell spanning two rows, cell borders
// and paddings, column widths, a nested table and paragraphs before and after.
AttributedString monthTable()
{
    AttributedString text(QStringLiteral("Heading"));
    QTextTableFormat format;
    format.setBorderCollapse(true);
    format.setBorder(1.5);
    format.setBorderBrush(QColor(Qt::darkGreen));
    format.setCellPadding(2);
    format.setCellSpacing(0);
    format.setHeaderRowCount(1);
    // One column each of fixed, percentage and variable width, so the archive must keep the kind
    // of a length as well as its number.
    format.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 20),
                                      QTextLength(QTextLength::PercentageLength, 30),
                                      QTextLength(QTextLength::VariableLength, 0)});
    QTextTable* table = text.appendTable(3, 3, format);
    // The two merges turn row 0 into one cell over three columns, and rows 1 and 2 of column 2
    // into one cell. Of the nine grid positions, six cells are left: (0, 0), (1, 0), (1, 1), (1,
    // 2), (2, 0) and (2, 1).
    table->mergeCells(0, 0, 1, 3);
    table->mergeCells(1, 2, 2, 1);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    AttributedString::setCellText(*table, 0, 0, AttributedString(QStringLiteral("March"), bold, centred));
    // Two paragraphs in one cell, so the cell's content has to be kept as paragraphs and not as a
    // single run.
    AttributedString::setCellText(*table, 1, 0, AttributedString(QStringLiteral("1\nfirst")));
    AttributedString::setCellText(*table, 1, 2, AttributedString(QStringLiteral("tall")));
    QTextTableCellFormat cell;
    cell.setTopBorder(2);
    cell.setTopBorderBrush(QColor(Qt::red));
    cell.setLeftPadding(3);
    cell.setBackground(QColor(240, 240, 255));
    // This cell is given no text, so its borders, padding and background must survive in an empty
    // cell.
    table->cellAt(1, 1).setFormat(cell);
    // The cursor stands inside cell (2, 0), so insertTable() nests the new table there instead of
    // adding a second one to the outer text.
    QTextCursor inner = table->cellAt(2, 0).firstCursorPosition();
    QTextTable* nested = inner.insertTable(1, 2);
    nested->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("deep"));
    text.append(QStringLiteral("\nafter"));
    return text;
}

TEST(TextArchive, KeepsTables)
{
    const AttributedString text = monthTable();
    const AttributedString read = roundTrip(text);
    EXPECT_EQ(read.string(), text.string());
    EXPECT_EQ(read, text);

    // The nested table is not counted: tables() is expected to give the outer one alone. The
    // assertion ends the test otherwise, as first() must not be called on an empty list.
    ASSERT_EQ(read.tables().size(), 1);
    const QTextTable& table = *read.tables().first();
    EXPECT_EQ(table.rows(), 3);
    EXPECT_EQ(table.columns(), 3);
    EXPECT_TRUE(table.format().borderCollapse());
    EXPECT_EQ(table.format().headerRowCount(), 1);
    EXPECT_EQ(table.format().columnWidthConstraints(),
              text.tables().first()->format().columnWidthConstraints());
    // This lookup and the next aim at a covered position and get the merged cell: (0, 2) belongs
    // to the heading that starts at (0, 0), and (2, 2) to the cell that starts at (1, 2).
    EXPECT_EQ(table.cellAt(0, 2).columnSpan(), 3);
    EXPECT_EQ(table.cellAt(2, 2).rowSpan(), 2);
    const AttributedString heading = AttributedString::cellText(table.cellAt(0, 0));
    EXPECT_EQ(heading.string(), QStringLiteral("March"));
    EXPECT_EQ(heading.document()->firstBlock().blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(AttributedString::cellText(table.cellAt(1, 0)).string(), QStringLiteral("1\nfirst"));
    const QTextTableCellFormat cell = table.cellAt(1, 1).format().toTableCellFormat();
    EXPECT_EQ(cell.topBorder(), 2);
    EXPECT_EQ(cell.topBorderBrush().color(), QColor(Qt::red));
    EXPECT_EQ(cell.leftPadding(), 3);
    const QTextCursor inner = table.cellAt(2, 0).firstCursorPosition();
    // The cell's first position lies in the paragraph before the nested table, so the cursor's
    // table is the outer one.
    ASSERT_TRUE(inner.currentTable() && inner.currentTable() == &table);
    EXPECT_TRUE(AttributedString::cellText(table.cellAt(2, 0)).string().contains(QStringLiteral("deep")));
}

TEST(TextArchive, EmptyAndNullTexts)
{
    // A null text is written as no bytes, and the reader refuses empty data, so null makes no
    // round trip while an empty text does.
    EXPECT_TRUE(TextArchive::write(AttributedString()).isEmpty());
    QTextCharFormat big;
    big.setFontPointSize(40);
    // Empty but not null. There are no characters to carry the font, so it has to be kept with the
    // one empty paragraph.
    const AttributedString empty(QString(), big);
    const AttributedString read = roundTrip(empty);
    EXPECT_TRUE(read.isEmpty());
    EXPECT_FALSE(read.isNull());
    EXPECT_EQ(read.document()->firstBlock().charFormat().fontPointSize(), 40)
        << "the empty text keeps its font";
}

// Reading into a document replaces all it held, whether it is fresh with formats of its own, holds
// text, an empty list item or a table: the document then writes the archive it read.
TEST(TextArchive, ReadIntoReplacesWhatTheDocumentHeld)
{
    QTextCharFormat plain;
    plain.setFontPointSize(12);
    AttributedString text(QStringLiteral("One"), plain);
    // A new cursor stands at position 0, so the paragraph mark goes in front and the text becomes
    // "\nOne". The empty first paragraph is where formats left over from the old content would
    // show.
    QTextCursor(&text.edit()).insertBlock(QTextBlockFormat(), plain);
    const QByteArray archive = TextArchive::write(text);

    // Apart from plain text, the starts leave a block format, a character format, a list or a
    // table, which do not go away just because the characters do.
    const std::vector<std::pair<const char*, std::function<void(QTextCursor&)>>> starts = {
        {"fresh, formats set",
         [](QTextCursor& cursor) {
             QTextBlockFormat centred;
             centred.setAlignment(Qt::AlignHCenter);
             cursor.setBlockFormat(centred);
             QTextCharFormat big;
             big.setFontPointSize(40);
             // The archived text sets no family, so this one has to be removed; writing the new
             // formats over it would not be enough.
             big.setFontFamilies({QStringLiteral("Serif")});
             cursor.setBlockCharFormat(big);
         }},
        {"text", [](QTextCursor& cursor) { cursor.insertText(QStringLiteral("Held\nbefore")); }},
        {"empty list item", [](QTextCursor& cursor) { cursor.createList(QTextListFormat::ListDisc); }},
        {"table", [](QTextCursor& cursor) { cursor.insertTable(2, 2); }},
    };
    for (const auto& [name, start] : starts) {
        SCOPED_TRACE(name);
        // A new document for each start, so one case leaves nothing behind for the next.
        QTextDocument document;
        QTextCursor cursor(&document);
        start(cursor);
        QString error;
        ASSERT_TRUE(TextArchive::readInto(archive, document, &error)) << error.toStdString();
        EXPECT_EQ(document.toPlainText(), QStringLiteral("\nOne"));
        EXPECT_FALSE(document.firstBlock().textList());
        // Compared with a default block format, since the archived paragraph sets no alignment.
        EXPECT_EQ(document.firstBlock().blockFormat().alignment(), QTextBlockFormat().alignment());
        EXPECT_FALSE(document.firstBlock().charFormat().hasProperty(QTextFormat::FontFamilies));
        EXPECT_EQ(document.firstBlock().charFormat().fontPointSize(), 12);
        // Writing the document again must give the same bytes, so it holds nothing more than the
        // archive did, and equal content is written in one way.
        EXPECT_EQ(TextArchive::write(AttributedString::fromDocument(document)), archive);
    }
}

// Whatever is not an archive of ours is refused with a reason; damaged archives never half-build.
TEST(TextArchive, RefusesWhatIsNotOurs)
{
    // A valid archive, parsed into its map. The cases built from it replace one entry, so that a
    // refusal comes from the change and not from a fault elsewhere.
    const QCborMap good =
        QCborValue::fromCbor(TextArchive::write(AttributedString(QStringLiteral("x")))).toMap();
    // Works on a copy of the good map and encodes the result as bytes. insert() replaces the value
    // of a key that is already there.
    const auto with = [&](const QString& key, const QCborValue& value) {
        QCborMap map = good;
        map.insert(key, value);
        return QCborValue(map).toCbor();
    };
    // Makes the item the whole content of the text, in place of the paragraph with "x".
    const auto flowWith = [&](const QCborValue& item) {
        return with(QStringLiteral("flow"), QCborArray{item});
    };
    // A table of 2 rows and 2 columns, still without its "cells" entry; the cases add that to
    // copies.
    const QCborMap table{
        {QStringLiteral("table"), QCborMap()}, {QStringLiteral("rows"), 2}, {QStringLiteral("columns"), 2}};
    const auto tableWith = [&](const QCborArray& cells) {
        QCborMap t = table;
        t.insert(QStringLiteral("cells"), cells);
        return flowWith(t);
    };
    // A cell with nothing in it. Rows and columns count from 0, while a span of 1 means the cell
    // covers just its own position.
    const auto cell = [](int row, int column, int rowSpan, int columnSpan) {
        return QCborMap{{QStringLiteral("row"), row},
                        {QStringLiteral("column"), column},
                        {QStringLiteral("rowSpan"), rowSpan},
                        {QStringLiteral("columnSpan"), columnSpan},
                        {QStringLiteral("flow"), QCborArray()}};
    };
    // Built from the inside out: each turn puts the flow so far into cell (0, 0) of a new table,
    // and that table becomes the next flow. After 12 turns there are 12 tables, one within the
    // other.
    QCborValue deep = QCborArray();
    for (int i = 0; i < 12; ++i) {
        QCborMap t = table;
        QCborMap c = cell(0, 0, 1, 1);
        c.insert(QStringLiteral("flow"), deep);
        t.insert(QStringLiteral("cells"), QCborArray{c});
        deep = QCborArray{t};
    }
    // The table has rows 0 and 1, so a cell at row 2 lies outside. A span of 2 from column 1 needs
    // columns 1 and 2, one more than there is. A cell at (0, 0) that is two rows high already
    // covers (1, 0), so a second cell there overlaps. The huge table asks for 1000 * 1000, a
    // million cells, in a few bytes.
    const struct
    {
        const char* name;
        // Two cases put U+2029 and U+FDD0 into a run. A QTextDocument uses these characters itself
        // for the bounds of paragraphs and frames, so they are structure and may not arrive as
        // text.
        QByteArray data;
        // A part of the expected message. It tells apart data that is no archive, a version that
        // is too new and damage inside an archive.
        const char* reason;
    } cases[] = {
        {"nothing", QByteArray(), "not an archived text"},
        {"a property list of another program", "bplist00\xd4\x01\x02\x03", "not an archived text"},
        {"a plain string", QCborValue(QStringLiteral("hello")).toCbor(), "not an archived text"},
        {"another format", with(QStringLiteral("format"), QStringLiteral("NSAttributedString")),
         "not an archived text"},
        {"a newer version", with(QStringLiteral("version"), 7), "version 7"},
        {"no flow", with(QStringLiteral("flow"), 3), "damaged"},
        {"format index out of range",
         flowWith(QCborMap{{QStringLiteral("block"), 0},
                           {QStringLiteral("charFormat"), 99},
                           {QStringLiteral("runs"), QCborArray()}}),
         "damaged"},
        {"paragraph mark in a run",
         flowWith(QCborMap{{QStringLiteral("block"), 0},
                           {QStringLiteral("charFormat"), 0},
                           {QStringLiteral("runs"), QCborArray{QCborArray{QStringLiteral("a\u2029b"), 0}}}}),
         "damaged"},
        {"frame mark in a run",
         flowWith(QCborMap{{QStringLiteral("block"), 0},
                           {QStringLiteral("charFormat"), 0},
                           {QStringLiteral("runs"), QCborArray{QCborArray{QString(QChar(0xFDD0)), 0}}}}),
         "damaged"},
        {"attribute of the wrong kind",
         with(QStringLiteral("charFormats"),
              QCborArray{QCborMap{{QStringLiteral("size"), QStringLiteral("big")}}}),
         "damaged"},
        {"attribute out of range",
         with(QStringLiteral("charFormats"), QCborArray{QCborMap{{QStringLiteral("underlineStyle"), 99}}}),
         "damaged"},
        {"cell outside the table", tableWith({cell(2, 0, 1, 1)}), "damaged"},
        {"span beyond the table", tableWith({cell(0, 1, 1, 2)}), "damaged"},
        {"overlapping cells", tableWith({cell(0, 0, 2, 1), cell(1, 0, 1, 1)}), "damaged"},
        {"huge table",
         flowWith(QCborMap{{QStringLiteral("table"), QCborMap()},
                           {QStringLiteral("rows"), 1000},
                           {QStringLiteral("columns"), 1000},
                           {QStringLiteral("cells"), QCborArray()}}),
         "damaged"},
        {"tables nested too deep", with(QStringLiteral("flow"), deep), "damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        // The result must be null as a whole: no text built from the part before the damage is
        // handed out.
        EXPECT_TRUE(TextArchive::read(c.data, &error).isNull());
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
    }
}

TEST(AttributedString, IsAValue)
{
    EXPECT_TRUE(AttributedString().isNull());
    EXPECT_TRUE(AttributedString().isEmpty());
    EXPECT_FALSE(AttributedString(QString()).isNull());
    // Two null texts are equal, but null and empty differ, so a caller can tell "no text" from a
    // text without characters.
    EXPECT_EQ(AttributedString(), AttributedString());
    EXPECT_NE(AttributedString(), AttributedString(QString()));

    AttributedString original(QStringLiteral("one\ntwo"));
    AttributedString copy = original;
    QTextCharFormat red;
    red.setForeground(Qt::red);
    // Changes the copy alone; the checks below would fail if both objects still worked on one
    // document.
    copy.append(QStringLiteral(" three"), red);
    EXPECT_EQ(original.string(), QStringLiteral("one\ntwo"));
    EXPECT_EQ(copy.string(), QStringLiteral("one\ntwo three"));
    EXPECT_NE(copy, original);
    // Source and target are the same object, so the text to add has to be fixed before the target
    // grows: the result is exactly twice the old one. No paragraph mark is put between, which
    // gives "threeone".
    copy.append(copy);
    EXPECT_EQ(copy.string(), QStringLiteral("one\ntwo threeone\ntwo three"));

    // A table's cells are paragraphs of the text; a copy keeps the table as it was.
    AttributedString grid;
    QTextTable* table = grid.appendTable(1, 2);
    AttributedString::setCellText(*table, 0, 1, AttributedString(QStringLiteral("b")));
    const AttributedString kept = grid;
    // The table is fetched from grid after the copy was made, so the change lands in grid alone:
    // kept still has an empty first cell and no "a".
    AttributedString::setCellText(*grid.editTable(0), 0, 0, AttributedString(QStringLiteral("a")));
    // Neighbouring cells are paragraphs that follow one another, so a newline parts "a" from "b".
    EXPECT_TRUE(grid.string().contains(QStringLiteral("a\nb")));
    EXPECT_TRUE(kept.string().contains(QStringLiteral("\nb")));
    EXPECT_FALSE(kept.string().contains(QStringLiteral("a")));
    // The text has one table, at index 0. An index past the last gives a null pointer, so a caller
    // that is not sure of the count must check the result before using it.
    EXPECT_EQ(grid.editTable(1), nullptr);
}

} // namespace
