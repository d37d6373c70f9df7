#include "platform/AttributedString.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>

#include "platform/TextArchive.h"

namespace pf {

namespace {

std::shared_ptr<QTextDocument> newDocument()
{
    auto document = std::make_shared<QTextDocument>();
    document->setUndoRedoEnabled(false);
    return document;
}

// Gives the paragraph at a cursor the formats of a text's first paragraph. In a cell, the first
// paragraph's character format is the cell's own (spans, borders), so it takes them in.
void setFirstFormats(QTextCursor cursor, const QTextBlockFormat& block, const QTextCharFormat& characters)
{
    cursor.setBlockFormat(block);
    if (cursor.currentTable())
        cursor.mergeBlockCharFormat(characters);
    else
        cursor.setBlockCharFormat(characters);
}

// Inserts a whole text at a cursor, its first paragraph's formats included (Qt applies them only at
// the very start of a document, and there from the fragment, which may not have them).
void insertText(QTextCursor& cursor, const QTextDocument& text)
{
    const QTextBlock first = text.begin();
    const int start = cursor.position();
    // One edit: the document is laid out once at its end, not after each step.
    cursor.beginEditBlock();
    cursor.insertFragment(QTextDocumentFragment(&text));
    QTextCursor firstParagraph(cursor.document());
    firstParagraph.setPosition(start);
    setFirstFormats(firstParagraph, first.blockFormat(), first.charFormat());
    // Qt's document layout misses a paragraph's character format set after the paragraph was laid out.
    cursor.document()->markContentsDirty(start, cursor.position() - start);
    cursor.endEditBlock();
}

} // namespace

AttributedString::AttributedString(const QString& text, const QTextCharFormat& format,
                                   const QTextBlockFormat& blockFormat)
    : mDocument(newDocument())
{
    QTextCursor cursor(mDocument.get());
    cursor.setBlockFormat(blockFormat);
    cursor.setBlockCharFormat(format);
    // insertText starts a paragraph at each '\n' in the current block format.
    cursor.insertText(text, format);
}

AttributedString AttributedString::fromDocument(const QTextDocument& document)
{
    std::shared_ptr<QTextDocument> copy = newDocument();
    QTextCursor cursor(copy.get());
    insertText(cursor, document);
    return AttributedString(std::move(copy));
}

bool AttributedString::isEmpty() const
{
    return !mDocument || mDocument->characterCount() <= 1;
}

QString AttributedString::string() const
{
    return mDocument ? plainText(*mDocument) : QString();
}

QString AttributedString::plainText(const QTextDocument& document)
{
    QString text;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            text.append(u'\n');
        text.append(block.text());
    }
    return text;
}

QTextDocument& AttributedString::edit()
{
    if (!mDocument) {
        mDocument = newDocument();
    } else if (mDocument.use_count() > 1) {
        std::shared_ptr<QTextDocument> copy = newDocument();
        QTextCursor cursor(copy.get());
        insertText(cursor, *mDocument);
        mDocument = std::move(copy);
    }
    return *mDocument;
}

void AttributedString::append(const QString& text, const QTextCharFormat& format)
{
    QTextCursor cursor(&edit());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text, format);
}

void AttributedString::append(const AttributedString& other)
{
    if (other.isNull())
        return;
    // Hold the other text: appending a string to itself detaches first.
    const std::shared_ptr<QTextDocument> source = other.mDocument;
    QTextCursor cursor(&edit());
    cursor.movePosition(QTextCursor::End);
    cursor.insertFragment(QTextDocumentFragment(source.get()));
}

QTextTable* AttributedString::appendTable(int rows, int columns, const QTextTableFormat& format)
{
    QTextCursor cursor(&edit());
    cursor.movePosition(QTextCursor::End);
    return cursor.insertTable(rows, columns, format);
}

QList<const QTextTable*> AttributedString::tables() const
{
    QList<const QTextTable*> result;
    if (!mDocument)
        return result;
    for (QTextFrame* frame : mDocument->rootFrame()->childFrames()) {
        if (const auto* table = qobject_cast<const QTextTable*>(frame))
            result.append(table);
    }
    return result;
}

QTextTable* AttributedString::editTable(qsizetype index)
{
    if (!mDocument || index < 0)
        return nullptr;
    const QList<QTextFrame*> frames = edit().rootFrame()->childFrames();
    qsizetype found = 0;
    for (QTextFrame* frame : frames) {
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            if (found++ == index)
                return table;
        }
    }
    return nullptr;
}

AttributedString AttributedString::cellText(const QTextTableCell& cell)
{
    if (!cell.isValid())
        return {};
    QTextCursor selection = cell.firstCursorPosition();
    selection.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    std::shared_ptr<QTextDocument> copy = newDocument();
    QTextCursor cursor(copy.get());
    cursor.insertFragment(QTextDocumentFragment(selection));
    // Without the cell's own attributes, which only a cell has.
    const QTextBlock first = cell.firstCursorPosition().block();
    QTextCharFormat characters = first.charFormat();
    for (int property = QTextFormat::TableCellRowSpan; property <= QTextFormat::TableCellRightBorderBrush;
         ++property)
        characters.clearProperty(property);
    characters.clearProperty(QTextFormat::ObjectIndex);
    characters.clearProperty(QTextFormat::ObjectType);
    setFirstFormats(QTextCursor(copy.get()), first.blockFormat(), characters);
    return AttributedString(std::move(copy));
}

void AttributedString::setCellText(QTextTable& table, int row, int column, const AttributedString& text)
{
    const QTextTableCell cell = table.cellAt(row, column);
    if (!cell.isValid())
        return;
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    if (text.isNull()) {
        cursor.setBlockFormat({});
        return;
    }
    const std::shared_ptr<QTextDocument> source = text.mDocument;
    insertText(cursor, *source);
}

void AttributedString::copyInto(QTextDocument& document) const
{
    document.clear();
    if (!mDocument)
        return;
    QTextCursor cursor(&document);
    insertText(cursor, *mDocument);
}

bool operator==(const AttributedString& a, const AttributedString& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.mDocument == b.mDocument || TextArchive::write(a) == TextArchive::write(b);
}

} // namespace pf
