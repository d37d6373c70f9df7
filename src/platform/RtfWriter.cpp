/*
 * Builds RTF bytes by walking a text document once and collecting the body before the header.
 * While paragraphs, runs and tables are written, fontIndex and colorIndex hand out numbers and
 * grow the font and colour lists; the header is put together afterwards, when both lists are
 * complete, and the body is appended to it. Paragraphs at the top level and in table cells go
 * through the same flow writer, which leaves the last paragraph open so that its caller decides
 * how it ends. A Writer serves one document, since its body and lists are never reset.
 */
#include "platform/RtfWriter.h"

#include <cmath>

#include <QStringEncoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include "platform/Fonts.h"
#include "platform/TextAttributes.h"

namespace pf {

namespace {

// RTF measures most lengths in twips, twentieths of a point.
constexpr double kTwipsPerPoint = 20;
// A column without a width of its own.
constexpr double kDefaultColumnWidth = 72;
// What percentages of a table's width refer to: the text width of a letter page.
constexpr double kReferenceTableWidth = 468;

// Rounds to the nearest whole twip, as RTF parameters are integers: 7.25 points give 145.
int twips(double points)
{
    return int(std::lround(points * kTwipsPerPoint));
}

// Holds the body and both tables while one document is written. The numbers handed out during the
// walk are positions in the lists, so entries may be appended but not moved or removed.
class Writer
{
public:
    QByteArray write(const QTextDocument& document)
    {
        // Font 0 is the default font, so text without a family reads back in the user font.
        fontIndex(Fonts::userFontFamily());
        // Must run before the header below is put together: fonts and colours enter their lists
        // only as the body meets them. With the header first, the body would refer to entries
        // missing from the tables.
        writeFlow(document.rootFrame()->begin(), false);
        QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
        for (qsizetype i = 0; i < mFonts.size(); ++i) {
            rtf += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
            // A semicolon ends a font's entry, so one inside the name is written as its hex code.
            rtf += escaped(mFonts[i]).replace(";", "\\'3b");
            rtf += ";}";
        }
        // The lone semicolon after \colortbl is the empty entry 0, the automatic colour, which is
        // why colorIndex counts from 1.
        rtf += "}\n{\\colortbl;";
        for (const QColor& color : mColors) {
            rtf += "\\red" + QByteArray::number(color.red()) + "\\green" + QByteArray::number(color.green()) +
                   "\\blue" + QByteArray::number(color.blue()) + ";";
        }
        rtf += "}\n";
        rtf += mBody;
        rtf += "}\n";
        return rtf;
    }

private:
    // Finds the family by its exact name or appends it; the linear search is also what keeps
    // duplicates out of the font table.
    int fontIndex(const QString& family)
    {
        const qsizetype index = mFonts.indexOf(family);
        if (index >= 0)
            return int(index);
        mFonts.append(family);
        return int(mFonts.size() - 1);
    }

    // Colour table entries start at 1; 0 is the automatic colour.
    int colorIndex(const QColor& color)
    {
        // Converted first, so a colour given in another model, such as HSV, is compared and stored
        // by its red, green and blue. The comparison leaves alpha out: two colours that differ
        // only in opacity share an entry.
        const QColor rgb = color.toRgb();
        for (qsizetype i = 0; i < mColors.size(); ++i) {
            if (mColors[i].rgb() == rgb.rgb())
                return int(i + 1);
        }
        mColors.append(rgb);
        return int(mColors.size());
    }

    QByteArray escaped(const QString& text)
    {
        QByteArray out;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            // These three characters are RTF syntax and would otherwise start a control word or
            // open or close a group.
            if (u == u'\\' || u == u'{' || u == u'}') {
                out += '\\';
                out += char(u);
            } else if (u == u'\t') {
                // The space belongs to the control word: it ends \tab, so a letter that follows is
                // not read as part of the word.
                out += "\\tab ";
            } else if (u == QChar::LineSeparator) {
                out += "\\line ";
            } else if (u == 0x00A0) {
                out += "\\~";
            } else if (u == 0x00AD) {
                out += "\\-";
            } else if (u == 0x2011) {
                out += "\\_";
            } else if (u < 0x20) {
                // Other control characters are dropped; the tab has been handled above.
                continue;
            } else if (u < 0x80) {
                out += char(u);
            } else {
                out += "\\u" + QByteArray::number(int(qint16(u)));
                const QByteArray fallback = mFallback.encode(QStringView(&c, 1));
                if (fallback.size() == 1 && !mFallback.hasError())
                    out += "\\'" + QByteArray::number(uchar(fallback[0]), 16).rightJustified(2, '0');
                else
                    out += '?';
                // Clears the error flag, so that one character outside the code page does not turn
                // the fallbacks after it into question marks.
                mFallback.resetState();
            }
        }
        return out;
    }

