/*
 * Checks conversions between Qt strings and older text forms: four-character codes, Mac Roman
 * bytes, UTF-16 units and length-prefixed Pascal strings, and then comparisons. The recurring
 * question is what happens to text the target form cannot hold: codes are refused, Mac Roman text
 * becomes empty, and Pascal strings are cut.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ErrorLogCapture.h"
#include "foundation/cf_String.h"

TEST(cf_String, FourCharacterCodesPutTheFirstCharacterInTheHighByte)
{
    OSType code = 0;
    ASSERT_TRUE(cf_String::GetOSTypeFromCFString("TEXT", code));
    // T, E, X, T are 54, 45, 58, 54 in hex, read from the high byte down.
    EXPECT_EQ(code, 0x54455854u);
    EXPECT_EQ(cf_String::CreateCFStringFromOSType(code), QStringLiteral("TEXT"));
    EXPECT_EQ(cf_String::GetStdString(code), "TEXT");

    // Mac Roman bytes above 0x7F map to their characters both ways.
    ASSERT_TRUE(cf_String::GetOSTypeFromCFString(QString::fromUtf8("\xC3\xA9t\xC3\xA9s"), code));
    // é is the single byte 8E in Mac Roman, so four characters still fill four bytes, although
    // UTF-8 needs six.
    EXPECT_EQ(code, 0x8E748E73u);
    EXPECT_EQ(cf_String::CreateCFStringFromOSType(code), QString::fromUtf8("\xC3\xA9t\xC3\xA9s"));
}

TEST(cf_String, FourCharacterCodeRefusalsLeaveTheCodeUntouched)
{
    const struct
    {
        // Too short, too long, empty, and four characters of which the check mark has no Mac Roman
        // byte. The last literal is split so that the C is not read as part of the hex escape.
        const char* utf8;
    } refused[] = {{"TXT"},
                   {"TEXTS"},
                   {""},
                   {"AB\xE2\x9C\x93"
                    "C"}};
    for (const auto& c : refused) {
        // A recognisable start value, so any write to the code by a refused call would show.
        OSType code = 0xDEADBEEF;
        EXPECT_FALSE(cf_String::GetOSTypeFromCFString(QString::fromUtf8(c.utf8), code)) << c.utf8;
        EXPECT_EQ(code, 0xDEADBEEFu) << c.utf8;
    }
}

TEST(cf_String, ZeroBytesEndTheCodeText)
{
    // The two zero bytes are not turned into characters, so the result has length 2.
    EXPECT_EQ(cf_String::CreateCFStringFromOSType(0x41420000u), QStringLiteral("AB"));
    EXPECT_EQ(cf_String::GetStdString(0x41420000u), "AB");
    EXPECT_EQ(cf_String::CreateCFStringFromOSType(0), QString());
}

TEST(cf_String, StdStringEncodings)
{
    const QString text = QString::fromUtf8("caf\xC3\xA9");
    // Mac Roman is the default encoding: é is one byte here and two in UTF-8 below.
    EXPECT_EQ(cf_String::GetStdString(text), "caf\x8E");
    EXPECT_EQ(cf_String::GetStdString(text, cf_String::Encoding::UTF8), "caf\xC3\xA9");
    EXPECT_EQ(cf_String::GetStdString(QString()), "");

    // Text Mac Roman cannot hold gives nothing, silently; the same text in UTF-8 is kept whole.
    ErrorLogCapture log;
    const QString check = QString::fromUtf8("ok \xE2\x9C\x93");
    // The whole text is dropped, not just the check mark, so "ok " does not come back either.
    EXPECT_EQ(cf_String::GetStdString(check), "");
    EXPECT_EQ(cf_String::GetStdString(check, cf_String::Encoding::UTF8), "ok \xE2\x9C\x93");
    EXPECT_EQ(log.count(), 0u);
}

TEST(cf_String, FileSystemRepresentationIsUtf8AndNeverEmptiedByForeignText)
{
    ErrorLogCapture log;
    const QString path = QString::fromUtf8("/tmp/\xE5\x86\x99\xE7\x9C\x9F \xE2\x9C\x93/photo.jpg");
    // Uses UTF-8 without being asked, where GetStdString would give an empty path for this text.
    EXPECT_EQ(cf_String::GetFileSystemRepresentation(path), path.toStdString());
    EXPECT_EQ(log.count(), 0u);

    // An empty path is reported, unlike an empty string passed to GetStdString.
    EXPECT_EQ(cf_String::GetFileSystemRepresentation(QString()), "");
    EXPECT_EQ(log.count(), 1u);
}

TEST(cf_String, UniCharStringKeepsEveryUtf16Unit)
{
    const QString text = QString::fromUtf8("a\xF0\x9F\x98\x80");
    const std::u16string units = cf_String::GetUniCharString(text);
    // One unit for the letter and two for the emoji, which lies above U+FFFF and needs a surrogate
    // pair beginning with D83D.
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(units[0], u'a');
    EXPECT_EQ(units[1], 0xD83D);
    EXPECT_TRUE(cf_String::GetUniCharString(QString()).empty());
}

TEST(cf_String, PascalStringsAreCutAt255Bytes)
{
    Str255 pascal;
    // The length sits in the first byte, which can hold at most 255, so 45 of the 300 characters
    // are lost.
    cf_String::Convert(std::string(300, 'x'), pascal);
    EXPECT_EQ(pascal[0], 255);
    std::string back;
    cf_String::Convert(pascal, back);
    EXPECT_EQ(back, std::string(255, 'x'));

    // The explicit length 4 keeps the zero byte in the text; Pascal strings go by their length
    // byte, so it survives both ways.
    cf_String::Convert(std::string("ab\0c", 4), pascal);
    EXPECT_EQ(pascal[0], 4);
    cf_String::Convert(pascal, back);
    EXPECT_EQ(back, std::string("ab\0c", 4));
}

TEST(cf_String, Comparisons)
{
    EXPECT_EQ(cf_String::Compare("a", "b"), cf_String::kCompareLessThan);
    // Case counts here, and lower-case b (62 hex) sorts after upper-case B (42 hex).
    EXPECT_EQ(cf_String::Compare("b", "B"), cf_String::kCompareGreaterThan);
    EXPECT_EQ(cf_String::Compare("same", "same"), cf_String::kCompareEqualTo);
    EXPECT_EQ(cf_String::CompareCaseInsensitive("Apple", "aPPLE"), cf_String::kCompareEqualTo);
    // Compared by character code, "apple" would come after "Banana"; ignoring case puts it first.
    EXPECT_EQ(cf_String::CompareCaseInsensitive("apple", "Banana"), cf_String::kCompareLessThan);
}
