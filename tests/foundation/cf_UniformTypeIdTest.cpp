/*
 * Checks how a file, a URL or a type name leads to a uniform type, an extension or an entry in the
 * table of graphic formats. Files are written to a temporary folder for the lookups that need one
 * on disk, and the rest work on strings alone. An ErrorLogCapture counts the reports, which
 * separates a plain "not found" from input that was refused.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "ErrorLogCapture.h"
#include "foundation/cf_UniformTypeId.h"
#include "foundation/col_SupportedGraphicFormats.h"

TEST(cf_UniformTypeId, FileTypesAndTheirFailures)
{
    QTemporaryDir dir;
    // The name lies outside Latin-1, so a lookup that narrowed the path to 8-bit characters would
    // miss the file.
    const QString path = dir.filePath(QString::fromUtf8("\xE5\x86\x99\xE7\x9C\x9F.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The length is given because the data holds zero bytes: 8 bytes of PNG signature, 4 of chunk
    // length and 4 of chunk name make 16. Without it the array would end at the first zero, after
    // 8 bytes.
    file.write(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    file.close();

    ErrorLogCapture log;
    EXPECT_EQ(*cf_UniformTypeId::GetFileUTI(path), QStringLiteral("public.png"));
    EXPECT_EQ(*cf_UniformTypeId::GetFileUTI(QUrl::fromLocalFile(path)), QStringLiteral("public.png"));
    EXPECT_EQ(log.take(), 0u);

    EXPECT_TRUE(cf_UniformTypeId::GetFileUTI(dir.filePath("missing.png")).isEmpty());
    EXPECT_TRUE(cf_UniformTypeId::GetFileUTI(QString()).isEmpty());
    EXPECT_TRUE(cf_UniformTypeId::GetFileUTI(QUrl("https://example.org/a.png")).isEmpty());
    EXPECT_TRUE(cf_UniformTypeId::GetUTIPreferredFileExtension(QString()).isEmpty());
    // One report for each refusal: the absent file, the null path, the URL that is not a local
    // file and the null type.
    EXPECT_EQ(log.take(), 4u);

    EXPECT_EQ(*cf_UniformTypeId::GetUTIPreferredFileExtension(cf_UniformTypeId::kUTTypeEPS), "eps");
}

TEST(cf_UniformTypeId, IndexOfTypeInTypeArray)
{
    ErrorLogCapture log;
    // The same type stands here in two letter cases, upper case first. The default comparison
    // ignores case and stops at index 1, while the exact one passes over that entry and answers 2.
    const QStringList types{"public.tiff", "PUBLIC.PNG", "public.png"};
    EXPECT_EQ(cf_UniformTypeId::IndexOfTypeInTypeArray("public.png", &types), 1);
    EXPECT_EQ(cf_UniformTypeId::IndexOfTypeInTypeArray("public.gif", &types), -1);
    const auto exact = [](const QString& a, const QString& b) { return a == b; };
    EXPECT_EQ(cf_UniformTypeId::IndexOfTypeInTypeArray("public.png", &types, exact), 2);
    // An empty list is ordinary input and gives -1 in silence. A null list or a null type also
    // gives -1, but is reported.
    const QStringList none;
    EXPECT_EQ(cf_UniformTypeId::IndexOfTypeInTypeArray("public.png", &none), -1);
    EXPECT_EQ(log.take(), 0u);

    EXPECT_EQ(cf_UniformTypeId::IndexOfTypeInTypeArray("public.png", nullptr), -1);
    EXPECT_EQ(cf_UniformTypeId::IndexOfTypeInTypeArray(QString(), &types), -1);
    EXPECT_EQ(log.take(), 2u);
}

TEST(col_SupportedGraphicFormats, TableLookups)
{
    // A category of -1 marks a type that the table does not hold, and the support and description
    // checks are derived from that same value. The upper-case BMP row shows that letter case does
    // not matter in these lookups.
    const struct
    {
        const char* uti;
        int category;
        int mask;
    } cases[] = {
        {"public.png", 246, 0x4000},        {"com.adobe.encapsulated-postscript", 200, 0x0400},
        {"COM.MICROSOFT.BMP", 238, 0x4000}, {"com.adobe.pdf", 245, 0x4000},
        {"public.jpeg", 242, 0x4000},       {"public.plain-text", -1, -1},
        {"public.jpeg-2000", 242, 0x4000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(col_SupportedGraphicFormats::GetGraphicCategoryUTI(c.uti), c.category) << c.uti;
        EXPECT_EQ(col_SupportedGraphicFormats::GetGraphicMaskUTI(c.uti), c.mask) << c.uti;
        EXPECT_EQ(col_SupportedGraphicFormats::IsSupportedUTI(c.uti), c.category != -1) << c.uti;
        EXPECT_EQ(col_SupportedGraphicFormats::GetDescriptionUTI(c.uti).isEmpty(), c.category == -1) << c.uti;
    }
    EXPECT_TRUE(col_SupportedGraphicFormats::GetDescriptionUTI("public.plain-text").isNull());

    ErrorLogCapture log;
    EXPECT_EQ(col_SupportedGraphicFormats::GetGraphicCategoryUTI(QString()), -1);
    EXPECT_EQ(log.take(), 1u);
}

// A file chooser over the placeable formats lists every file that names one, in either letter case, and
// no other.
TEST(col_SupportedGraphicFormats, FileNamePatternsCoverEveryPlaceableFile)
{
    // QDir::match ignores letter case, so it cannot show whether both spellings are listed. The
    // two contains checks at the end look at the pattern text itself for that.
    const QStringList patterns = col_SupportedGraphicFormats::FileNamePatterns();
    for (const char* name : {"IMG_2041.JPG", "photo.jpeg", "page.pdf", "art.eps", "art.EPSF", "scan.tif",
                             "scan.tiff", "web.gif", "paint.bmp", "deep.png", "picture.jp2", "stream.j2k"})
        EXPECT_TRUE(QDir::match(patterns, QString::fromLatin1(name))) << name;
    // The near miss is page.ps: it stays out although .eps and .epsf are accepted.
    for (const char* name : {"notes.txt", "project.plwx", "page.ps"})
        EXPECT_FALSE(QDir::match(patterns, QString::fromLatin1(name))) << name;
    // Choosers that match case-sensitively see camera files too.
    EXPECT_TRUE(patterns.contains(QStringLiteral("*.JPG")));
    EXPECT_TRUE(patterns.contains(QStringLiteral("*.pdf")));
}