    // Writes the complete character state, not the difference from the run before. \plain first
    // resets the reader's state, so attributes that are not set need no word to turn them off.
    void charProperties(const QTextCharFormat& format)
    {
        QByteArray& out = mBody;
        const QStringList families = format.fontFamilies().toStringList();
        out += "\\plain\\f" + QByteArray::number(families.isEmpty() ? 0 : fontIndex(families.first()));
        // A format without a positive point size, such as one sized in pixels, gets the default
        // size.
        const double size =
            format.fontPointSize() > 0 ? format.fontPointSize() : TextAttributes::kDefaultPointSize;
        // \fs counts half points, so 12.5 points give \fs25; the lower bound keeps tiny sizes from
        // rounding to 0.
        out += "\\fs" + QByteArray::number(std::max(1L, std::lround(size * 2)));
        if (format.fontWeight() >= QFont::DemiBold)
            out += "\\b";
        if (format.fontItalic())
            out += "\\i";
        switch (format.underlineStyle()) {
        case QTextCharFormat::NoUnderline:
            break;
        case QTextCharFormat::DotLine:
            out += "\\uld";
            break;
        case QTextCharFormat::DashUnderline:
            out += "\\uldash";
            break;
        case QTextCharFormat::DashDotLine:
            out += "\\uldashd";
            break;
        case QTextCharFormat::DashDotDotLine:
            out += "\\uldashdd";
            break;
        case QTextCharFormat::WaveUnderline:
            out += "\\ulwave";
            break;
        // Takes the single underline and any style that has no word above.
        default:
            out += "\\ul";
            break;
        }
        if (format.underlineColor().isValid())
            out += "\\ulc" + QByteArray::number(colorIndex(format.underlineColor()));
        if (format.fontStrikeOut())
            out += "\\strike";
        if (format.foreground().style() != Qt::NoBrush)
            out += "\\cf" + QByteArray::number(colorIndex(format.foreground().color()));
        if (format.background().style() != Qt::NoBrush)
            out += "\\cb" + QByteArray::number(colorIndex(format.background().color()));
        if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            out += "\\super";
        else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
            out += "\\sub";
        if (format.fontCapitalization() == QFont::AllUppercase)
            out += "\\caps";
        else if (format.fontCapitalization() == QFont::SmallCaps)
            out += "\\scaps";
        // Only absolute spacing is written, as percentage spacing has no fixed length. \expnd
        // counts quarter points and \expndtw twips: 1.5 points give \expnd6\expndtw30.
        if (format.hasProperty(QTextFormat::FontLetterSpacing) &&
            format.fontLetterSpacingType() == QFont::AbsoluteSpacing && format.fontLetterSpacing() != 0) {
            const double spacing = format.fontLetterSpacing();
            out += "\\expnd" + QByteArray::number(std::lround(spacing * 4)) + "\\expndtw" +
                   QByteArray::number(twips(spacing));
        }
        const double stroke = TextAttributes::strokeWidth(format);
        if (stroke != 0) {
            // The stroke width in twentieths of the percentage; positive strokes are outlines only.
            out += stroke > 0 ? "\\outl" : "\\outl0";
            out += "\\strokewidth" + QByteArray::number(std::lround(stroke * kTwipsPerPoint));
            if (TextAttributes::strokeColor(format).isValid())
                out += "\\strokec" + QByteArray::number(colorIndex(TextAttributes::strokeColor(format)));
        }
        // Ends the last control word. Without it, text starting with a letter or digit would be
        // read as part of that word; readers swallow the space itself.
        out += ' ';
    }

