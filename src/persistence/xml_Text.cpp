/*
 * Converts between plain strings, Mac Roman bytes and stored XML markup, whose references stay
 * undecoded. Two readings of a numeric reference coexist: SubEntities, SubEntitiesText, DecodeText
 * and DecodeToBytes treat the number as a Mac Roman byte, while Escape, Sanitize and Decode treat
 * it as a Unicode code point, so writer and reader must come from the same group. The decoders
 * share scanMarkup, which splits markup into literal runs and references; AppendSanitized has its
 * own loop because it must also act on other special characters. Both rely on readReference to
 * decide what counts as a reference. The functions keep no state between calls.
 */
#include "persistence/xml_Text.h"

#include <algorithm>
#include <optional>

#include <QList>

#include "platform/MacRoman.h"

namespace {

// Longest reference looked at; anything longer is not a reference but a stray '&'.
constexpr qsizetype kMaxReferenceLength = 40;

// A default-constructed value means "no reference", with kind None and length 0; callers test kind
// before they use the other fields.
struct Reference
{
    enum Kind
    {
        None,
        Named,
        Number
    } kind = None;
    qsizetype length = 0; // bytes from '&' through ';'
    QByteArrayView name;
    // Byte readers take the low 8 bits and ignore overflow; code point readers must check overflow
    // before they narrow the value.
    quint64 value = 0; // wraps around: the low bits stay exact
    bool overflow = false;
};

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isNameChar(char c)
{
    return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_' || c == ':';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads the reference that starts with the '&' at `start`; kind None when there is none.
Reference readReference(QByteArrayView s, qsizetype start)
{
    Reference ref;
    // The limit counts the '&' and the ';', so the closing ';' must lie within the first 40 bytes.
    const qsizetype end = std::min(s.size(), start + kMaxReferenceLength);
    qsizetype i = start + 1;
    if (i < end && s[i] == '#') {
        ++i;
        const bool hex = i < end && (s[i] == 'x' || s[i] == 'X');
        if (hex)
            ++i;
        const qsizetype digitsStart = i;
        for (; i < end; ++i) {
            const int digit = hex ? hexValue(s[i]) : (s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : -1);
            if (digit < 0)
                break;
            // Unsigned arithmetic wraps modulo 2^64, which leaves the low 8 bits right for any
            // number of digits. The overflow flag has to stick: a long number can wrap back to a
            // small value, but it passes 0x10FFFF before it can wrap.
            ref.value = ref.value * (hex ? 16 : 10) + quint64(digit);
            ref.overflow = ref.overflow || ref.value > 0x10FFFF;
        }
        // Rejects "&#;" and "&#x;", which have no digits, and numbers cut off by the end of the
        // text or by the length limit.
        if (i == digitsStart || i >= end || s[i] != ';')
            return {};
        ref.kind = Reference::Number;
    } else {
        const qsizetype nameStart = i;
        // Names are matched in ASCII only, so an '&' followed by a non-ASCII letter counts as a
        // stray one.
        if (i >= end || !(isAsciiLetter(s[i]) || s[i] == '_' || s[i] == ':'))
            return {};
        while (i < end && isNameChar(s[i]))
            ++i;
        if (i >= end || s[i] != ';')
            return {};
        ref.kind = Reference::Named;
        ref.name = s.sliced(nameStart, i - nameStart);
    }
    // Here i stands on the ';'. For "&#65;" at start 0, i is 4 and the length 5.
    ref.length = i + 1 - start;
    return ref;
}

// The character of a predefined entity, or 0.
char predefinedEntity(QByteArrayView name)
{
    // The comparison is case-sensitive, so "LT" is not predefined. No entity stands for NUL, which
    // lets callers use the result directly as a condition.
    if (name == "lt")
        return '<';
    if (name == "gt")
        return '>';
    if (name == "amp")
        return '&';
    if (name == "apos")
        return '\'';
    if (name == "quot")
        return '"';
    return 0;
}

// The entity that stands for one of the five special characters, or null.
const char* specialEntity(char32_t c)
{
    switch (c) {
    case '"':
        return "&quot;";
    case '&':
        return "&amp;";
    case '\'':
        return "&apos;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    default:
        return nullptr;
    }
}

// The characters at which AppendSanitized must stop. The apostrophe is not among them and passes
// as a literal, so attribute values have to be written between double quotes.
bool isMarkupSpecial(char c)
{
    return c == '&' || c == '<' || c == '>' || c == '"' || c == '\t' || c == '\n' || c == '\r';
}

// Literal UTF-8 text to output: invalid sequences become U+FFFD, characters XML cannot carry go.
void appendCleanUtf8(QByteArray& out, QByteArrayView text)
{
    bool plain = true;
    // A single control or non-ASCII byte sends the whole run through the slower path below, which
    // decodes and filters it.
    for (const char c : text)
        plain = plain && static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x80;
    if (plain) {
        out.append(text);
        return;
    }
    QString cleaned;
    for (const char32_t c : QStringView(QString::fromUtf8(text)).toUcs4())
        if (xml_Text::IsXmlChar(c))
            cleaned.append(QString::fromUcs4(&c, 1));
    out.append(cleaned.toUtf8());
}

// Walks markup, handing literal runs and references to the two callbacks.
template <class Literal, class Ref> void scanMarkup(QByteArrayView markup, Literal&& literal, Ref&& reference)
{
    // The literal callback runs before each reference and once at the end, possibly with an empty
    // view. Cutting at '&' cannot split a UTF-8 sequence, because bytes of multi-byte characters
    // are all 0x80 or above.
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < markup.size();) {
        if (markup[i] != '&') {
            ++i;
            continue;
        }
        const Reference ref = readReference(markup, i);
        if (ref.kind == Reference::None) {
            ++i; // a stray '&' stays part of the literal run
            continue;
        }
        literal(markup.sliced(runStart, i - runStart));
        reference(ref, markup.sliced(i, ref.length));
        i += ref.length;
        runStart = i;
    }
    literal(markup.sliced(runStart));
}

} // namespace

