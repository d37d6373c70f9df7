/*
 * Turns bytes of unknown or named encoding into text, and Windows-1252 text back into bytes.
 * decode goes by a byte order mark, else tries UTF-8 and then Windows-1252, and rejects text with
 * control characters; fromCharset tries the named set first and ends in the same two guesses. Both
 * rely on decodeStrictly giving nothing instead of replacement characters, so that a wrong guess
 * shows. wholeLines works on the bytes, before any decoding.
 */
#include "merge/mrg_TextDecoding.h"

#include <algorithm>
#include <array>
#include <optional>

#include <QStringDecoder>

namespace mrg_TextDecoding {

namespace {

// 0x80 to 0x9F of Windows-1252; 0 marks the undefined bytes.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::optional<QString> decodeStrictly(const QByteArray& bytes, QStringConverter::Encoding encoding)
{
    // Stateless makes a sequence cut off at the end an error too. The decoding runs as the result
    // is converted to QString, so hasError has to be asked after that.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

bool isText(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r' && u != u'\v' && u != u'\f')
            return false;
    }
    return true;
}

} // namespace

QString fromWindows1252(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        if (b >= 0x80 && b < 0xA0 && kHighControls[b - 0x80] != 0)
            text.append(QChar(kHighControls[b - 0x80]));
        else
            text.append(QChar(char16_t(b)));
    }
    return text;
}

bool decode(const QByteArray& bytes, QString* text, bool* asWindows1252)
{
    std::optional<QString> decoded;
    if (asWindows1252)
        *asWindows1252 = false;
    if (const std::optional<QStringConverter::Encoding> bom = QStringConverter::encodingForData(bytes);
        bom && (bytes.startsWith("\xEF\xBB\xBF") || *bom != QStringConverter::Utf8)) {
        // The decoder drops the mark itself.
        decoded = decodeStrictly(bytes, *bom);
    } else {
        decoded = decodeStrictly(bytes, QStringConverter::Utf8);
        if (!decoded) {
            decoded = fromWindows1252(bytes);
            if (asWindows1252)
                *asWindows1252 = true;
        }
    }
    // Only the branch with a mark can leave decoded empty: such a file is not tried in another
    // encoding. On failure *text stays as it was.
    if (!decoded || !isText(*decoded))
        return false;
    if (text)
        *text = std::move(*decoded);
    return true;
}

QByteArray toWindows1252(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const auto high = std::find(kHighControls.begin(), kHighControls.end(), u);
        // The test for 0x100 keeps U+0000 from matching the table's 0 entries, which would turn it
        // into 0x81. U+20AC stands first in the table and gives 0x80. Characters not in the table
        // keep only their low byte, so the text has to come from fromWindows1252.
        bytes.append(u >= 0x100 && high != kHighControls.end() ? char(0x80 + (high - kHighControls.begin()))
                                                               : char(u));
    }
    return bytes;
}

QByteArray wholeLines(const QByteArray& bytes)
{
    // The line feed in the encoding a byte order mark names, and the size of its code unit.
    QByteArray lineFeed("\n");
    // The UTF-32 mark FF FE 00 00 begins with the UTF-16 mark FF FE, so it is tested first.
    if (bytes.startsWith(QByteArray("\xFF\xFE\0\0", 4)))
        lineFeed = QByteArray("\n\0\0\0", 4);
    else if (bytes.startsWith(QByteArray("\0\0\xFE\xFF", 4)))
        lineFeed = QByteArray("\0\0\0\n", 4);
    else if (bytes.startsWith("\xFF\xFE"))
        lineFeed = QByteArray("\n\0", 2);
    else if (bytes.startsWith("\xFE\xFF"))
        lineFeed = QByteArray("\0\n", 2);
    // A match counts only at a multiple of the unit. In little-endian UTF-16, U+0A05 and U+0100
    // are 05 0A 00 01, which holds 0A 00 at an odd offset without being a line feed.
    const qsizetype unit = lineFeed.size();
    for (qsizetype at = bytes.lastIndexOf(lineFeed); at >= 0;
         at = at > 0 ? bytes.lastIndexOf(lineFeed, at - 1) : -1)
        if (at % unit == 0)
            return bytes.left(at + unit);
    return {};
}

QString fromCharset(const QByteArray& bytes, const QString& charset)
{
    const QString name = charset.trimmed().toLower();
    if (name == u"windows-1252" || name == u"cp1252")
        return fromWindows1252(bytes);
    if (name == u"iso-8859-1" || name == u"latin1" || name == u"us-ascii")
        return QString::fromLatin1(bytes);
    if (!name.isEmpty() && name != u"utf-8") {
        // Qt's own encodings, and with its ICU support every other (Shift_JIS, EUC-KR, Big5 ...).
        QStringDecoder decoder(name.toLatin1().constData(), QStringConverter::Flag::Stateless);
        if (decoder.isValid()) {
            QString text = decoder.decode(bytes);
            if (!decoder.hasError())
                return text;
        }
    }
    if (std::optional<QString> text = decodeStrictly(bytes, QStringConverter::Utf8))
        return *text;
    return fromWindows1252(bytes);
}

} // namespace mrg_TextDecoding
