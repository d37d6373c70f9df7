#pragma once

#include <QByteArray>
#include <QString>

#include "platform/AttributedString.h"

namespace pf {

// Our own archive of rich text (the native document's "KeyedData", the clipboard, undo): a CBOR map
//   {"format": "attributed-text", "version": 1, "charFormats": [...], "blockFormats": [...], "flow": [...]}
// whose flow lists paragraphs ({"block", "charFormat", "runs": [[text, charFormat], ...]}) and tables
// ({"table": format, "rows", "columns", "cells": [{"row", "column", "rowSpan", "columnSpan", "format",
// "flow"}]}). Formats are maps of named attributes from a fixed vocabulary (fonts, decoration, colours,
// stroke, letter and line spacing, alignment, line breaking, margins and indents, tabs, table and cell
// borders, padding and widths), so the archive keeps every attribute the program sets and does not
// depend on Qt's property numbers. Readers of this version ignore names they do not know.
class TextArchive
{
public:
    static constexpr int kVersion = 1;
    // The largest letter spacing and stroke width (points, either sign) an archive holds.
    static constexpr double kMaxLetterSpacing = 10000;
    static constexpr double kMaxStrokeWidth = 1000;

    // The archive of a text; empty for a null string.
    [[nodiscard]] static QByteArray write(const AttributedString& text);
    // The text of an archive. Data that is not an archived text of ours, of a newer version, or
    // damaged gives a null string and the reason.
    [[nodiscard]] static AttributedString read(const QByteArray& data, QString* error = nullptr);
    // The text of an archive read into `document` in place of its text, its own settings (fonts,
    // margins, layout) kept: no copy of the text is made. On failure, false and the reason; the
    // document then holds part of the text.
    [[nodiscard]] static bool readInto(const QByteArray& data, QTextDocument& document,
                                       QString* error = nullptr);
};

} // namespace pf
