#pragma once

#include <QString>
#include <memory>
#include <QTextCursor>

class QTextDocument;
class QTextTable;
class QTextBlockFormat;
class QTextCharFormat;
class QTextTableFormat;

namespace pf {

// Builds a document front to back: paragraphs with their formats and runs of text, and tables whose
// cells are flows built the same way. The text readers (archive, RTF) build through it, so outside
// input never reaches the document's structure characters.
//
//     TextDocumentBuilder builder(document);          // an empty document
//     builder.beginBlock(blockFormat, charFormat);    // takes the document's first, empty paragraph
//     builder.appendText(u"Title"_s, bold);
//     QTextTable* table = builder.insertTable(2, 7, tableFormat);
//     builder.enterCell(*table, 0, 0);                // a flow of its own: beginBlock, appendText ...
//     builder.endTable(*table);                       // back in the flow, in the paragraph after the table
class TextDocumentBuilder
{
public:
    // The whole build is one edit: Qt lays the document out and tells its watchers once, at the end.
    explicit TextDocumentBuilder(QTextDocument& document);
    ~TextDocumentBuilder();
    TextDocumentBuilder(const TextDocumentBuilder&) = delete;
    TextDocumentBuilder& operator=(const TextDocumentBuilder&) = delete;

    // Starts a paragraph. The first paragraph of a flow (a document, a cell, or the one after a table)
    // is the empty paragraph Qt gives the flow; later ones are inserted.
    void beginBlock(const QTextBlockFormat& format, const QTextCharFormat& charFormat);
    // Appends to the current paragraph. Characters that would end a paragraph or mark a frame are
    // left out: paragraphs come only from beginBlock.
    void appendText(const QString& text, const QTextCharFormat& format);

    // Inserts a table after the current paragraph; its cells are filled through enterCell, and
    // endTable returns to the flow around it. The table handed out is the one being built: it is gone
    // once endTable has put it into the document.
    QTextTable* insertTable(int rows, int columns, const QTextTableFormat& format);
    void enterCell(QTextTable& table, int row, int column);
    void endTable(QTextTable& table);

    // The text without the characters that carry a document's structure (paragraph and line ends
    // become spaces, frame marks and object marks go).
    [[nodiscard]] static QString withoutStructure(const QString& text);
    // Whether a text holds any of them.
    [[nodiscard]] static bool hasStructure(const QString& text);

private:
    QTextDocument& mDocument;
    QTextCursor mCursor;
    bool mFreshBlock = true;
    // The table being built and the flow it joins when it is done.
    std::unique_ptr<QTextDocument> mTableDocument;
    QTextCursor mFlow;
    int mTableDepth = 0;
};

} // namespace pf
