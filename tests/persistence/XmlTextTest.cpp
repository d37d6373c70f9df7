/*
 * Checks the conversions between platform strings, Mac Roman bytes and stored XML text, and the
 * bytes a document writes from that text. The byte and string tests call the xml_DOMImpl
 * converters directly, while the output tests put a value into a small document, write it with
 * getDataRef, parse the result again and compare. An independent Qt reader judges some of that
 * output, so the writer and parser under test cannot merely agree with each other on malformed
 * XML.
 */
#include <gtest/gtest.h>

#include <QXmlStreamReader>

#include "LogLines.h"
#include "persistence/xml_DOMImpl.h"
#include "persistence/xml_Text.h"

namespace {

// Whether an independent, strict parser accepts the bytes as a whole document.
bool isWellFormed(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    // The reader also reports its end once it meets an error, so the loop stops on broken input
    // and only hasError tells the two outcomes apart.
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

// Takes unsigned values because a braced 0x8E would be a narrowing error where char is signed.
QByteArray bytes(std::initializer_list<unsigned char> list)
{
    QByteArray out;
    for (const unsigned char c : list)
        out.append(char(c));
    return out;
}

} // namespace

// High bytes become references to their own value, not to the Unicode character they show: 0x8E,
// which is é in Mac Roman, is written with the number 142 and not 233.
TEST(XmlByteEscaping, EachByteClassIsWrittenByItsRule)
{
    const struct
    {
        QByteArray in;
        QByteArray out;
    } cases[] = {
        {"a&b", "a&amp;b"},
        {"\"'<>", "&quot;&apos;&lt;&gt;"},
        {"plain text 0-9 ~", "plain text 0-9 ~"},
        {bytes({0xE9}), "&#233;"},
        {bytes({0x8E}), "&#142;"},
        {"\t\n\r", "&#9;&#10;&#13;"},
        {bytes({0x7F, 0xFF}), "&#127;&#255;"},
        // Control bytes XML 1.0 cannot carry are left out.
        {bytes({'a', 0x01, 0x1F, 'b'}), "ab"},
        {QByteArray("x\0y", 3), "xy"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(xml_DOMImpl::SubEntitiesToXml(c.in), c.out) << c.in.toHex().constData();
}

TEST(XmlByteEscaping, EveryWritableByteSurvivesAWriteAndARead)
{
    QByteArray all;
    // Control bytes the writer drops could not come back, so of 1 to 31 only 9, 10 and 13 are
    // kept. With 32 to 255 that makes 227 bytes.
    for (int b = 1; b < 256; ++b)
        if (b >= 32 || b == '\t' || b == '\n' || b == '\r')
            all.append(char(b));
    auto document = xml_DOMImpl::CreateXMLDocument(QStringLiteral("Root"), {});
    ASSERT_TRUE(document);
    const xml_Node root = document->getDocumentElement();
    // Latin-1 maps each byte to the character of the same number, so the detour through QString
    // alters nothing.
    ASSERT_TRUE(
        root.appendChild(document->createTextNode(QString::fromLatin1(xml_DOMImpl::SubEntitiesToXml(all)))));
    const QByteArray written = document->getDataRef();
    EXPECT_TRUE(isWellFormed(written));

    auto reread = xml_DOMImpl::CreateXMLDocument(written);
    ASSERT_TRUE(reread);
    const xml_Node text = reread->getDocumentElement().getFirstChild();
    EXPECT_EQ(xml_DOMImpl::ConvertEntitiesToCString(text.getData()), all);
}

TEST(XmlByteDecoding, ReferencesAndLiteralsBecomeMacRomanBytes)
{
    // References go by number and literals by character, so reference 142 and a literal é both end
    // as 0x8E. Reference 321 is 256 + 65, which leaves 65, 'A'. The literal after \xad is split
    // because b is a hex digit and would join the escape.
    const struct
    {
        const char* markup;
        QByteArray out;
    } cases[] = {
        {"a&amp;b", "a&b"},
        {"&lt;&gt;&apos;&quot;", "<>'\""},
        {"&#142;", bytes({0x8E})},
        {"&#x41;&#X42;", "AB"},
        {"&#321;", "A"},             // the low 8 bits of the number
        {"&#1;", bytes({0x01})},     // tolerated when reading older files
        {"x&nbsp;y", "xy"},          // an undeclared entity stands for nothing
        {"\xc3\xa9", bytes({0x8E})}, // a literal é in Mac Roman
        {"a\xe4\xb8\xad"
         "b",
         "ab"},             // a character Mac Roman lacks is left out
        {"a & b", "a & b"}, // a stray ampersand stays literal
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(xml_DOMImpl::ConvertEntitiesToCString(QString::fromUtf8(c.markup)), c.out) << c.markup;
}

TEST(XmlStringConversion, MacRomanBothWays)
{
    ErrorLogCapture failures;
    EXPECT_EQ(xml_DOMImpl::ConvertToCString(QString::fromUtf8("caf\xc3\xa9")), QByteArray("caf\x8e"));
    EXPECT_EQ(failures.count(), 0u);
    EXPECT_TRUE(xml_DOMImpl::ConvertToCString(QString::fromUtf8("\xe4\xb8\xad")).isEmpty());
    EXPECT_TRUE(xml_DOMImpl::ConvertToCString(QString()).isEmpty());
    // The count covers the whole test. The first conversion logged nothing, so the two entries
    // belong to the character Mac Roman lacks and to the null string.
    EXPECT_EQ(countFrom(failures, "xml_DOMImpl.cpp"), 2u);

    // The explicit length of 9 takes in the zero byte and the tail, which shows that the
    // conversion ends at the first zero.
    EXPECT_EQ(xml_DOMImpl::ConvertToCFString(QByteArray("caf\x8e\0tail", 9)),
              QString::fromUtf8("caf\xc3\xa9"));
    EXPECT_FALSE(xml_DOMImpl::ConvertToCFString(QByteArray()).isNull());
}

TEST(XmlOutput, UnescapedAndDamagedTextIsStillWrittenWellFormed)
{
    // Text reaches the tree as stored markup; whatever it holds, the output must stay XML.
    const struct
    {
        // An ampersand that starts no known reference must read back literally, so the nbsp case
        // stays whole here although ConvertEntitiesToCString drops it. The carriage return needs
        // writing as a reference, since an XML parser turns a literal CR LF into a single LF.
        QString stored;
        QString reads;
    } cases[] = {
        {QStringLiteral("a&amp;b"), QStringLiteral("a&b")}, // already escaped: written unchanged
        {QStringLiteral("Tom & Jerry <1>.jpg"), QStringLiteral("Tom & Jerry <1>.jpg")},
        {QStringLiteral("x&nbsp;y"), QStringLiteral("x&nbsp;y")},
        {QStringLiteral("bell\x07"
                        "&#7;end"),
         QStringLiteral("bellend")},
        {QStringLiteral("line\r\nnext"), QStringLiteral("line\r\nnext")},
        {QStringLiteral("]]>"), QStringLiteral("]]>")},
    };
    for (const auto& c : cases) {
        auto document = xml_DOMImpl::CreateXMLDocument(QStringLiteral("Root"), {});
        ASSERT_TRUE(document->getDocumentElement().appendChild(document->createTextNode(c.stored)));
        const QByteArray written = document->getDataRef();
        EXPECT_TRUE(isWellFormed(written)) << written.constData();
        auto reread = xml_DOMImpl::CreateXMLDocument(written);
        ASSERT_TRUE(reread) << written.constData();
        EXPECT_EQ(reread->getDocumentElement().getText(), c.reads) << written.constData();
    }
    const QByteArray aAmpB = [] {
        auto document = xml_DOMImpl::CreateXMLDocument(QStringLiteral("R"), {});
        document->getDocumentElement().appendChild(document->createTextNode(QStringLiteral("a&amp;b")));
        return document->getDataRef();
    }();
    // Compares the written bytes, not the text read back, and uses endsWith so that whatever
    // precedes the root does not matter.
    EXPECT_TRUE(aAmpB.endsWith("<R>a&amp;b</R>")) << aAmpB.constData();
}

TEST(XmlOutput, AttributeValuesKeepEverySpecialCharacter)
{
    // Parsers turn a literal tab, line feed or carriage return in an attribute value into a space,
    // so these three come back only if written as references.
    const QString value = QStringLiteral("say \"hi\" & 'bye' <now>\tand\nthen\r");
    auto document = xml_DOMImpl::CreateXMLDocument(QStringLiteral("Root"), {{QStringLiteral("note"), value}});
    ASSERT_TRUE(document);
    const QByteArray written = document->getDataRef();
    EXPECT_TRUE(isWellFormed(written)) << written.constData();
    auto reread = xml_DOMImpl::CreateXMLDocument(written);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->getDocumentElement().getAttributes().value(QStringLiteral("note")).toString(), value);
}

TEST(XmlOutput, EscapedPlatformStringsReadBackExactly)
{
    // The text itself contains the five characters of an escaped ampersand. EscapeText has to
    // escape that ampersand again, or the value would read back as a&b.
    const QString text = QStringLiteral("a&amp;b & <c> \"d\" 'e' \u00e9\u4e2d");
    auto document = xml_DOMImpl::CreateXMLDocument(QStringLiteral("Root"), {});
    document->getDocumentElement().appendChild(document->createTextNode(xml_DOMImpl::EscapeText(text)));
    auto reread = xml_DOMImpl::CreateXMLDocument(document->getDataRef());
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->getDocumentElement().getText(), text);
}

TEST(XmlPlainText, EveryByteIsJudgedWhereverItLies)
{
    // Long runs are checked block by block: a byte that needs escaping counts in any block, the last
    // partial one included.
    const QByteArray plain(9000, 'Q');
    EXPECT_TRUE(xml_Text::IsPlain(plain));
    EXPECT_TRUE(xml_Text::IsPlain(QByteArrayView()));
    for (int b = 0; b < 256; ++b) {
        // The apostrophe counts as plain, although SubEntitiesToXml escapes it. Tab and line
        // breaks do not, nor does anything from 0x7F up.
        const bool expected = b >= 0x20 && b < 0x7F && b != '&' && b != '<' && b != '>' && b != '"';
        // 4095 and 4096 lie on either side of a 4096 boundary, and as 9000 is 2 * 4096 + 808,
        // position 8999 falls in the short tail.
        for (const qsizetype at : {qsizetype(0), qsizetype(4095), qsizetype(4096), qsizetype(8999)}) {
            QByteArray text = plain;
            text[at] = char(b);
            EXPECT_EQ(xml_Text::IsPlain(text), expected) << "byte " << b << " at " << at;
        }
    }
}
