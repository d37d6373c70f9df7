#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "GraphicTestSupport.h"
#include "platform/PostScript.h"
#include "support/TestSupport.h"

using pf::PostScript;

namespace {

// Makes the interpreter impossible to find while it lives.
class NoInterpreter
{
public:
    NoInterpreter() : mPath(qgetenv("PATH")) { qputenv("PATH", QByteArray()); }
    ~NoInterpreter() { qputenv("PATH", mPath); }
    NoInterpreter(const NoInterpreter&) = delete;
    NoInterpreter& operator=(const NoInterpreter&) = delete;

private:
    QByteArray mPath;
};

void ExpectSameCapture(const PostScript::Capture& actual, const PostScript::Capture& expected)
{
    EXPECT_EQ(actual.status, expected.status);
    ASSERT_EQ(actual.paths.size(), expected.paths.size());
    for (qsizetype i = 0; i < expected.paths.size(); ++i) {
        const PostScript::Path& a = actual.paths[i];
        const PostScript::Path& e = expected.paths[i];
        EXPECT_EQ(a.paint, e.paint);
        EXPECT_EQ(a.points, e.points);
        EXPECT_EQ(a.commands, e.commands);
        EXPECT_EQ(a.clip, e.clip);
        EXPECT_DOUBLE_EQ(a.red, e.red);
        EXPECT_DOUBLE_EQ(a.green, e.green);
        EXPECT_DOUBLE_EQ(a.blue, e.blue);
        EXPECT_DOUBLE_EQ(a.lineWidth, e.lineWidth);
    }
    EXPECT_EQ(actual.clips.keys(), expected.clips.keys());
    EXPECT_EQ(actual.rasterBox, expected.rasterBox);
    EXPECT_EQ(actual.raster.format(), expected.raster.format());
    EXPECT_EQ(actual.raster.size(), expected.raster.size());
    EXPECT_TRUE(actual.raster == expected.raster);
}

QStringList StoredEntries()
{
    return QDir(PostScript::storeFolder()).entryList(QDir::Files);
}

} // namespace

// What one launch converted, the next one reads back without starting the interpreter.
TEST(PostScriptStoreTest, ConvertedDocumentsAreReadBackWithoutTheInterpreter)
{
    ASSERT_FALSE(PostScript::storeFolder().isEmpty());
    const QByteArray documents[] = {
        graphicstest::FixtureBytes("clips.eps"),
        graphicstest::FixtureBytes("shapes.eps"),
        // Drawn as a bitmap by the interpreter.
        pwtest::readFile(pwtest::fixturePath(QStringLiteral("pictures/magick.eps"))),
    };
    const QByteArray unmeasured = graphicstest::FixtureBytes("no-bounding-box.eps");
    const QByteArray blank = "%!PS\n% paints nothing, stored\n";
    QList<PostScript::Capture> converted;
    for (const QByteArray& document : documents) {
        converted.append(PostScript::capture(document));
        ASSERT_TRUE(converted.last().ok());
    }
    const std::optional<QRectF> measured = PostScript::measureBounds(unmeasured);
    ASSERT_TRUE(measured);
    EXPECT_FALSE(PostScript::measureBounds(blank));

    PostScript::clearMemoryCache();
    const NoInterpreter noInterpreter;
    const int runs = PostScript::runCount();
    for (qsizetype i = 0; i < converted.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectSameCapture(PostScript::capture(documents[i]), converted[i]);
    }
    EXPECT_EQ(PostScript::measureBounds(unmeasured), measured);
    EXPECT_FALSE(PostScript::measureBounds(blank));
    EXPECT_EQ(PostScript::runCount(), runs);
}

// A failure that a limit or the missing interpreter caused is tried again in the next launch.
TEST(PostScriptStoreTest, FailuresAreNotStored)
{
    const QByteArray document = "%!PS\n0 0 moveto 9 0 lineto 9 9 lineto fill % unstored\n";
    {
        const NoInterpreter noInterpreter;
        EXPECT_EQ(PostScript::capture(document).status, PostScript::Status::Failed);
        EXPECT_FALSE(PostScript::measureBounds(document));
    }
    PostScript::clearMemoryCache();
    EXPECT_TRUE(PostScript::capture(document).ok());
    EXPECT_TRUE(PostScript::measureBounds(document));
}

// An entry cut short or damaged (a crash while writing, a full disk, another program) is ignored, the
// document converted again and the entry made anew.
TEST(PostScriptStoreTest, DamagedEntriesAreConvertedAgain)
{
    const QByteArray document = graphicstest::FixtureBytes("text.eps");
    PostScript::clearCache();
    const PostScript::Capture expected = PostScript::capture(document);
    ASSERT_TRUE(expected.ok());
    const QStringList entries = StoredEntries();
    ASSERT_EQ(entries.size(), 1);
    const QString path = QDir(PostScript::storeFolder()).filePath(entries.first());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray intact = file.readAll();
    file.close();
    ASSERT_GT(intact.size(), 200);

    QList<std::pair<const char*, QByteArray>> damages = {
        {"empty", QByteArray()},
        {"magic only", intact.first(10)},
        {"header only", intact.first(106)},
        {"last byte missing", intact.chopped(1)},
        {"extra byte", intact + 'x'},
        {"stamp of another prologue", QByteArray(intact).replace(12, 1, "\x7f")},
        {"payload changed", QByteArray(intact).replace(intact.size() - 40, 1, "\xff")},
        {"garbage", QByteArray(intact.size(), '\xa5')},
    };
    // Cut short within each field of the header and at points through the payload.
    for (const qsizetype length : {5, 30, 60, 90, 107})
        damages.append({"truncated header", intact.first(length)});
    for (qsizetype length = 110; length < intact.size(); length += intact.size() / 6)
        damages.append({"truncated payload", intact.first(length)});
    for (const auto& [what, damaged] : damages) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damaged);
        file.close();
        PostScript::clearMemoryCache();
        const int runs = PostScript::runCount();
        ExpectSameCapture(PostScript::capture(document), expected);
        EXPECT_EQ(PostScript::runCount(), runs + 1);
    }
    // The last conversion was stored again whole.
    PostScript::clearMemoryCache();
    const int runs = PostScript::runCount();
    ExpectSameCapture(PostScript::capture(document), expected);
    EXPECT_EQ(PostScript::runCount(), runs);
}
