#pragma once

#include <QByteArray>

#include "platform/AttributedString.h"

namespace pf {

// Writes rich text as RTF (7-bit, code page 1252 with \uN for everything beyond ASCII): the fonts
// and colours used, the character and paragraph attributes RtfReader reads, and tables as RTF rows
// (tables inside cells are written as their paragraphs). Empty for a null string.
class RtfWriter
{
public:
    [[nodiscard]] static QByteArray write(const AttributedString& text);
};

} // namespace pf
