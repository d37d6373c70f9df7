/*
 * Turns bytes into Base64 text and back with tables built at compile time. Encoding runs through
 * encodeText, which takes six bytes a round, then three, then the padded tail. Decoding runs
 * through decode, which takes four characters a round and finishes a partial group by itself. The
 * guarded methods check their arguments before any byte is written, while EncodeBytes and
 * DecodeBytes size their own buffers. A caller that brings a raw buffer must size it with
 * EncodeLength or DecodeLength first, because its size cannot be checked here.
 */
#include "foundation/cf_Base64Codec.h"

#include <array>
#include <climits>
#include <cstdint>
#include <cstring>

#include <QtEndian>

#include "foundation/cf_Failure.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// One above the largest six-bit value, so it never equals the value of an alphabet character.
constexpr unsigned char kStop = 64;
// Inputs longer than this would give a text length beyond an int.
constexpr int kMaxEncodeBytes = (INT_MAX / 4 - 1) * 3;

constexpr std::array<unsigned char, 256> makeDecodeTable()
{
    std::array<unsigned char, 256> table{};
    table.fill(kStop);
    // Stops at 64 so that the literal's closing zero byte is not entered; zero and "=" keep kStop.
    for (unsigned char value = 0; value < 64; ++value)
        table[static_cast<unsigned char>(kAlphabet[value])] = value;
    return table;
}
constexpr std::array<unsigned char, 256> kDecodeTable = makeDecodeTable();

unsigned char valueOf(char c)
{
    // Without the cast, a character of 0x80 or above would give a negative index where char is
    // signed.
    return kDecodeTable[static_cast<unsigned char>(c)];
}

// The number of leading alphabet characters.
std::size_t alphabetLength(QByteArrayView text)
{
    std::size_t length = 0;
    while (length < static_cast<std::size_t>(text.size()) && valueOf(text[length]) != kStop)
        ++length;
    return length;
}

std::int64_t encodedRoom(std::int64_t n)
{
    // Four bytes give 6 / 3 * 4 + 1 = 9: eight characters and the zero byte.
    return (n + 2) / 3 * 4 + 1;
}

std::size_t roomFor(std::size_t alphabetChars)
{
    // An upper bound, as a partial group counts as a full one: 5 characters give room for 7 bytes,
    // though only 3 are decoded.
    return (alphabetChars + 3) / 4 * 3 + 1;
}

// The two characters of each 12-bit group, first character in the low byte.
constexpr std::array<std::uint16_t, 4096> makePairTable()
{
    std::array<std::uint16_t, 4096> table{};
    for (unsigned group = 0; group < 4096; ++group)
        table[group] = static_cast<std::uint16_t>(static_cast<unsigned char>(kAlphabet[group >> 6]) |
                                                  static_cast<unsigned char>(kAlphabet[group & 63]) << 8);
    return table;
}
constexpr std::array<std::uint16_t, 4096> kPairs = makePairTable();

void putPair(char* out, unsigned group)
{
    const std::uint16_t pair = kPairs[group];
    // Taking the bytes by value, not by copying memory, keeps the character order the same on any
    // byte order.
    out[0] = static_cast<char>(pair & 0xFF);
    out[1] = static_cast<char>(pair >> 8);
}

// The text of n bytes without its zero byte; returns the text length.
std::size_t encodeText(char* out, const unsigned char* in, std::size_t n)
{
    char* o = out;
    std::size_t i = 0;
    // Four 12-bit groups per 6 bytes, from a table of character pairs, while 8 bytes can be read.
    for (; n - i >= 8; i += 6, o += 8) {
        // The top 48 bits are this round's six bytes. The low 16 belong to the next round, so
        // eight bytes must be readable although i moves by six.
        const std::uint64_t bits = qFromBigEndian<quint64>(in + i);
        const std::uint64_t chars = std::uint64_t(kPairs[(bits >> 52) & 0xFFF]) |
                                    std::uint64_t(kPairs[(bits >> 40) & 0xFFF]) << 16 |
                                    std::uint64_t(kPairs[(bits >> 28) & 0xFFF]) << 32 |
                                    std::uint64_t(kPairs[(bits >> 16) & 0xFFF]) << 48;
        // The first character sits in the lowest bits and must land at the lowest address. The
        // memcpy allows an unaligned output position.
        const std::uint64_t stored = qToLittleEndian(chars);
        std::memcpy(o, &stored, sizeof stored);
    }
    for (; n - i >= 3; i += 3, o += 4) {
        // The bytes of "Man" give 0x4D616E; the groups 0x4D6 and 0x16E become "TW" and "Fu".
        const unsigned bits = unsigned(in[i]) << 16 | unsigned(in[i + 1]) << 8 | in[i + 2];
        putPair(o, bits >> 12);
        putPair(o + 2, bits & 0xFFF);
    }
    // The missing low bits are filled with zeros: "M" alone becomes "TQ==", and "Ma" becomes
    // "TWE=".
    if (n - i == 1) {
        *o++ = kAlphabet[in[i] >> 2];
        *o++ = kAlphabet[(in[i] & 3) << 4];
        *o++ = '=';
        *o++ = '=';
    } else if (n - i == 2) {
        *o++ = kAlphabet[in[i] >> 2];
        *o++ = kAlphabet[((in[i] & 3) << 4) | (in[i + 1] >> 4)];
        *o++ = kAlphabet[(in[i + 1] & 15) << 2];
        *o++ = '=';
    }
    return static_cast<std::size_t>(o - out);
}