    // Begins with \pard, which resets the paragraph state, so nothing carries over from the
    // paragraph before. That also clears \intbl, so it is repeated for each paragraph in a cell.
    void paragraphProperties(const QTextBlockFormat& format, bool inTable)
    {
        QByteArray& out = mBody;
        out += "\\pard";
        if (inTable)
            out += "\\intbl";
        if (format.hasProperty(QTextFormat::BlockAlignment)) {
            const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
            if (alignment & Qt::AlignHCenter)
                out += "\\qc";
            else if (alignment & Qt::AlignRight)
                out += "\\qr";
            else if (alignment & Qt::AlignJustify)
                out += "\\qj";
            else
                out += "\\ql";
        }
        // Zero lengths are left out because \pard has already set them to zero.
        const auto length = [&](const char* word, int property) {
            if (format.hasProperty(property) && format.doubleProperty(property) != 0)
                out += QByteArray("\\") + word + QByteArray::number(twips(format.doubleProperty(property)));
        };
        length("li", QTextFormat::BlockLeftMargin);
        length("ri", QTextFormat::BlockRightMargin);
        length("fi", QTextFormat::TextIndent);
        length("sb", QTextFormat::BlockTopMargin);
        length("sa", QTextFormat::BlockBottomMargin);
        switch (format.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            // With \slmult1 the value counts 240ths of single spacing: 150 percent gives \sl360.
            out += "\\sl" + QByteArray::number(std::lround(format.lineHeight() * 240 / 100)) + "\\slmult1";
            break;
        case QTextBlockFormat::FixedHeight:
            // The sign carries the meaning: a negative \sl is an exact height, a positive one, as
            // for the minimum height below, is at least that much. 14 points give \sl-280 here and
            // \sl280 there.
            out += "\\sl-" + QByteArray::number(twips(format.lineHeight())) + "\\slmult0";
            break;
        case QTextBlockFormat::MinimumHeight:
            out += "\\sl" + QByteArray::number(twips(format.lineHeight())) + "\\slmult0";
            break;
        case QTextBlockFormat::LineDistanceHeight:
            out += "\\slleading" + QByteArray::number(twips(format.lineHeight()));
            break;
        default:
            break;
        }
        if (format.layoutDirection() == Qt::RightToLeft)
            out += "\\rtlpar";
        // The word for the kind applies to the \tx that follows it, so it has to come first. A
        // left tab is the default and needs none.
        for (const QTextOption::Tab& tab : format.tabPositions()) {
            if (tab.type == QTextOption::RightTab)
                out += "\\tqr";
            else if (tab.type == QTextOption::CenterTab)
                out += "\\tqc";
            else if (tab.type == QTextOption::DelimiterTab)
                out += "\\tqdec";
            out += "\\tx" + QByteArray::number(twips(tab.position));
        }
    }

    void writeParagraph(const QTextBlock& block, bool inTable)
    {
        paragraphProperties(block.blockFormat(), inTable);
        // The paragraph's own character format comes first, so an empty paragraph still carries
        // its font and size. Each run below replaces it, starting from \plain.
        charProperties(block.charFormat());
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            charProperties(fragment.charFormat());
            mBody += escaped(fragment.text());
        }
    }

    // Writes a flow's paragraphs and tables; inside a table's cell, tables are written as paragraphs.
    // Answers whether anything was written (so a cell ends its last paragraph with \cell, not \par).
    bool writeFlow(QTextFrame::iterator it, bool inTable)
    {
        // True while the last paragraph still lacks its end. \par is written only when something
        // follows: paragraphs a, b and c give a\par b\par c, and a cell can then close c with
        // \cell.
        bool paragraphOpen = false;
        for (; !it.atEnd(); ++it) {
            QTextFrame* frame = it.currentFrame();
            auto* table = qobject_cast<QTextTable*>(frame);
            if (table && !inTable) {
                if (paragraphOpen)
                    mBody += "\\par\n";
                writeTable(*table);
                // The table's last \row has ended everything before it, so the next paragraph must
                // not begin with another \par.
                paragraphOpen = false;
            } else if (frame) {
                for (QTextFrame::iterator inner = frame->begin(); !inner.atEnd(); ++inner) {
                    if (inner.currentBlock().isValid()) {
                        if (paragraphOpen)
                            mBody += "\\par\n";
                        writeParagraph(inner.currentBlock(), inTable);
                        paragraphOpen = true;
                    }
                }
            } else if (it.currentBlock().isValid()) {
                if (paragraphOpen)
                    mBody += "\\par\n";
                writeParagraph(it.currentBlock(), inTable);
                paragraphOpen = true;
            }
        }
        return paragraphOpen;
    }

