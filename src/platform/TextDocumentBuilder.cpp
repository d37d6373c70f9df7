#include "platform/TextDocumentBuilder.h"

#include <algorithm>

#include <QTextDocument>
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

TextDocumentBuilder::TextDocumentBuilder(QTextDocument& document) : mCursor(&document) {}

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
    mCursor = table.lastCursorPosition();
    mCursor.movePosition(QTextCursor::NextBlock);
    mFreshBlock = true;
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
