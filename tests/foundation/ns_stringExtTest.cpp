/*
 * Checks string helpers: digests, relative paths, fresh identifiers, quoting for SQL and the
 * passage of text through global memory handles. Null strings and empty strings are kept apart,
 * since null is how several helpers say that there is no result. For the handles, the tests also
 * watch the encoding, the closing zero byte and the lock state.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ErrorLogCapture.h"
#include "foundation/SNewHGlobal.h"
#include "foundation/ns_stringExt.h"
#include "platform/Bundle.h"

TEST(ns_stringExt, DigestsOfUtf16Units)
{
    // The digest covers two bytes for each character, six for this text, so it differs from the
    // widely published digest of the three ASCII bytes "abc".
    EXPECT_EQ(ns_stringExt::stringAsMD5(QStringLiteral("abc")),
              QStringLiteral("ce1473cf80c6b3fda8e3dfc006adc315"));
    EXPECT_EQ(ns_stringExt::stringAsSHA1(QStringLiteral("abc")),
              QStringLiteral("9f04f41a848514162050e3d68c1a7abb441dc2b5"));
    EXPECT_EQ(ns_stringExt::stringAsMD5(QStringLiteral("")),
              QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_TRUE(ns_stringExt::stringAsMD5(QString()).isNull());
}

TEST(ns_stringExt, PathRelativeToPath)
{
    struct Case
    {
        const char* string;
        const char* path;
        const char* relative; // null: not under the path
    };
    // The path is compared as a leading part of the string, with letter case respected, and one
    // more character is then skipped. For "/a/b/c.txt" under "/a/b" that removes the slash and
    // leaves "c.txt". Equal paths give an empty result, not a null one.
    const Case cases[] = {
        {"/a/b/c.txt", "/a/b", "c.txt"},
        {"/a/b/c/d", "/a/b", "c/d"},
        {"/a/b/c.txt", "/x", nullptr},
        {"/a/bc", "/a/b", ""}, // the character after the path is skipped whatever it is
        {"/a/b", "/a/b", ""},
        {"/A/b/c", "/a/b", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.string);
        const QString relative =
            ns_stringExt::pathRelativeToPath(QString::fromLatin1(c.string), QString::fromLatin1(c.path));
        // Null is checked by itself because QString treats a null and an empty string as equal, so
        // the comparison below could not tell them apart.
        EXPECT_EQ(relative.isNull(), c.relative == nullptr);
        if (c.relative) {
            EXPECT_EQ(relative, QString::fromLatin1(c.relative));
        }
    }

    const QString root = pf::Bundle::main().root();
    EXPECT_EQ(ns_stringExt::pathRelativeToMainBundle(root + QStringLiteral("/Resources/x.plist")),
              QStringLiteral("Resources/x.plist"));

    ErrorLogCapture log;
    EXPECT_TRUE(ns_stringExt::pathRelativeToPath(QStringLiteral("/a"), QString()).isNull());
    EXPECT_TRUE(ns_stringExt::pathRelativeToBundle(QStringLiteral("/a"), nullptr).isNull());
    // The null path and the null bundle are each reported once.
    EXPECT_EQ(log.count(), 2u);
}

TEST(ns_stringExt, StringUUIDIsFreshCanonicalText)
{
    const QString uuid = ns_stringExt::stringUUID();
    EXPECT_EQ(uuid.size(), 36);
    EXPECT_EQ(uuid, uuid.toUpper());
    EXPECT_NE(uuid, ns_stringExt::stringUUID());
}

TEST(ns_stringExt, StringsThroughMemoryHandles)
{
    SNewHGlobal macRoman(ns_stringExt::createHGLOBALFromString(QStringLiteral("Caf\u00E9")));
    ASSERT_NE(macRoman.mHandle, nullptr);
    // Four characters at one byte each in Mac Roman, plus the closing zero. The comparison below
    // spans all 5 bytes, so it checks the zero too.
    EXPECT_EQ(GlobalSize(macRoman.mHandle), 5u);
    EXPECT_EQ(std::memcmp(*macRoman.mHandle, "Caf\x8E", 5), 0);
    EXPECT_EQ(GlobalFlags(macRoman.mHandle), 0) << "the handle is handed over unlocked";

    // Reading restores whatever lock state the handle had.
    EXPECT_EQ(ns_stringExt::stringFromHGLOBAL(macRoman.mHandle), QStringLiteral("Caf\u00E9"));
    EXPECT_EQ(GlobalFlags(macRoman.mHandle), 0);
    // With the handle locked beforehand, reading must not unlock it, since the caller may still
    // hold a pointer into the block.
    GlobalLock(macRoman.mHandle);
    EXPECT_EQ(ns_stringExt::stringFromHGLOBAL(macRoman.mHandle), QStringLiteral("Caf\u00E9"));
    EXPECT_NE(GlobalFlags(macRoman.mHandle), 0);

    SNewHGlobal utf8(
        ns_stringExt::createHGLOBALFromString(QStringLiteral("\u56FE"), cf_String::Encoding::UTF8));
    // The character takes three bytes in UTF-8, and the fourth byte compared is the closing zero.
    EXPECT_EQ(std::memcmp(*utf8.mHandle, "\xE5\x9B\xBE", 4), 0);

    // A handle with no zero byte is read only up to its end.
    SNewHGlobal unterminated(0, 3);
    // The block is exactly as long as the text, with no room for a terminator, so its size has to
    // bound the read.
    std::memcpy(*unterminated.mHandle, "abc", 3);
    EXPECT_EQ(ns_stringExt::stringFromHGLOBAL(unterminated.mHandle), QStringLiteral("abc"));

    EXPECT_EQ(ns_stringExt::createHGLOBALFromString(QString()), nullptr);
    EXPECT_TRUE(ns_stringExt::stringFromHGLOBAL(nullptr).isNull());

    ErrorLogCapture log;
    // The middle character has no Mac Roman form. It is replaced by a question mark and reported,
    // and the caller still gets a handle.
    SNewHGlobal lossy(ns_stringExt::createHGLOBALFromString(QStringLiteral("a\u56FEb")));
    ASSERT_NE(lossy.mHandle, nullptr);
    EXPECT_STREQ(*lossy.mHandle, "a?b");
    // ASSERT protects the access to the first line below, which would be out of range if nothing
    // had been logged.
    ASSERT_EQ(log.count(), 1u);
    EXPECT_TRUE(log.lines()[0].ends_with(":Error number = 0\r\n"));
}

TEST(ns_stringExt, SqlQuoting)
{
    // Each apostrophe is doubled and no surrounding quotes are added, so two become four. The same
    // rows are read backwards to show that the second function undoes the first.
    const struct
    {
        const char* plain;
        const char* quoted;
    } cases[] = {{"O'Brien", "O''Brien"}, {"''", "''''"}, {"none", "none"}, {"", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(ns_stringExt::stringForSQL(QString::fromUtf8(c.plain)), QString::fromUtf8(c.quoted));
        EXPECT_EQ(ns_stringExt::stringFromSQL(QString::fromUtf8(c.quoted)), QString::fromUtf8(c.plain));
    }
    EXPECT_TRUE(ns_stringExt::stringForSQL(QString()).isNull());
}
