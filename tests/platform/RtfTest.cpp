/*
 * Checks the RTF writer and reader against each other, and the reader alone against literal RTF
 * and fixture files. The round trips build a text with styledSample or the table calls, write it,
 * read it back through the read helper and compare the string and the formats. The literal cases
 * cover clamped lengths, code pages, Unicode fallbacks, skipped groups and input that must be
 * refused. The tables of cases use SCOPED_TRACE to put the case name into a failure.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include "platform/AttributedString.h"
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"
#include "platform/TextArchive.h"
#include "platform/TextAttributes.h"
#include "StyledSample.h"
#include "support/FuzzSeeds.h"
#include "support/TestSupport.h"

namespace {

using pf::AttributedString;
using pf::RtfReader;
using pf::RtfWriter;
using pf::TextArchive;
using pf::TextAttributes;

// Reads RTF that must be accepted. A null text is reported with the reader's own reason, but it is
// still returned, so the caller's checks run on it too.
AttributedString read(const QByteArray& rtf)
{
    QString error;
    // The rich-text fuzzer reads RTF after a first byte of 0.
    keepAsFuzzSeed(QStringLiteral("rich_text"), '\0' + rtf);
    AttributedString text = RtfReader::read(rtf, &error);
    EXPECT_FALSE(text.isNull()) << error.toStdString();
    return text;
}

// The character format at a position of a text.
QTextCharFormat formatAt(const AttributedString& text, int position)
{
    // QTextCursor takes a non-const document, though this one is merely read. charFormat() gives
    // the format of the character before the position, or of the one after it at the start of a
    // paragraph that has text, so callers pick a position inside the run they mean.
    QTextCursor cursor(const_cast<QTextDocument*>(text.document()));
    cursor.setPosition(position);
    return cursor.charFormat();
}

// Every attribute RTF carries survives writing and reading back: one case per attribute, set on the
// middle run of a text of three runs or on its second paragraph.
TEST(Rtf, RoundTripsEveryAttributeItCarries)
{
    // A case fills either the character pair or the block pair and leaves the other two functions
    // empty; the loop tells the kinds apart by whether character is set.
    struct Case
    {
        const char* name;
        std::function<void(QTextCharFormat&)> character;
        std::function<void(QTextBlockFormat&)> block;
        // The getters narrow the comparison to the attribute under test, because whole formats may
        // differ. "bold", for example, asks for a weight of at least Bold and not for an exact
        // number.
        std::function<QVariant(const QTextCharFormat&)> readCharacter;
        std::function<QVariant(const QTextBlockFormat&)> readBlock;
    };
    // "Odd;Name" is here because a semicolon ends a font's entry in the RTF font table, so a name
    // holding one would be cut short if written as it is. The size of 17.5 points is one that RTF
    // can hold exactly, as it counts font sizes in half points: 35.
    const Case cases[] = {
        {"family",
         [](QTextCharFormat& f) { f.setFontFamilies({QStringLiteral("Times New Roman")}); },
         {},
         [](const QTextCharFormat& f) { return f.fontFamilies(); },
         {}},
        {"family with a semicolon",
         [](QTextCharFormat& f) { f.setFontFamilies({QStringLiteral("Odd;Name")}); },
         {},
         [](const QTextCharFormat& f) { return f.fontFamilies(); },
         {}},
        {"size",
         [](QTextCharFormat& f) { f.setFontPointSize(17.5); },
         {},
         [](const QTextCharFormat& f) { return f.fontPointSize(); },
         {}},
        {"bold",
         [](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); },
         {},
         [](const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; },
         {}},
        {"italic",
         [](QTextCharFormat& f) { f.setFontItalic(true); },
         {},
         [](const QTextCharFormat& f) { return f.fontItalic(); },
         {}},
        {"underline",
         [](QTextCharFormat& f) { f.setUnderlineStyle(QTextCharFormat::SingleUnderline); },
         {},
         [](const QTextCharFormat& f) { return int(f.underlineStyle()); },
         {}},
        {"dotted underline",
         [](QTextCharFormat& f) { f.setUnderlineStyle(QTextCharFormat::DotLine); },
         {},
         [](const QTextCharFormat& f) { return int(f.underlineStyle()); },
         {}},
        {"underline colour",
         [](QTextCharFormat& f) {
             // An underline colour shows nothing without a style, so both are set; the case
             // compares the colour alone.
             f.setUnderlineStyle(QTextCharFormat::SingleUnderline);
             f.setUnderlineColor(QColor(10, 20, 30));
         },
         {},
         [](const QTextCharFormat& f) { return f.underlineColor(); },
         {}},
        {"strike-through",
         [](QTextCharFormat& f) { f.setFontStrikeOut(true); },
         {},
         [](const QTextCharFormat& f) { return f.fontStrikeOut(); },
         {}},
        {"colour",
         [](QTextCharFormat& f) { f.setForeground(QColor(200, 30, 40)); },
         {},
         [](const QTextCharFormat& f) { return f.foreground().color(); },
         {}},
        {"background",
         [](QTextCharFormat& f) { f.setBackground(QColor(Qt::yellow)); },
         {},
         [](const QTextCharFormat& f) { return f.background().color(); },
         {}},
        {"superscript",
         [](QTextCharFormat& f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); },
         {},
         [](const QTextCharFormat& f) { return int(f.verticalAlignment()); },
         {}},
        {"letter spacing",
         [](QTextCharFormat& f) {
             // Qt's default type takes letter spacing as a percentage, but 1.5 is meant as a
             // distance, so the type has to be set too.
             f.setFontLetterSpacingType(QFont::AbsoluteSpacing);
             f.setFontLetterSpacing(1.5);
         },
         {},
         [](const QTextCharFormat& f) { return f.fontLetterSpacing(); },
         {}},
        {"outline only",
         [](QTextCharFormat& f) { TextAttributes::setStrokeWidth(f, 3); },
         {},
         [](const QTextCharFormat& f) { return TextAttributes::strokeWidth(f); },
         {}},
        {"stroke and fill with colour",
         [](QTextCharFormat& f) {
             // A negative width means stroke and fill, a positive one outline only, so the sign
             // has to survive along with the number.
             TextAttributes::setStrokeWidth(f, -2.5);
             TextAttributes::setStrokeColor(f, QColor(0, 128, 0));
         },
         {},
         [](const QTextCharFormat& f) {
             return QVariantList{TextAttributes::strokeWidth(f), TextAttributes::strokeColor(f)};
         },
         {}},
        {"centred",
         {},
         [](QTextBlockFormat& f) { f.setAlignment(Qt::AlignHCenter); },
         {},
         [](const QTextBlockFormat& f) { return int(f.alignment()); }},
        {"right",
         {},
         [](QTextBlockFormat& f) { f.setAlignment(Qt::AlignRight); },
         {},
         [](const QTextBlockFormat& f) { return int(f.alignment()); }},
        {"justified",
         {},
         [](QTextBlockFormat& f) { f.setAlignment(Qt::AlignJustify); },
         {},
         [](const QTextBlockFormat& f) { return int(f.alignment()); }},
        {"indents",
         {},
         [](QTextBlockFormat& f) {
             // The text indent is negative and counts from the left margin, so the first line
             // hangs out at 18 - 6 = 12. The sign must come back as well.
             f.setLeftMargin(18);
             f.setRightMargin(9);
             f.setTextIndent(-6);
         },
         {},
         [](const QTextBlockFormat& f) {
             return QVariantList{f.leftMargin(), f.rightMargin(), f.textIndent()};
         }},
        {"paragraph spacing",
         {},
         [](QTextBlockFormat& f) {
             f.setTopMargin(3);
             f.setBottomMargin(12);
         },
         {},
         [](const QTextBlockFormat& f) {
             return QVariantList{f.topMargin(), f.bottomMargin()};
         }},
        {"line spacing multiple",
         {},
         [](QTextBlockFormat& f) { f.setLineHeight(150, QTextBlockFormat::ProportionalHeight); },
         {},
         [](const QTextBlockFormat& f) {
             // The height means nothing without its type, so both are compared: 150 is a
             // percentage here, while 20, 14 and 4 in the next cases are lengths that are exact,
             // least and added.
             return QVariantList{f.lineHeight(), f.lineHeightType()};
         }},
        {"exact line height",
         {},
         [](QTextBlockFormat& f) { f.setLineHeight(20, QTextBlockFormat::FixedHeight); },
         {},
         [](const QTextBlockFormat& f) {
             return QVariantList{f.lineHeight(), f.lineHeightType()};
         }},
        {"least line height",
         {},
         [](QTextBlockFormat& f) { f.setLineHeight(14, QTextBlockFormat::MinimumHeight); },
         {},
         [](const QTextBlockFormat& f) {
             return QVariantList{f.lineHeight(), f.lineHeightType()};
         }},
        {"extra leading",
         {},
         [](QTextBlockFormat& f) { f.setLineHeight(4, QTextBlockFormat::LineDistanceHeight); },
         {},
         [](const QTextBlockFormat& f) {
             return QVariantList{f.lineHeight(), f.lineHeightType()};
         }},
        {"tab stops",
         {},
         [](QTextBlockFormat& f) {
             // A stop is a position together with a type. With two types in the list, a type lost
             // on the way would show.
             f.setTabPositions(
                 {QTextOption::Tab(36, QTextOption::RightTab), QTextOption::Tab(90, QTextOption::LeftTab)});
         },
         {},
         [](const QTextBlockFormat& f) { return QVariant::fromValue(f.tabPositions()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextCharFormat character;
        QTextBlockFormat block;
        // Calling an empty std::function throws, and each case leaves one of the two setters
        // empty, hence the tests before the calls.
        if (c.character)
            c.character(character);
        if (c.block)
            c.block(block);
        // Both formats go in, but one of them is still default, so just the case's own settings
        // differ from a plain text.
        const AttributedString text = styledSample(character, block);

        const AttributedString back = read(RtfWriter::write(text));
        EXPECT_EQ(back.string(), text.string());
        if (c.character) {
            // "before " takes indexes 0 to 6 and "styled" 7 to 12, so position 10 reports the "y"
            // at index 9, and position 2 the "e" at index 1 in the plain run.
            EXPECT_EQ(c.readCharacter(formatAt(back, 10)), c.readCharacter(character));
            // Proves two things at once: the attribute did not spread to its neighbour, and the
            // expected value is not simply what the reader gives to plain text.
            EXPECT_NE(c.readCharacter(formatAt(back, 2)), c.readCharacter(character))
                << "the first run is plain";
        } else {
            // The block format was put on "second" alone, so the last paragraph must have it and
            // the first must still differ.
            EXPECT_EQ(c.readBlock(back.document()->lastBlock().blockFormat()), c.readBlock(block));
            EXPECT_NE(c.readBlock(back.document()->firstBlock().blockFormat()), c.readBlock(block));
        }
    }
}

TEST(Rtf, RoundTripsCharactersThatNeedEscapes)
{
    // Holds what RTF cannot carry as plain seven-bit text: braces and backslashes are its syntax,
    // and the accented, Chinese and other special characters lie outside ASCII. U+1F600 does not
    // fit 16 bits, so QString stores it as two code units, D83D and DE00, and both have to make
    // the trip.
    const QString characters =
        QStringLiteral("{braces} \\back\\slash\ttab\u2028line caf\u00e9 \u20ac \u4e2d\u6587 "
                       "\U0001F600 nbsp\u00a0soft\u00adhyphen\u2011end");
    // The final newline leaves an empty last paragraph, which must be neither dropped nor doubled.
    const AttributedString text(characters + QStringLiteral("\nsecond paragraph\n"));
    const QByteArray rtf = RtfWriter::write(text);
    // Where char is signed, a byte such as 0xE9 is negative and would pass the comparison, hence
    // the cast to uchar.
    EXPECT_TRUE(std::all_of(rtf.begin(), rtf.end(), [](char c) { return uchar(c) < 0x80; }))
        << "seven-bit RTF";
    EXPECT_EQ(read(rtf).string(), text.string());
}

TEST(Rtf, RoundTripsTables)
{
    AttributedString text(QStringLiteral("Heading"));
    QTextTable* table = text.appendTable(2, 3);
    // Makes columns 0 and 1 of the first row one cell. The cell to its right keeps its grid
    // address, so its text is set at (0, 2) and not at (0, 1).
    table->mergeCells(0, 0, 1, 2);
    AttributedString::setCellText(*table, 0, 0, AttributedString(QStringLiteral("wide")));
    // Two paragraphs in one cell, which must not come back as two cells or two rows.
    AttributedString::setCellText(*table, 0, 2, AttributedString(QStringLiteral("one\ntwo")));
    AttributedString::setCellText(*table, 1, 1, AttributedString(QStringLiteral("middle")));
    QTextTableCellFormat border;
    border.setBottomBorder(1.5);
    border.setBottomBorderBrush(QColor(Qt::red));
    table->cellAt(1, 1).setFormat(border);
    text.append(QStringLiteral("\nafter"));

    const AttributedString back = read(RtfWriter::write(text));
    EXPECT_EQ(back.string(), text.string());
    // An assertion that ends the test, because first() must not be called on an empty list.
    ASSERT_EQ(back.tables().size(), 1);
    const QTextTable& readTable = *back.tables().first();
    EXPECT_EQ(readTable.rows(), 2);
    EXPECT_EQ(readTable.columns(), 3);
    // cellAt() gives the merged cell for each grid position it covers, so asking at column 1 finds
    // the cell that starts at column 0, with its span of 2.
    EXPECT_EQ(readTable.cellAt(0, 1).columnSpan(), 2);
    EXPECT_EQ(AttributedString::cellText(readTable.cellAt(0, 2)).string(), QStringLiteral("one\ntwo"));
    const QTextTableCellFormat readBorder = readTable.cellAt(1, 1).format().toTableCellFormat();
    EXPECT_EQ(readBorder.bottomBorder(), 1.5);
    EXPECT_EQ(readBorder.bottomBorderBrush().color(), QColor(Qt::red));
}

// Lengths far beyond any page are clamped as they are read: the text then keeps within what its
// archive holds, so a document with the text saves and opens again.
TEST(Rtf, ClampsExtremeLengths)
{
    // The values are at or near the ends of a signed 32-bit integer, so arithmetic on them can
    // overflow even where each one fits. A column's width is the difference of two boundaries: in
    // the second case that is 99999999 + 2147483647 = 2247483646, more than such an integer holds.
    const struct
    {
        const char* name;
        QByteArray rtf;
    } cases[] = {
        {"cell boundary", "{\\rtf1 \\trowd\\cellx2147483647 x\\cell\\row}"},
        {"cell boundaries far apart",
         "{\\rtf1 \\trowd\\cellx-2147483647\\cellx99999999 x\\cell y\\cell\\row}"},
        {"indents and spacing",
         "{\\rtf1 \\li2147483647\\ri-2147483647\\fi99999999\\sb2147483647\\sa2147483647 x\\par}"},
        {"line spacing", "{\\rtf1 \\sl-2147483647 x\\par\\pard\\sl2147483647\\slmult1 y\\par}"},
        {"leading", "{\\rtf1 \\slleading2147483647 x\\par}"},
        {"tab stops", "{\\rtf1 \\tx2147483647\\tqr\\tx-2147483647 x\\tab y\\par}"},
        {"letter spacing", "{\\rtf1 \\expnd2147483647 x\\expndtw-2147483647 y}"},
        {"stroke width", "{\\rtf1 \\outl\\strokewidth2147483647 x}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AttributedString text = read(c.rtf);
        QString error;
        // A null result would mean that the reader let through a length which the archive refuses.
        // The equality below shows as well that the archive keeps the clamped values unchanged.
        const AttributedString archived = TextArchive::read(TextArchive::write(text), &error);
        EXPECT_FALSE(archived.isNull()) << error.toStdString();
        EXPECT_EQ(archived, text);
    }
}

// A control word longer than any known one is one unknown word, whatever its length: none of its letters
// is read as text, and what follows it is.
TEST(Rtf, OverlongControlWordsAreNotText)
{
    const QByteArray word(10000, 'q');
    // The space after a control word ends it and is swallowed with it, which is why "Hello" has no
    // leading space.
    EXPECT_EQ(read("{\\rtf1 \\" + word + " Hello}").string(), QStringLiteral("Hello"));
    // The -12 is the number that belongs to the word, so it is not text either.
    EXPECT_EQ(read("{\\rtf1 \\" + word + "-12 Hello}").string(), QStringLiteral("Hello"));
    // \* marks a group that a reader may skip when it does not know the word. "hidden" therefore
    // goes with its group, and text counts again after the brace.
    EXPECT_EQ(read("{\\rtf1 {\\*\\" + word + " hidden}Shown}").string(), QStringLiteral("Shown"));
}

// Hand-made files in the manner of a few common writers of RTF.
TEST(Rtf, ReadsCommonDialects)
{
    {
        SCOPED_TRACE("rich edit control");
        const AttributedString text =
            read(pwtest::readFile(pwtest::fixturePath("platform/rtf/dialect-richedit.rtf")));
        EXPECT_EQ(text.string(),
                  QStringLiteral("Invitation\nPlease join us for caf\u00e9 and cake \u2013 Saturday.\n"
                                 "\u041f\u0440\u0438\u0432\u0435\u0442\nUnicode: \u20ac and \u3042 done\n"));
        const QTextBlock first = text.document()->firstBlock();
        EXPECT_EQ(first.blockFormat().alignment(), Qt::AlignHCenter);
        EXPECT_EQ(first.blockFormat().lineHeightType(), QTextBlockFormat::ProportionalHeight);
        // The multiple is a floating-point percentage, so a small tolerance is allowed.
        EXPECT_NEAR(first.blockFormat().lineHeight(), 115, 0.01);
        EXPECT_EQ(first.blockFormat().bottomMargin(), 10);
        const QTextCharFormat heading = formatAt(text, 1);
        EXPECT_EQ(heading.fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
        EXPECT_EQ(heading.fontPointSize(), 16);
        EXPECT_EQ(heading.fontWeight(), QFont::Bold);
        // Here and below, 1 is added to the index because the cursor reports the character before
        // its position: for "cake" that is the "c".
        const int cake = int(text.string().indexOf(QStringLiteral("cake")));
        EXPECT_EQ(formatAt(text, cake + 1).foreground().color(), QColor(255, 0, 0));
        EXPECT_TRUE(formatAt(text, int(text.string().indexOf(QStringLiteral("caf"))) + 1).fontItalic());
        EXPECT_EQ(formatAt(text, int(text.string().indexOf(QStringLiteral("Saturday"))) + 1).underlineStyle(),
                  QTextCharFormat::SingleUnderline);
    }
    {
        SCOPED_TRACE("cocoa");
        const AttributedString text =
            read(pwtest::readFile(pwtest::fixturePath("platform/rtf/dialect-cocoa.rtf")));
        EXPECT_EQ(text.string(), QStringLiteral("Right aligned\nStroked and filled\nSpaced"));
        EXPECT_EQ(text.document()->firstBlock().blockFormat().alignment(), Qt::AlignRight);
        EXPECT_EQ(text.document()->firstBlock().blockFormat().tabPositions().size(), 3);
        // "Right aligned" and its paragraph mark take 14 characters, so the second line starts at
        // index 14 and position 16 reports its "t".
        const QTextCharFormat stroked = formatAt(text, 16);
        // Negative, so the letters are filled as well, here in the same blue as the stroke.
        EXPECT_EQ(TextAttributes::strokeWidth(stroked), -2);
        EXPECT_EQ(TextAttributes::strokeColor(stroked), QColor(0, 0, 255));
        EXPECT_EQ(stroked.foreground().color(), QColor(0, 0, 255));
        // Counted from the end, this position reports the "c" of "Spaced".
        const QTextCharFormat spaced = formatAt(text, int(text.string().size()) - 2);
        EXPECT_EQ(spaced.fontFamilies().toStringList(), QStringList{QStringLiteral("HelveticaNeue-Bold")});
        EXPECT_EQ(spaced.fontLetterSpacing(), 0.25);
        // The stroke of the line before must end with its run and not carry over.
        EXPECT_FALSE(TextAttributes::hasStroke(spaced));
    }
    {
        SCOPED_TRACE("office suite with a table");
        const AttributedString text =
            read(pwtest::readFile(pwtest::fixturePath("platform/rtf/dialect-office-table.rtf")));
        EXPECT_TRUE(text.string().startsWith(QStringLiteral("Week\n")));
        EXPECT_TRUE(text.string().endsWith(QStringLiteral("after\n")));
        EXPECT_FALSE(text.string().contains(QStringLiteral("Nobody"))) << "the info group is skipped";
        // A field's instruction, which names the link's target, must not turn into text.
        EXPECT_FALSE(text.string().contains(QStringLiteral("HYPERLINK")));
        ASSERT_EQ(text.tables().size(), 1);
        const QTextTable& table = *text.tables().first();
        EXPECT_EQ(table.rows(), 2);
        EXPECT_EQ(table.columns(), 3);
        const QStringList cells = {QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed")};
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(AttributedString::cellText(table.cellAt(0, column)).string(), cells[column]);
        EXPECT_EQ(AttributedString::cellText(table.cellAt(1, 0)).string(), QStringLiteral("Holiday"));
        // "Holiday" covers columns 0 and 1, so the next cell of the row is found at column 2.
        EXPECT_EQ(table.cellAt(1, 0).columnSpan(), 2);
        EXPECT_EQ(AttributedString::cellText(table.cellAt(1, 2)).string(), QStringLiteral("x"))
            << "no picture bytes";
        const QTextTableCellFormat first = table.cellAt(0, 0).format().toTableCellFormat();
        EXPECT_EQ(first.topBorder(), 0.5);
        EXPECT_EQ(first.topBorderBrush().color(), QColor(255, 0, 0));
        // value(1) gives a default length when the list is too short, so a missing width fails the
        // comparison instead of reading past the end.
        EXPECT_EQ(table.format().columnWidthConstraints().value(1),
                  QTextLength(QTextLength::FixedLength, 50));
    }
}

// What other word processors leave in their files: a table nested in a cell keeps its cells apart and
// its rows on lines of their own, a footnote's words follow the text, and a table opened with a space
// after its brace is no text.
TEST(Rtf, ReadsNestedTablesFootnotesAndSpacedGroups)
{
    {
        SCOPED_TRACE("nested table");
        const AttributedString text =
            read(pwtest::readFile(pwtest::fixturePath("platform/rtf/nested-table.rtf")));
        // One table, although a cell holds another: the inner one is flattened into the cell's
        // text, with a tab between its cells and a new paragraph for its second row.
        ASSERT_EQ(text.tables().size(), 1);
        const QTextTable& table = *text.tables().first();
        EXPECT_EQ(AttributedString::cellText(table.cellAt(0, 0)).string(), QStringLiteral("Test"));
        EXPECT_EQ(AttributedString::cellText(table.cellAt(0, 1)).string(),
                  QStringLiteral("Coronar\tarterie\nCalcium\tScore"));
        EXPECT_TRUE(text.string().endsWith(QStringLiteral("After\n")));
    }
    {
        SCOPED_TRACE("footnote and spaced tables");
        const AttributedString text =
            read(pwtest::readFile(pwtest::fixturePath("platform/rtf/footnote.rtf")));
        // The footnote's words come after both paragraphs, so the sentences of the text stay
        // whole. The comparison uses std::string, which gtest prints as readable text.
        EXPECT_EQ(text.string().toStdString(), "The harvest came early this year. Apples were sweet.\n"
                                               "Second paragraph.\n"
                                               "Measured at the north orchard on the first of August.\n");
        EXPECT_EQ(formatAt(text, 1).fontFamilies().toStringList(),
                  QStringList{QStringLiteral("Times New Roman")});
    }
}

TEST(Rtf, DecodesCodePagesAndUnicode)
{
    // \'hh gives one byte, decoded by the code page in force: 0x9A and 0xE8 become s and c with a
    // caron under 1250, while 0xE1 and 0xE2 become alpha and beta once \f1 selects a font with
    // character set 161. Character set 128 can take two bytes for one character, so 0x82 0xA0
    // gives a single letter.
    const struct
    {
        const char* name;
        QByteArray rtf;
        // In \bin3 }}} the three braces are data and close no group, so "b" is still inside the
        // skipped one and "ac" remains. U+FDD0 (-560) marks the start of a frame inside a
        // QTextDocument and is dropped; U+2029 (8233), the paragraph separator, turns into a
        // space. Neither builds structure here.
        QString text;
    } cases[] = {
        {"windows latin", "{\\rtf1\\ansi caf\\'e9 \\'80}", QStringLiteral("caf\u00e9 \u20ac")},
        {"declared code page", "{\\rtf1\\ansi\\ansicpg1250 \\'9a\\'e8}", QStringLiteral("\u0161\u010d")},
        {"mac roman", "{\\rtf1\\mac caf\\'8e}", QStringLiteral("caf\u00e9")},
        {"font character set",
         "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset161 Greek;}}\\f0 a \\f1 \\'e1\\'e2}",
         QStringLiteral("a \u03b1\u03b2")},
        {"double-byte characters",
         "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 Mincho;}}\\f0 \\'82\\'a0\\'82\\'a2}",
         QStringLiteral("\u3042\u3044")},
        {"raw 8-bit text", "{\\rtf1\\ansi caf\xe9}", QStringLiteral("caf\u00e9")},
        {"unicode with the default fallback", "{\\rtf1 \\u233?t\\u233?}", QStringLiteral("\u00e9t\u00e9")},
        {"negative unicode", "{\\rtf1 \\u-3913?}", QString(QChar(0xF0B7))},
        {"surrogate pair", "{\\rtf1 \\u-10179?\\u-8704?}", QStringLiteral("\U0001F600")},
        {"fallback of two", "{\\rtf1\\uc2 \\u8364\\'80\\'80x}", QStringLiteral("\u20acx")},
        {"fallback counts escapes and words", "{\\rtf1\\uc3 \\u8364\\'80\\tab a!}",
         QStringLiteral("\u20ac!")},
        {"no fallback", "{\\rtf1\\uc0 \\u8364 x}", QStringLiteral("\u20acx")},
        {"fallback ends with its group", "{\\rtf1\\uc4 {\\u8364?}kept}", QStringLiteral("\u20ackept")},
        {"special characters", "{\\rtf1 a\\tab b\\line c\\~d\\emdash\\bullet\\lquote\\rdblquote\\{\\}\\\\}",
         QStringLiteral("a\tb\u2028c\u00a0d\u2014\u2022\u2018\u201d{}\\")},
        {"paragraphs", "{\\rtf1 one\\par two\\\r\nthree}", QStringLiteral("one\ntwo\nthree")},
        {"unknown destinations", "{\\rtf1 {\\*\\foo skipped {nested}}{\\stylesheet{x;}}kept{\\*\\bar}}",
         QStringLiteral("kept")},
        {"hidden text", "{\\rtf1 shown{\\v hidden} too}", QStringLiteral("shown too")},
        {"binary data", "{\\rtf1 a{\\*\\blob \\bin3 }}}b}c}", QStringLiteral("ac")},
        {"a missing closing brace", "{\\rtf1 {\\b cut short", QStringLiteral("cut short")},
        {"structure characters from outside", "{\\rtf1 a\\u-560?b\\u8233?c}", QStringLiteral("ab c")},
        {"text after the document", "{\\rtf1 in}out", QStringLiteral("in")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read(c.rtf).string(), c.text);
    }
}

// Data that is not RTF, or asks for more than the limits allow, is refused with a reason.
TEST(Rtf, RefusesWhatItCannotRead)
{
    // The counts are there to pass the reader's limits: 200 nested groups, 300 cells in a row,
    // 40000 fonts. The font size has twelve digits and is refused, unlike the ten-digit lengths
    // further up, which are read and clamped. RTF inside HTML is refused too, as the RTF header
    // does not come first.
    const struct
    {
        const char* name;
        QByteArray rtf;
        // A fragment of the message, so the wording around it may change without breaking the
        // test.
        const char* reason;
    } cases[] = {
        {"empty", QByteArray(), "not RTF"},
        {"plain text", "hello", "not RTF"},
        {"another format", "<html>{\\rtf1}</html>", "not RTF"},
        {"nested too deep", "{\\rtf1 " + QByteArray(200, '{') + "x" + QByteArray(200, '}') + "}",
         "deeper than"},
        {"a number too long", "{\\rtf1 \\fs123456789012 x}", "number"},
        {"negative binary length", "{\\rtf1 \\bin-5 x}", "negative"},
        {"too many cells in a row", "{\\rtf1 \\trowd" + QByteArray("\\cellx10").repeated(300) + "}", "cells"},
        {"too many fonts", "{\\rtf1 {\\fonttbl" + QByteArray("{\\f1 A;}").repeated(40000) + "}}", "fonts"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        // Calls the reader directly, because the read helper would report the null result as a
        // failure.
        EXPECT_TRUE(RtfReader::read(c.rtf, &error).isNull());
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
    }
}

} // namespace
