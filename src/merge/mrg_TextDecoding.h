#pragma once

#include <QByteArray>
#include <QString>

// Text files of unknown encoding, as merge data comes from spreadsheets and address books.
namespace mrg_TextDecoding {

// The bytes as text: by their byte-order mark (UTF-8, UTF-16 and UTF-32 in either order), else as
// UTF-8 when they are valid UTF-8, else as Windows-1252. False when the result is not text (it holds
// NUL or other control characters than tab, line and page breaks).
// asWindows1252, when given, tells whether they were read by that last resort.
[[nodiscard]] bool decode(const QByteArray& bytes, QString* text, bool* asWindows1252 = nullptr);

// Windows-1252 to text; the five bytes the code page leaves undefined keep their C1 code points.
[[nodiscard]] QString fromWindows1252(const QByteArray& bytes);
// The bytes fromWindows1252 read the text from.
[[nodiscard]] QByteArray toWindows1252(const QString& text);

// The bytes up to the end of their last whole line, for a file read only in part: in the encoding
// the byte-order mark names, else as bytes of an ASCII superset. Empty without a line feed.
[[nodiscard]] QByteArray wholeLines(const QByteArray& bytes);

// Bytes in a named character set (a vCard's CHARSET); unknown names read as UTF-8 when valid, else
// as Windows-1252.
[[nodiscard]] QString fromCharset(const QByteArray& bytes, const QString& charset);

} // namespace mrg_TextDecoding