    // Gives one width in points for each column. Surplus constraints are ignored, and columns with
    // a variable or missing constraint keep the default. 25 percent of the reference width gives
    // 117 points.
    QList<double> columnWidths(const QTextTable& table) const
    {
        QList<double> widths(table.columns(), kDefaultColumnWidth);
        const QList<QTextLength> constraints = table.format().columnWidthConstraints();
        for (qsizetype i = 0; i < constraints.size() && i < widths.size(); ++i) {
            if (constraints[i].type() == QTextLength::FixedLength)
                widths[i] = constraints[i].rawValue();
            else if (constraints[i].type() == QTextLength::PercentageLength)
                widths[i] = constraints[i].rawValue() * kReferenceTableWidth / 100;
        }
        return widths;
    }

    void cellBorders(const QTextTableCellFormat& format)
    {
        // Pairs each side's border word with its width and brush so that one loop can write all
        // four.
        const struct
        {
            const char* word;
            qreal width;
            QBrush brush;
        } sides[] = {{"\\clbrdrt", format.topBorder(), format.topBorderBrush()},
                     {"\\clbrdrl", format.leftBorder(), format.leftBorderBrush()},
                     {"\\clbrdrb", format.bottomBorder(), format.bottomBorderBrush()},
                     {"\\clbrdrr", format.rightBorder(), format.rightBorderBrush()}};
        for (const auto& side : sides) {
            // A side without width gets no words at all, which leaves the cell without a border
            // there.
            if (side.width <= 0)
                continue;
            mBody += side.word;
            mBody += "\\brdrs\\brdrw" + QByteArray::number(twips(side.width));
            if (side.brush.style() != Qt::NoBrush)
                mBody += "\\brdrcf" + QByteArray::number(colorIndex(side.brush.color()));
        }
    }

    // Writes each row as a definition, with the cells' properties and right edges, followed by the
    // cells' contents. Both loops go over every grid column, because readers match the \cell marks
    // to the \cellx edges by count.
    void writeTable(const QTextTable& table)
    {
        const QList<double> widths = columnWidths(table);
        for (int row = 0; row < table.rows(); ++row) {
            mBody += "\\trowd\\trgaph0";
            double right = 0;
            for (int column = 0; column < table.columns(); ++column) {
                const QTextTableCell cell = table.cellAt(row, column);
                // The grid position where a span starts gets the "first" word, the other positions
                // it covers the "merged" word. cellAt returns the spanning cell for all of them,
                // so comparing its own column tells them apart; rows work likewise.
                if (cell.columnSpan() > 1)
                    mBody += cell.column() == column ? "\\clmgf" : "\\clmrg";
                if (cell.rowSpan() > 1)
                    mBody += cell.row() == row ? "\\clvmgf" : "\\clvmrg";
                cellBorders(cell.format().toTableCellFormat());
                // \cellx takes the right edge from the start of the row, not the width: columns of
                // 72 and 117 points give \cellx1440 and \cellx3780. Rounding the running sum keeps
                // rounding errors from adding up.
                right += widths[column];
                mBody += "\\cellx" + QByteArray::number(twips(right));
            }
            mBody += '\n';
            for (int column = 0; column < table.columns(); ++column) {
                const QTextTableCell cell = table.cellAt(row, column);
                // Contents are written only where the cell starts. Covered positions get an empty
                // paragraph, so text in a spanning cell appears once.
                if (cell.row() == row && cell.column() == column) {
                    if (!writeFlow(cell.begin(), true))
                        mBody += "\\pard\\intbl";
                } else {
                    mBody += "\\pard\\intbl";
                }
                mBody += "\\cell\n";
            }
            mBody += "\\row\n";
        }
    }

    QByteArray mBody;
    QStringList mFonts;
    QList<QColor> mColors;
    // Stateless, as each call in escaped encodes a single unit that has nothing to do with the one
    // before.
    QStringEncoder mFallback{"windows-1252", QStringEncoder::Flag::Stateless};
};

} // namespace

QByteArray RtfWriter::write(const AttributedString& text)
{
    // A null string gives no bytes at all, whereas an empty document still gives a complete RTF
    // file with its header.
    if (text.isNull())
        return {};
    return Writer().write(*text.document());
}

} // namespace pf
