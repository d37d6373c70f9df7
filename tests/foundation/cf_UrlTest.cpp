/*
 * Checks how a path ending in "?ResID=..." is taken apart into resource identifier, file extension
 * and plain path, and how URLs become text. Each table row runs twice, first as raw path text and
 * then through a file URL, and both ways must agree. Output strings start with a marker value, so
 * a call that leaves its output alone can be told from one that empties it.
 */
#include <gtest/gtest.h>

#include <QUrl>

#include "ErrorLogCapture.h"
#include "foundation/cf_Url.h"

namespace {

constexpr const char* kUntouched = "<untouched>";

} // namespace

TEST(cf_Url, EmbeddedGraphicReferences)
{
    // The marker counts in its exact letter case and at its first occurrence: "?ResID=1?ResID=2"
    // gives the identifier "1?ResID=2", and "?resid=12" is no reference, so it stays in the
    // extension. Dots in a folder name or in the identifier do not start an extension, as
    // "/a.b/pic?ResID=7" shows.
    const struct
    {
        const char* path;
        bool embedded;
        const char* resourceId; // after the identifier readers
        // True as soon as the last path component has a dot. For "/d/pic.?ResID=1234" nothing
        // follows the dot, so the lookup succeeds and still leaves the output untouched.
        bool extensionFound;
        const char* extension; // after the extension lookup
        // Removal is looser than the identifier reader: "?resid=12" is cut off here as well.
        const char* withoutQuery;
    } cases[] = {
        {"/d/pic.eps?ResID=1234", true, "1234", true, "eps", "/d/pic.eps"},
        {"/d/pic.eps", false, kUntouched, true, "eps", "/d/pic.eps"},
        {"/d/pic?ResID=1234", true, "1234", false, kUntouched, "/d/pic"},
        {"/d/pic.?ResID=1234", true, "1234", true, kUntouched, "/d/pic."},
        {"/d/pic.eps?ResID=", true, "", true, "eps", "/d/pic.eps"},
        {"/d/pic.eps?resid=12", false, kUntouched, true, "eps?resid=12", "/d/pic.eps"},
        {"/d/pic.eps?ResID=ab.cd", true, "ab.cd", true, "eps", "/d/pic.eps"},
        {"/d/pic.eps?ResID=a/b.c", true, "a/b.c", true, "eps", "/d/pic.eps"},
        {"/a.b/pic?ResID=7", true, "7", false, kUntouched, "/a.b/pic"},
        {"/a.b/pic", false, kUntouched, false, kUntouched, "/a.b/pic"},
        {"/d/pic.eps?ResID=1?ResID=2", true, "1?ResID=2", true, "eps", "/d/pic.eps"},
        {"/d/\xC3\xA9t\xC3\xA9 \xE2\x9C\x93.jpg?ResID=9", true, "9", true, "jpg",
         "/d/\xC3\xA9t\xC3\xA9 \xE2\x9C\x93.jpg"},
    };
    ErrorLogCapture log;
    for (const auto& c : cases) {
        std::string resourceId = kUntouched;
        std::string extension = kUntouched;
        EXPECT_EQ(cf_Url::IsEmbeddedGraphicStr(resourceId, c.path), c.embedded) << c.path;
        EXPECT_EQ(resourceId, c.resourceId) << c.path;
        EXPECT_EQ(cf_Url::GetEmbeddedGraphicExtStr(extension, c.path), c.extensionFound) << c.path;
        EXPECT_EQ(extension, c.extension) << c.path;
        // A missing extension is reported once, while a missing reference is not an error. Taking
        // the count also resets it for the next step.
        EXPECT_EQ(log.take(), c.extensionFound ? 0u : 1u) << c.path;

        // The same through a file URL, which keeps the reference inside its path.
        const QUrl url = QUrl::fromLocalFile(QString::fromUtf8(c.path));
        std::string urlResourceId = kUntouched;
        std::string urlExtension = kUntouched;
        EXPECT_EQ(cf_Url::IsEmbeddedGraphic(urlResourceId, url), c.embedded) << c.path;
        EXPECT_EQ(urlResourceId, resourceId) << c.path;
        EXPECT_EQ(cf_Url::GetEmbeddedGraphicExt(urlExtension, url), c.extensionFound) << c.path;
        EXPECT_EQ(urlExtension, extension) << c.path;
        EXPECT_EQ(cf_Url::GetFileSystemRepresentation(url), c.path);
        EXPECT_EQ(cf_Url::URLWithEmbeddingQueryRemoved(url)->toLocalFile(), QString::fromUtf8(c.withoutQuery))
            << c.path;
        // Drops whatever the URL pass reported, so the next row counts from zero.
        log.take();
    }
}

TEST(cf_Url, UrlWithoutReferenceComesBackAsItIs)
{
    const QUrl url("file:///d/pic.eps");
    EXPECT_EQ(*cf_Url::URLWithEmbeddingQueryRemoved(url), url);
}

TEST(cf_Url, FileSystemFormsHaveNoLengthCap)
{
    ErrorLogCapture log;
    // 307 characters, with one component of 300, so a fixed buffer of 256 would cut it short. The
    // file need not exist, since the calls under test only convert text.
    const QString longPath = QStringLiteral("/") + QString(300, u'x') + QStringLiteral("/\u00e9.png");
    const QUrl url = QUrl::fromLocalFile(longPath);
    EXPECT_EQ(cf_Url::GetFileSystemRepresentation(url), longPath.toStdString());
    EXPECT_EQ(cf_Url::GetFileSystemRepresentationAsCFString(url), longPath);
    // The URL text is percent-encoded and keeps its scheme, unlike the file system forms above,
    // which give the bare path.
    EXPECT_EQ(cf_Url::GetStdString(QUrl::fromLocalFile("/d/a b.png")), "file:///d/a%20b.png");
    EXPECT_EQ(log.take(), 0u);

    EXPECT_EQ(cf_Url::GetFileSystemRepresentation(QUrl()), "");
    EXPECT_TRUE(cf_Url::GetFileSystemRepresentationAsCFString(QUrl()).isNull());
    EXPECT_EQ(cf_Url::GetStdString(QUrl()), "");
    EXPECT_TRUE(cf_Url::URLWithEmbeddingQueryRemoved(QUrl()).isEmpty());
    // An empty URL yields empty text or a null string, and each of the four calls reports it.
    EXPECT_EQ(log.take(), 4u);
}
