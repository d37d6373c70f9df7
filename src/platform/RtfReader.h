#pragma once

#include <QByteArray>
#include <QString>

#include "platform/AttributedString.h"

namespace pf {

// Reads RTF into rich text: the font and colour tables; bold, italic, underline (with its colour),
// strike-through, size, font, text and background colour, super- and subscript, letter spacing and
// stroked text; alignment, indents, paragraph and line spacing and tab stops; paragraph and line
// breaks and tabs; \'hh in the code page the document or its font declares, \uN with its fallback
// count, and simple tables (\trowd ... \cell ... \row). Destinations it does not know ({\* ...} and
// the known non-text ones: pictures, objects, headers, style sheets ...) are skipped.
//
// RTF comes from outside (documents, the clipboard), so the reader sets limits: input size, group
// nesting, text length, table size, table entries. Past a limit, or when the data is not RTF at all,
// the result is a null string and the reason; a missing closing brace at the end is forgiven.
class RtfReader
{
public:
    static constexpr qsizetype kMaxInputSize = 64 * 1024 * 1024;
    static constexpr int kMaxGroupDepth = 128;
    static constexpr qsizetype kMaxTextLength = 16 * 1024 * 1024;
    static constexpr int kMaxTableEntries = 32768;
    static constexpr int kMaxTableColumns = 256;
    static constexpr int kMaxTableCells = 100000;

    [[nodiscard]] static AttributedString read(const QByteArray& data, QString* error = nullptr);
};

} // namespace pf
