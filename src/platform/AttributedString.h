#pragma once

#include <memory>

#include <QList>
#include <QMetaType>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextTableFormat>

class QTextDocument;
class QTextTable;
class QTextTableCell;

namespace pf {

// Rich text as a value: paragraphs with their block formats, runs of characters with their character
// formats (font, size, weight, slant, underline, colour, stroke ...; see TextAttributes for the
// attributes Qt's formats lack) and tables whose cells hold paragraphs of their own. It is what the
// model, the archive, RTF, the clipboard and undo pass around. Copies are cheap and independent
// (copy on write). A default-constructed string is null ("no text"), which differs from the empty
// text. Main thread only, like the QTextDocument inside.
//
// Reading goes through document(): blocks with QTextDocument::begin()/QTextBlock::next() (cells'
// paragraphs included, in order), top-level tables with tables(), a cell's text with cellText().
//
// Tables. A table is a QTextTable in the string's document. Build one with appendTable, which
// returns the table to fill; the pointer stays valid until the string is copied from or changed by
// any other call, so fill the table first:
//
//     pf::AttributedString month;
//     QTextTableFormat format;                           // borders, spacing, column widths ...
//     format.setBorderCollapse(true);
//     QTextTable* table = month.appendTable(8, 7, format);
//     table->mergeCells(0, 0, 1, 7);                    // a heading across the seven columns
//     pf::AttributedString::setCellText(*table, 0, 0, pf::AttributedString(u"March"_s, headingFormat));
//     QTextTableCellFormat cell;                        // per-edge borders, padding, background
//     cell.setTopBorder(1);
//     table->cellAt(2, 0).setFormat(cell);
//
// and read one back with tables() and cellText() (editTable(i) gives a table to change later):
//
//     for (const QTextTable* table : text.tables())
//         QString day = pf::AttributedString::cellText(table->cellAt(2, 3)).string();
//
// Equality compares what the text archive keeps (every attribute of TextArchive's vocabulary).
class AttributedString
{
public:
    AttributedString() = default;
    // The text in one character format; '\n' starts a new paragraph, each in the block format.
    explicit AttributedString(const QString& text, const QTextCharFormat& format = {},
                              const QTextBlockFormat& blockFormat = {});
    // A copy of a document's text: its paragraphs, formats and tables, not its settings or layout.
    [[nodiscard]] static AttributedString fromDocument(const QTextDocument& document);

    [[nodiscard]] bool isNull() const { return !mDocument; }
    // Null, or without characters (one empty paragraph).
    [[nodiscard]] bool isEmpty() const;
    // The characters: the paragraphs' texts (each cell's paragraphs included) joined by '\n'.
    [[nodiscard]] QString string() const;
    [[nodiscard]] qsizetype length() const { return string().size(); }
    // The characters of a document, as string() gives them.
    [[nodiscard]] static QString plainText(const QTextDocument& document);

    // The rich text to read; null for a null string.
    [[nodiscard]] const QTextDocument* document() const { return mDocument.get(); }
    // The rich text to change, detached from every copy (a null string becomes the empty text).
    [[nodiscard]] QTextDocument& edit();

    // Appends text (each '\n' starting a paragraph) or another string at the end.
    void append(const QString& text, const QTextCharFormat& format = {});
    void append(const AttributedString& other);

    // Appends a table of rows x columns after the last paragraph; see the class comment.
    QTextTable* appendTable(int rows, int columns, const QTextTableFormat& format = {});
    // The tables of the top level, in order (cells may hold tables of their own).
    [[nodiscard]] QList<const QTextTable*> tables() const;
    // A top-level table to change (detaching the text from its copies first); null past the last.
    [[nodiscard]] QTextTable* editTable(qsizetype index);
    // A copy of a cell's paragraphs.
    [[nodiscard]] static AttributedString cellText(const QTextTableCell& cell);
    // Replaces a cell's paragraphs by the text's, formats included.
    static void setCellText(QTextTable& table, int row, int column, const AttributedString& text);

    // Replaces a document's content by a copy of this text; the document's own settings (default
    // font, margins, layout device) stay. A null string leaves the document empty.
    void copyInto(QTextDocument& document) const;

    friend bool operator==(const AttributedString& a, const AttributedString& b);

private:
    explicit AttributedString(std::shared_ptr<QTextDocument> document) : mDocument(std::move(document)) {}

    std::shared_ptr<QTextDocument> mDocument;
};

} // namespace pf

Q_DECLARE_METATYPE(pf::AttributedString)
