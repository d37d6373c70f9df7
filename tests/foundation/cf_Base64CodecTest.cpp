/*
 * Compares the Base64 encoder and decoder with known pairs, with Qt's own results and with each
 * other, over raw buffers, byte arrays and strings. Encode writes a closing zero byte and counts
 * it, while EncodeBytes gives the bare text. Decoding ends at the first character outside the
 * alphabet and also closes with a zero byte that its count leaves out, so a buffer is sized with
 * DecodeLength first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ErrorLogCapture.h"
#include "foundation/cf_Base64Codec.h"

namespace {

struct Vector
{
    QByteArray bytes;
    const char* text;
};

const std::vector<Vector>& vectors()
{
    // The last entry needs its explicit length, because a plain C string would end at the zero
    // byte after two of its four bytes.
    static const std::vector<Vector> table = {
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {QByteArray("\xFF\xFE\x00\x80", 4), "//4AgA=="}, // bytes are taken as unsigned
    };
    return table;
}

} // namespace

TEST(cf_Base64Codec, EncodesKnownVectors)
{
    for (const Vector& v : vectors()) {
        SCOPED_TRACE(v.text);
        const int n = int(v.bytes.size());
        const int textLength = int(std::strlen(v.text));
        std::vector<char> out(std::size_t(cf_Base64Codec::EncodeLength(n)), 'x');
        // Each started group of three bytes takes four characters, plus the zero byte: for 4
        // bytes, (4 + 2) / 3 is 2, so 2 * 4 + 1 = 9.
        EXPECT_EQ(cf_Base64Codec::EncodeLength(n), (n + 2) / 3 * 4 + 1);
        EXPECT_EQ(
            cf_Base64Codec::Encode(out.data(), reinterpret_cast<const unsigned char*>(v.bytes.data()), n),
            textLength + 1);
        EXPECT_STREQ(out.data(), v.text);

        // The data form keeps the zero byte inside its length.
        const cf_AutoRef<QByteArray> encoded = cf_Base64Codec::Encode(v.bytes);
        ASSERT_FALSE(encoded.isEmpty());
        EXPECT_EQ(*encoded, QByteArray(v.text, textLength + 1));
    }
    EXPECT_EQ(cf_Base64Codec::EncodeLength(6), 9);
}

TEST(cf_Base64Codec, DecodesUpToTheFirstCharacterOutsideTheAlphabet)
{
    std::vector<Vector> cases = vectors();
    cases.push_back({"foo", "Zm9v\nYmFy"}); // a line break ends the text
    cases.push_back({"foo", "Zm9vY"});      // a lone last character gives nothing
    cases.push_back({"foob", "Zm9vYg"});    // padding is not needed
    cases.push_back({"", ""});
    cases.push_back({"", "=Zm9v"});
    for (const Vector& v : cases) {
        SCOPED_TRACE(v.text);
        const unsigned room = cf_Base64Codec::DecodeLength(v.text);
        // Filled with a value other than zero, so the zero found after the decoded bytes must have
        // been written by Decode.
        std::vector<unsigned char> out(room, 0xAA);
        const unsigned count = cf_Base64Codec::Decode(out.data(), v.text);
        ASSERT_EQ(count, unsigned(v.bytes.size()));
        EXPECT_LT(count, room);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(out.data()), count), v.bytes);
        EXPECT_EQ(out[count], 0);

        for (const cf_AutoRef<QByteArray>& decoded : {cf_Base64Codec::Decode(QString::fromLatin1(v.text)),
                                                      cf_Base64Codec::Decode(std::string(v.text))}) {
            ASSERT_FALSE(decoded.isEmpty()) << "nothing decoded is empty data, not a failure";
            EXPECT_EQ(*decoded, v.bytes);
        }
        EXPECT_EQ(cf_Base64Codec::DecodeBytes(v.text), v.bytes);
    }
    // Any text decodes: a character beyond ASCII ends it like any other outside the alphabet.
    EXPECT_EQ(cf_Base64Codec::DecodeBytes("Zm9v\xC3\xA9YmFy"), QByteArray("foo"));
    // The length is an upper bound: one group counts as three bytes plus the closing zero,
    // although this text decodes to a single byte.
    EXPECT_EQ(cf_Base64Codec::DecodeLength("Zg=="), 4u);
    EXPECT_EQ(cf_Base64Codec::DecodeLength(QByteArray("Zm9vYmFy")), 7);
}

TEST(cf_Base64Codec, RoundTripsEveryByteValue)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // The lengths leave 1, 2 or 0 bytes over after whole groups of three, so both kinds of padding
    // and none occur.
    for (const qsizetype length : {1, 2, 3, 4, 255, 256}) {
        const QByteArray bytes = all.left(length);
        const cf_AutoRef<QByteArray> text = cf_Base64Codec::Encode(bytes);
        ASSERT_FALSE(text.isEmpty());
        // The encoded text still carries its zero byte, which lies outside the alphabet and so
        // ends the decoding without harm.
        QByteArray decoded(cf_Base64Codec::DecodeLength(*text), '\0');
        ASSERT_EQ(cf_Base64Codec::Decode(decoded, *text), int(length));
        EXPECT_EQ(decoded.left(length), bytes);
    }
}

TEST(cf_Base64Codec, EncodesEveryLengthAsQtDoes)
{
    // Lengths around the 6-byte steps of the fast loop and its tail, and a photo-sized buffer.
    QByteArray bytes;
    // A fixed start gives the same bytes in each run. The multiplication wraps at 32 bits, and the
    // top byte is taken because the low bits of such a generator repeat quickly.
    quint32 state = 12345;
    // The 7 extra bytes leave one over after the last 6-byte step, so the long buffer also passes
    // through the tail.
    for (int i = 0; i < 3 * 1024 * 1024 + 7; ++i) {
        state = state * 1664525u + 1013904223u;
        bytes.append(char(state >> 24));
    }
    for (qsizetype length = 0; length <= 40; ++length) {
        const QByteArray part = bytes.left(length);
        EXPECT_EQ(cf_Base64Codec::EncodeBytes(part), part.toBase64()) << "length " << length;
        // Encode answers empty data with an empty holder, which must not be dereferenced.
        if (length > 0) {
            EXPECT_EQ(*cf_Base64Codec::Encode(part), part.toBase64() + '\0') << "length " << length;
        }
    }
    const QByteArray text = cf_Base64Codec::EncodeBytes(bytes);
    EXPECT_EQ(text, bytes.toBase64());
    EXPECT_EQ(cf_Base64Codec::DecodeBytes(text), bytes);
}

TEST(cf_Base64Codec, DecodedTextEndsAtAStopInAnyPlaceOfAGroup)
{
    const QByteArray text = QByteArray("any carnal pleasure, and some more bytes").toBase64();
    // The stop moves through the four places of a group, six groups long. After 6 characters there
    // are 36 bits, so 4 bytes are expected; after 5 the last one is dropped and 3 remain.
    for (qsizetype length = 0; length <= 24; ++length) {
        // What the characters before the stop give; a lone last one gives nothing.
        const QByteArray expected = QByteArray::fromBase64(text.left(length % 4 == 1 ? length - 1 : length));
        // The text's end, padding, a line break and a character beyond ASCII.
        for (const char* stop : {"", "=", "\n", "\xC3"}) {
            // The rest of the text follows the stop, so a decoder that skipped over it would
            // return too many bytes.
            const QByteArray stopped =
                *stop ? text.left(length) + stop + text.mid(length) : text.left(length);
            SCOPED_TRACE(stopped.constData());
            EXPECT_EQ(cf_Base64Codec::DecodeBytes(stopped), expected);
            QByteArray out(cf_Base64Codec::DecodeLength(stopped), '\xAA');
            ASSERT_EQ(cf_Base64Codec::Decode(out, stopped), int(expected.size()));
            EXPECT_EQ(out.left(expected.size()), expected);
            EXPECT_EQ(out[expected.size()], 0);
        }
    }
}

TEST(cf_Base64Codec, RejectsMissingInputAndShortBuffers)
{
    ErrorLogCapture log;
    char out[16] = {};
    const unsigned char one = 'f';
    EXPECT_EQ(cf_Base64Codec::Encode(out, &one, 0), -1);
    EXPECT_EQ(cf_Base64Codec::Encode(nullptr, &one, 1), -1);
    EXPECT_EQ(cf_Base64Codec::Encode(out, nullptr, 1), -1);
    EXPECT_TRUE(cf_Base64Codec::Encode(QByteArray()).isEmpty());
    EXPECT_TRUE(cf_Base64Codec::Encode(QByteArray("")).isEmpty());
    EXPECT_EQ(cf_Base64Codec::DecodeLength(static_cast<const char*>(nullptr)), unsigned(-1));
    EXPECT_EQ(cf_Base64Codec::Decode(nullptr, "Zg=="), unsigned(-1));
    EXPECT_TRUE(cf_Base64Codec::Decode(QString()).isEmpty());
    // The string forms refuse text beyond ASCII as a whole, unlike DecodeBytes, which returns what
    // comes before it.
    EXPECT_TRUE(cf_Base64Codec::Decode(QStringLiteral("Zm9v\u00E9")).isEmpty());
    EXPECT_TRUE(cf_Base64Codec::Decode(std::string("Zm9v\xC3\xA9")).isEmpty());
    // Ten calls above, one report from each.
    EXPECT_EQ(log.take(), 10u);

    // Data that is too small is refused instead of written past.
    QByteArray small(4, '\0');
    // Three bytes need four characters and the zero byte, one more than the buffer has. The next
    // call claims two bytes from a source of one, and the last needs room for seven.
    EXPECT_EQ(cf_Base64Codec::Encode(small, QByteArray("foo"), 3), -1);
    EXPECT_EQ(cf_Base64Codec::Encode(small, QByteArray("f"), 2), -1);
    EXPECT_EQ(cf_Base64Codec::Decode(small, QByteArray("Zm9vYmFy")), -1);
    EXPECT_EQ(log.take(), 3u);
    // The refusals must come before the first write, so the buffer is still untouched.
    EXPECT_EQ(small, QByteArray(4, '\0'));
}