// Surrogates (0xD800 to 0xDFFF) are refused, so text must be tested as whole code points and not
// as UTF-16 units; otherwise characters beyond the basic plane would be lost.
bool xml_Text::IsXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

namespace {

// One byte as SubEntities writes it.
void appendSubEntity(QByteArray& out, uchar byte)
{
    // The special characters must be tested first, since they are printable ASCII too and would
    // otherwise be written bare. Byte 142 becomes "&#142;" and a tab "&#9;".
    if (const char* entity = specialEntity(byte))
        out.append(entity);
    else if (byte >= 32 && byte <= 126)
        out.append(char(byte));
    else if (byte >= 32 || byte == '\t' || byte == '\n' || byte == '\r')
        out.append("&#").append(QByteArray::number(byte)).append(';');
    // other control bytes cannot be written as XML 1.0
}

} // namespace

QByteArray xml_Text::SubEntities(QByteArrayView bytes)
{
    QByteArray out;
    out.reserve(bytes.size());
    for (const char byte : bytes)
        appendSubEntity(out, uchar(byte));
    return out;
}

QByteArray xml_Text::SubEntitiesText(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x80) {
            appendSubEntity(out, uchar(c));
            continue;
        }
        // Mac Roman has characters of the basic plane only.
        const QChar single(c <= 0xFFFF ? char16_t(c) : char16_t(0));
        // For example, U+00E9 is byte 142 in Mac Roman and is written as "&#142;", not as
        // "&#233;". A character without a byte form goes out below as literal UTF-8, which
        // DecodeText reads back unchanged.
        const std::optional<QByteArray> byte =
            c <= 0xFFFF ? pf::MacRoman::encode(QStringView(&single, 1)) : std::nullopt;
        if (byte) {
            for (const char b : *byte)
                appendSubEntity(out, uchar(b));
        } else if (IsXmlChar(c))
            out.append(QString::fromUcs4(&c, 1).toUtf8());
    }
    return out;
}

QString xml_Text::DecodeText(QByteArrayView markup)
{
    QString out;
    scanMarkup(
        markup, [&](QByteArrayView literal) { out.append(QString::fromUtf8(literal)); },
        [&](const Reference& ref, QByteArrayView) {
            if (ref.kind == Reference::Named) {
                if (const char c = predefinedEntity(ref.name))
                    out.append(QLatin1Char(c));
            } else {
                // The number is a Mac Roman byte, not a code point: "&#142;" gives U+00E9, and so
                // does "&#398;", as 398 - 256 = 142. Overflow does not matter because only the low
                // bits count.
                const char byte = char(ref.value & 0xFF);
                out.append(pf::MacRoman::decode(QByteArrayView(&byte, 1)));
            }
        });
    return out;
}

QString xml_Text::Escape(const QString& text, bool attribute)
{
    QString out;
    out.reserve(text.size());
    for (const char32_t c : QStringView(text).toUcs4()) {
        // Every '&' is escaped, even one that already begins a reference, so applying this twice
        // turns "&" into "&amp;amp;".
        if (const char* entity = specialEntity(c))
            out.append(QLatin1String(entity));
        else if (c == '\r' || (attribute && (c == '\t' || c == '\n')))
            // Line ends would be normalised, and in attribute values tabs and line feeds too.
            out.append(QStringLiteral("&#%1;").arg(unsigned(c)));
        else if (IsXmlChar(c))
            out.append(QString::fromUcs4(&c, 1));
    }
    return out;
}

QByteArray xml_Text::Sanitize(QByteArrayView markup, bool attribute)
{
    QByteArray out;
    out.reserve(markup.size());
    AppendSanitized(out, markup, attribute);
    return out;
}

