#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/TypeIdentifiers.h"

namespace {

const QByteArray kPngSignature("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
const QByteArray kEpsText("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n");

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return file.fileName();
}

} // namespace

TEST(TypeIdentifiers, ContentDecidesAndTheExtensionOnlyRefines)
{
    namespace ti = pf::TypeIdentifiers;
    QTemporaryDir dir;
    const struct
    {
        const char* name;
        QByteArray content;
        const char* expected;
    } cases[] = {
        {"photo.png", kPngSignature, ti::kPNG},
        {"no extension", kPngSignature, ti::kPNG},
        {"disguised.eps", kPngSignature, ti::kPNG},
        {"art.eps", kEpsText, ti::kEPS},
        {"art", kEpsText, ti::kEPS},
        {"old.pict", QByteArray(600, '\0'), ti::kPICT},
        {"project.plwx", "<?xml version=\"1.0\"?><MWDocument/>", ti::kNativeDocument},
        {"not-a-project.plwx", kPngSignature, ti::kPNG},
        {"\xC3\xA9t\xC3\xA9 \xE2\x9C\x93.png", kPngSignature, ti::kPNG},
    };
    for (const auto& c : cases) {
        const QString path = writeFile(dir, QString::fromUtf8(c.name), c.content);
        ASSERT_FALSE(path.isEmpty()) << c.name;
        EXPECT_EQ(ti::forFile(path), QLatin1StringView(c.expected)) << c.name;
    }
    EXPECT_EQ(ti::forFile(dir.path()), ti::kFolder);
    EXPECT_TRUE(ti::forFile(dir.filePath("missing.png")).isEmpty());
}

// Only the content counts: a name never makes a file a graphic.
TEST(TypeIdentifiers, ContentAloneIgnoresTheName)
{
    namespace ti = pf::TypeIdentifiers;
    QTemporaryDir dir;
    const struct
    {
        const char* name;
        QByteArray content;
        const char* expected;
    } cases[] = {
        {"photo.txt", kPngSignature, ti::kPNG},
        {"key.png", "-----BEGIN OPENSSH PRIVATE KEY-----\n", ti::kPlainText},
        {"zeros.png", QByteArray(600, '\0'), ti::kData},
        {"art.bin", kEpsText, ti::kEPS},
        {"picture.jpg", QByteArray("\0\0\0\x0CjP  \r\n\x87\n\0\0\0\x14\x66typjp2 ", 24), ti::kJPEG2000},
        {"codestream.bin", QByteArray("\xFF\x4F\xFF\x51\0\x2F\0\0", 8), ti::kJPEG2000},
    };
    for (const auto& c : cases) {
        const QString path = writeFile(dir, QString::fromUtf8(c.name), c.content);
        EXPECT_EQ(ti::forContent(path), QLatin1StringView(c.expected)) << c.name;
    }
    EXPECT_TRUE(ti::forContent(dir.filePath("missing.png")).isEmpty());
}

TEST(TypeIdentifiers, ExtensionsDescriptionsAndEquality)
{
    namespace ti = pf::TypeIdentifiers;
    EXPECT_EQ(ti::preferredExtension(u"PUBLIC.PNG"), QStringLiteral("png"));
    EXPECT_EQ(ti::preferredExtension(ti::kNativeDocument), QStringLiteral("plwx"));
    EXPECT_TRUE(ti::preferredExtension(ti::kFolder).isNull());
    EXPECT_TRUE(ti::preferredExtension(u"org.example.unknown").isNull());
    EXPECT_FALSE(ti::description(ti::kEPS).isEmpty());
    EXPECT_TRUE(ti::description(u"org.example.unknown").isEmpty());
    EXPECT_TRUE(ti::equal(u"Public.JPEG", u"public.jpeg"));
    EXPECT_FALSE(ti::equal(u"public.jpeg", u"public.jpe"));
}