int encode(char* out, const unsigned char* in, int n)
{
    const std::size_t length = encodeText(out, in, static_cast<std::size_t>(n));
    out[length] = '\0';
    // The zero byte is counted, so 3 input bytes return 5.
    return static_cast<int>(length) + 1;
}

// For each of the four characters of a group, its six bits already in place in the group's three
// bytes (first byte lowest), or kOutside for a character outside the alphabet.
constexpr std::uint32_t kOutside = 1u << 24;
constexpr std::array<std::array<std::uint32_t, 256>, 4> makeGroupTables()
{
    std::array<std::array<std::uint32_t, 256>, 4> tables{};
    for (unsigned c = 0; c < 256; ++c) {
        const std::uint32_t v = kDecodeTable[c];
        if (v == kStop) {
            // The mark goes into all four tables, so it shows up wherever in the group the
            // character stands.
            for (auto& table : tables)
                table[c] = kOutside;
            continue;
        }
        // For "TWFu" (19, 22, 5, 46) the entries are 0x4C, 0x6001, 0x400100 and 0x2E0000. Joined
        // they give 0x6E614D, which is "Man" with its first byte lowest.
        tables[0][c] = v << 2;
        tables[1][c] = v >> 4 | (v & 0x0F) << 12;
        tables[2][c] = (v >> 2) << 8 | (v & 0x03) << 22;
        tables[3][c] = v << 16;
    }
    return tables;
}
constexpr std::array<std::array<std::uint32_t, 256>, 4> kGroupTables = makeGroupTables();

// Decodes text up to its first character outside the alphabet, or its end, and writes a zero byte
// after the bytes; a lone last character gives nothing. out has room for roomFor(length).
std::size_t decode(unsigned char* out, const char* text, std::size_t length)
{
    const auto* in = reinterpret_cast<const unsigned char*>(text);
    unsigned char* o = out;
    std::size_t i = 0;
    for (; length - i >= 4; i += 4) {
        const std::uint32_t group = kGroupTables[0][in[i]] | kGroupTables[1][in[i + 1]] |
                                    kGroupTables[2][in[i + 2]] | kGroupTables[3][in[i + 3]];
        // Alphabet entries use only the low 24 bits, so this one test covers four characters.
        // Nothing of the group is written yet, and i still points at its start for the code below.
        if (group & kOutside)
            break;
        o[0] = static_cast<unsigned char>(group);
        o[1] = static_cast<unsigned char>(group >> 8);
        o[2] = static_cast<unsigned char>(group >> 16);
        o += 3;
    }
    // Fewer than four characters left, or a group that the text ends in.
    std::size_t rest = 0;
    // Counts the usable characters before the stop: "TWE=" gives 3 and then two bytes, "TQ=="
    // gives 2 and then one byte.
    while (rest < 3 && i + rest < length && valueOf(text[i + rest]) != kStop)
        ++rest;
    // One character carries only six bits, too few for a byte, so at least two are needed. Spare
    // low bits of the last character are dropped unchecked.
    if (rest >= 2)
        *o++ = static_cast<unsigned char>((valueOf(text[i]) << 2) | (valueOf(text[i + 1]) >> 4));
    if (rest == 3)
        *o++ = static_cast<unsigned char>((valueOf(text[i + 1]) << 4) | (valueOf(text[i + 2]) >> 2));
    *o = 0;
    return static_cast<std::size_t>(o - out);
}

cf_AutoRef<QByteArray> decodeAscii(QByteArrayView text)
{
    return CF_GUARDED(cf_AutoRef<QByteArray>(), [&] {
        // The whole text is checked, even the part behind a stop character that decoding would not
        // reach.
        for (const char c : text)
            CF_FAIL_IF(static_cast<unsigned char>(c) >= 0x80);
        return cf_AutoRef<QByteArray>(cf_Base64Codec::DecodeBytes(text));
    });
}

} // namespace

int cf_Base64Codec::EncodeLength(int n)
{
    // The cast keeps the value for n up to kMaxEncodeBytes, which gives 2147483641.
    return static_cast<int>(encodedRoom(n));
}