void xml_Text::AppendSanitized(QByteArray& out, QByteArrayView markup, bool attribute)
{
    qsizetype runStart = 0;
    // Captures runStart by reference, so each flush covers the text since the last special
    // character handled.
    auto flushRun = [&](qsizetype end) { appendCleanUtf8(out, markup.sliced(runStart, end - runStart)); };
    for (qsizetype i = 0; i < markup.size();) {
        const char c = markup[i];
        if (!isMarkupSpecial(c)) {
            ++i;
            continue;
        }
        flushRun(i);
        qsizetype consumed = 1;
        if (c == '&') {
            const Reference ref = readReference(markup, i);
            // An unknown name such as "&nbsp;" falls to the last branch, where only its '&' is
            // consumed and escaped; the rest is scanned as literal text, giving "&amp;nbsp;".
            // References kept here survive a second pass unchanged.
            if (ref.kind == Reference::Named && predefinedEntity(ref.name)) {
                out.append(markup.sliced(i, ref.length));
                consumed = ref.length;
            } else if (ref.kind == Reference::Number) {
                // Overflow is tested before the cast to 32 bits: "&#x100000041;" would otherwise
                // be truncated to 0x41 and pass as 'A'. A refused number is still consumed, so the
                // whole reference disappears.
                if (!ref.overflow && IsXmlChar(char32_t(ref.value)))
                    out.append(markup.sliced(i, ref.length));
                consumed = ref.length;
            } else {
                out.append("&amp;");
            }
        } else if (c == '<') {
            out.append("&lt;");
        } else if (c == '>') {
            out.append("&gt;");
        } else if (c == '"') {
            out.append(attribute ? "&quot;" : "\"");
        } else if (c == '\r') {
            out.append("&#13;");
        } else if (attribute) {
            out.append(c == '\t' ? "&#9;" : "&#10;");
        } else {
            out.append(c);
        }
        i += consumed;
        runStart = i;
    }
    flushRun(markup.size());
}

bool xml_Text::IsPlain(QByteArrayView markup)
{
    // Blocks without an early way out inside, so that the compiler checks many bytes at once: base64
    // entries of several megabytes pass through here.
    constexpr qsizetype kBlock = 4096;
    const auto* bytes = reinterpret_cast<const uchar*>(markup.data());
    for (qsizetype start = 0; start < markup.size(); start += kBlock) {
        const qsizetype end = std::min(markup.size(), start + kBlock);
        uchar marked = 0;
        for (qsizetype i = start; i < end; ++i) {
            const uchar c = bytes[i];
            // Must cover everything AppendSanitized would change, or xml_Tree would store text
            // unsanitised. It may be stricter: 0x7F is refused here though Sanitize keeps it.
            // Bitwise OR avoids a branch per byte.
            marked |= uchar(c < 0x20) | uchar(c >= 0x7F) | uchar(c == '&') | uchar(c == '<') | uchar(c == '>') |
                      uchar(c == '"');
        }
        if (marked)
            return false;
    }
    return true;
}

QString xml_Text::Decode(QByteArrayView markup)
{
    // Numbers are code points here, so "&#233;" gives U+00E9, where DecodeText would look up byte
    // 233 in Mac Roman.
    QString out;
    scanMarkup(
        markup, [&](QByteArrayView literal) { out.append(QString::fromUtf8(literal)); },
        [&](const Reference& ref, QByteArrayView text) {
            if (ref.kind == Reference::Named) {
                if (const char c = predefinedEntity(ref.name))
                    out.append(QLatin1Char(c));
                else
                    out.append(QString::fromUtf8(text)); // undeclared entities have no meaning here
            } else if (!ref.overflow && IsXmlChar(char32_t(ref.value))) {
                const char32_t c = char32_t(ref.value);
                out.append(QString::fromUcs4(&c, 1));
            }
        });
    return out;
}

QByteArray xml_Text::DecodeToBytes(QByteArrayView markup)
{
    QByteArray out;
    scanMarkup(
        markup, [&](QByteArrayView literal) { out.append(ToMacRoman(QString::fromUtf8(literal))); },
        [&](const Reference& ref, QByteArrayView) {
            if (ref.kind == Reference::Named) {
                if (const char c = predefinedEntity(ref.name))
                    out.append(c);
            } else {
                // The byte is stored without passing through the Mac Roman table, so references
                // written by SubEntities return their exact byte.
                out.append(char(ref.value & 0xFF));
            }
        });
    return out;
}

QByteArray xml_Text::ToMacRoman(const QString& text, bool* ok)
{
    std::optional<QByteArray> whole = pf::MacRoman::encode(text);
    // Reports on the whole text before the lossy fallback below, so a false result can come with a
    // non-empty return value.
    if (ok)
        *ok = whole.has_value();
    if (whole)
        return *whole;
    // Convert character by character so that only the unrepresentable ones are lost.
    QByteArray out;
    for (const char32_t c : QStringView(text).toUcs4())
        if (const std::optional<QByteArray> one = pf::MacRoman::encode(QString::fromUcs4(&c, 1)))
            out.append(*one);
    return out;
}
