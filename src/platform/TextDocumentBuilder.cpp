#include "platform/TextDocumentBuilder.h"

#include <algorithm>

#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>

namespace pf {

namespace {

// Qt's marks of a frame's start and end.
constexpr char16_t kFrameStart = 0xFDD0;
constexpr char16_t kFrameEnd = 0xFDD1;
constexpr char16_t kObject = 0xFFFC;

bool isParagraphEnd(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator;
}

bool isStructure(QChar c)
{
    return isParagraphEnd(c) || c == kFrameStart || c == kFrameEnd || c == kObject || c == u'\0';
}

} // namespace

TextDocumentBuilder::TextDocumentBuilder(QTextDocument& document) : mDocument(document), mCursor(&document)
{
    mCursor.beginEditBlock();
}

TextDocumentBuilder::~TextDocumentBuilder()
{
    // The edit belongs to the document, so any cursor on it ends it.
    QTextCursor(&mDocument).endEditBlock();
}

void TextDocumentBuilder::beginBlock(const QTextBlockFormat& format, const QTextCharFormat& charFormat)
{
    if (mFreshBlock) {
        mCursor.setBlockFormat(format);
        // A cell's first paragraph shares its character format with the cell (spans, borders).
        if (mCursor.currentTable() && mCursor.atBlockStart() &&
            mCursor.currentTable()->cellAt(mCursor).firstCursorPosition() == mCursor)
            mCursor.mergeBlockCharFormat(charFormat);
        else
            mCursor.setBlockCharFormat(charFormat);
        mFreshBlock = false;
    } else {
        mCursor.insertBlock(format, charFormat);
    }
}

void TextDocumentBuilder::appendText(const QString& text, const QTextCharFormat& format)
{
    if (text.isEmpty())
        return;
    mFreshBlock = false;
    mCursor.insertText(hasStructure(text) ? withoutStructure(text) : text, format);
}

QTextTable* TextDocumentBuilder::insertTable(int rows, int columns, const QTextTableFormat& format)
{
    // Qt finds a table's cells only outside an edit, and then rescans every frame of the document. So
    // a table of the flow is built in a document of its own and joins the flow whole at its end;
    // tables inside it are built in place there.
    if (mTableDepth++ == 0) {
        mFlow = mCursor;
        mTableDocument = std::make_unique<QTextDocument>();
        mTableDocument->setUndoRedoEnabled(false);
        mCursor = QTextCursor(mTableDocument.get());
    }
    QTextTable* table = mCursor.insertTable(rows, columns, format);
    mFreshBlock = true;
    return table;
}

void TextDocumentBuilder::enterCell(QTextTable& table, int row, int column)
{
    mCursor = table.cellAt(row, column).firstCursorPosition();
    mFreshBlock = true;
}

void TextDocumentBuilder::endTable(QTextTable& table)
{
    mFreshBlock = true;
    if (--mTableDepth > 0) {
        mCursor = table.lastCursorPosition();
        mCursor.movePosition(QTextCursor::NextBlock);
        return;
    }
    // The table document is an empty paragraph, the table and the empty paragraph after it: the first
    // joins the flow's current paragraph, the last becomes the paragraph after the table.
    mCursor = mFlow;
    mCursor.insertFragment(QTextDocumentFragment(mTableDocument.get()));
    mTableDocument.reset();
}

QString TextDocumentBuilder::withoutStructure(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            continue;
        if (isParagraphEnd(c))
            result.append(u' ');
        else if (!isStructure(c))
            result.append(c);
    }
    return result;
}

bool TextDocumentBuilder::hasStructure(const QString& text)
{
    return std::any_of(text.begin(), text.end(), isStructure);
}

} // namespace pf