int cf_Base64Codec::Encode(char* out, const unsigned char* in, int n)
{
    return CF_GUARDED(-1, [&] {
        CF_FAIL_IF(!out || !in || n < 1 || n > kMaxEncodeBytes);
        return encode(out, in, n);
    });
}

int cf_Base64Codec::Encode(QByteArray& out, const QByteArray& in, int n)
{
    return CF_GUARDED(-1, [&] {
        // Never read or write past either buffer.
        CF_FAIL_IF(out.isNull() || in.isNull() || n > in.size() || encodedRoom(n) > out.size());
        // An n below 1 passes the checks above; the pointer version refuses it, and its -1 is
        // handed on.
        return Encode(out.data(), reinterpret_cast<const unsigned char*>(in.constData()), n);
    });
}

cf_AutoRef<QByteArray> cf_Base64Codec::Encode(const QByteArray& in)
{
    return CF_GUARDED(cf_AutoRef<QByteArray>(), [&] {
        // Empty input is a failure here, whereas EncodeBytes gives an empty text for it.
        CF_FAIL_IF(in.isEmpty() || in.size() > kMaxEncodeBytes);
        const int n = static_cast<int>(in.size());
        QByteArray text(EncodeLength(n), '\0');
        text.truncate(encode(text.data(), reinterpret_cast<const unsigned char*>(in.constData()), n));
        return cf_AutoRef<QByteArray>(text);
    });
}

QByteArray cf_Base64Codec::EncodeBytes(QByteArrayView bytes)
{
    // The 1 taken off is the zero byte's place. encodeText fills exactly the rest, so the buffer
    // can start uninitialized.
    QByteArray text(static_cast<qsizetype>(encodedRoom(bytes.size()) - 1), Qt::Uninitialized);
    encodeText(text.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<std::size_t>(bytes.size()));
    return text;
}

unsigned cf_Base64Codec::DecodeLength(const char* text)
{
    return CF_GUARDED(static_cast<unsigned>(-1), [&] {
        CF_FAIL_IF(!text);
        // The view ends at the C string's zero byte, so the text must have one.
        return static_cast<unsigned>(roomFor(alphabetLength(QByteArrayView(text))));
    });
}

int cf_Base64Codec::DecodeLength(const QByteArray& text)
{
    return CF_GUARDED(-1, [&] {
        CF_FAIL_IF(text.isNull());
        return static_cast<int>(roomFor(alphabetLength(text)));
    });
}

unsigned cf_Base64Codec::Decode(unsigned char* out, const char* text)
{
    return CF_GUARDED(static_cast<unsigned>(-1), [&] {
        CF_FAIL_IF(!out || !text);
        // Writes up to DecodeLength(text) bytes, the zero byte included; out must have that room.
        return static_cast<unsigned>(decode(out, text, alphabetLength(QByteArrayView(text))));
    });
}

int cf_Base64Codec::Decode(QByteArray& out, const QByteArray& in)
{
    return CF_GUARDED(-1, [&] {
        CF_FAIL_IF(out.isNull() || in.isNull());
        const std::size_t length = alphabetLength(in);
        // Tested before decoding, so a buffer that is too small stays unchanged. A larger one
        // keeps its size, and only the returned count tells where the bytes end.
        CF_FAIL_IF(roomFor(length) > static_cast<std::size_t>(out.size()));
        return static_cast<int>(decode(reinterpret_cast<unsigned char*>(out.data()), in.constData(), length));
    });
}

QByteArray cf_Base64Codec::DecodeBytes(QByteArrayView text)
{
    // Room for the whole text, found in the same pass: text is usually alphabet to its end.
    const std::size_t room = roomFor(static_cast<std::size_t>(text.size()));
    QByteArray bytes(static_cast<qsizetype>(room), Qt::Uninitialized);
    // Cuts off the zero byte and the unused room, so no uninitialized byte remains in the result.
    bytes.truncate(static_cast<qsizetype>(decode(reinterpret_cast<unsigned char*>(bytes.data()), text.data(),
                                                 static_cast<std::size_t>(text.size()))));
    // Gives memory back when the text stopped early: 400 characters with a stop after 40 have room
    // for 301 but yield 30 bytes.
    if (std::size_t(bytes.size()) + 1 < room / 2)
        bytes.squeeze();
    return bytes;
}

cf_AutoRef<QByteArray> cf_Base64Codec::Decode(const QString& text)
{
    return CF_GUARDED(cf_AutoRef<QByteArray>(), [&] {
        CF_FAIL_IF(text.isNull());
        // Must come before toLatin1, which may replace characters beyond Latin-1 with "?";
        // decoding would then end there quietly instead of failing.
        for (const QChar c : text)
            CF_FAIL_IF(c.unicode() >= 0x80);
        return decodeAscii(text.toLatin1());
    });
}

cf_AutoRef<QByteArray> cf_Base64Codec::Decode(const std::string& text)
{
    return decodeAscii(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
}
