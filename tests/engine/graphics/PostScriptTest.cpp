#include <gtest/gtest.h>

#include <chrono>

#include <QElapsedTimer>
#include <QFile>
#include <QPainter>

#include "GraphicTestSupport.h"
#include "platform/CmykConversion.h"
#include "platform/PostScript.h"
#include "support/TestSupport.h"

using pf::PostScript;
using namespace std::chrono_literals;

TEST(PostScriptTest, CapturesFillsAndStrokesWithColourAndWidth)
{
    const PostScript::Capture capture = PostScript::capture(graphicstest::FixtureBytes("shapes.eps"));
    ASSERT_TRUE(capture.ok());
    ASSERT_EQ(capture.paths.size(), 3);

    const PostScript::Path& triangle = capture.paths[0];
    EXPECT_EQ(triangle.paint, PostScript::Path::Paint::Fill);
    EXPECT_DOUBLE_EQ(triangle.red, 1.0);
    EXPECT_DOUBLE_EQ(triangle.blue, 0.0);
    // Three corners and the closing line back to the first.
    ASSERT_EQ(triangle.points.size(), 4);
    EXPECT_EQ(triangle.points[1], QPointF(90, 10));
    EXPECT_EQ(triangle.points[3], triangle.points[0]);

    // CMYK yellow arrives as RGB, through the colour profiles.
    const PostScript::Path& square = capture.paths[1];
    const std::array<double, 3> yellow = pf::CmykConversion::toRgb(0, 0, 1, 0);
    EXPECT_DOUBLE_EQ(square.red, yellow[0]);
    EXPECT_DOUBLE_EQ(square.green, yellow[1]);
    EXPECT_DOUBLE_EQ(square.blue, yellow[2]);
    EXPECT_GT(square.red, 0.95);
    EXPECT_LT(square.blue, 0.1);

    const PostScript::Path& line = capture.paths[2];
    EXPECT_EQ(line.paint, PostScript::Path::Paint::Stroke);
    EXPECT_DOUBLE_EQ(line.lineWidth, 8.0);
    EXPECT_EQ(line.commands, (QList<quint8>{PostScript::Path::kMoveTo, PostScript::Path::kLineTo}));
}

TEST(PostScriptTest, TextBecomesFilledOutlinesOneGlyphEach)
{
    const PostScript::Capture capture = PostScript::capture(graphicstest::FixtureBytes("text.eps"));
    ASSERT_TRUE(capture.ok());
    ASSERT_EQ(capture.paths.size(), 2);
    for (const PostScript::Path& glyph : capture.paths) {
        EXPECT_EQ(glyph.paint, PostScript::Path::Paint::Fill);
        // No stray move to the advance point is left at the end.
        EXPECT_NE(glyph.commands.last(), PostScript::Path::kMoveTo);
    }
    // "b" has a bowl.
    EXPECT_TRUE(capture.paths[1].commands.contains(PostScript::Path::kCurveTo));
    // The second glyph starts where the first one's advance ends.
    EXPECT_GT(capture.paths[1].points.first().x(), capture.paths[0].points.first().x());
}

TEST(PostScriptTest, SameContentIsInterpretedOnce)
{
    const QByteArray document = "%!PS\n0 0 moveto 5 0 lineto 5 5 lineto fill % once\n";
    const int before = PostScript::runCount();
    const PostScript::Capture first = PostScript::capture(document);
    const PostScript::Capture again = PostScript::capture(QByteArray(document));
    EXPECT_EQ(PostScript::runCount(), before + 1);
    EXPECT_TRUE(again.ok());
    EXPECT_EQ(again.paths.size(), first.paths.size());
}

// A document that quits before painting anything fails (an EPS may not quit); one that painted first keeps
// what it painted.
TEST(PostScriptTest, DocumentsThatQuitBeforePaintingFail)
{
    const struct
    {
        const char* document;
        PostScript::Status status;
        qsizetype paths;
    } cases[] = {
        {"%!PS\nquit\n0 0 moveto 5 0 lineto 5 5 lineto fill\n", PostScript::Status::Failed, 0},
        {"%!PS\n0 0 moveto 5 0 lineto 5 5 lineto fill quit\n10 10 moveto 20 10 lineto 20 20 lineto fill\n",
         PostScript::Status::Done, 1},
        {"%!PS\n0 0 moveto 5 0 lineto 5 5 lineto fill\n", PostScript::Status::Done, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        const PostScript::Capture capture = PostScript::capture(c.document);
        EXPECT_EQ(capture.status, c.status);
        EXPECT_EQ(capture.paths.size(), c.paths);
    }
}

TEST(PostScriptTest, EndlessLoopIsKilledAfterTheTimeLimit)
{
    const auto saved = PostScript::timeLimit();
    PostScript::setTimeLimit(1500ms);
    QElapsedTimer clock;
    clock.start();
    const PostScript::Capture capture = PostScript::capture(graphicstest::FixtureBytes("endless-loop.eps"));
    const qint64 elapsed = clock.elapsed();
    PostScript::setTimeLimit(saved);
    EXPECT_TRUE(capture.paths.isEmpty());
    EXPECT_LT(elapsed, 10000);
    // Stopped by its processor time, the document itself is to blame: that is kept, and the next drawing
    // answers at once. Only a stop at the wall-clock deadline (a machine too busy to give it its time)
    // leaves the next drawing to run the interpreter again.
    ASSERT_TRUE(capture.status == PostScript::Status::ProcessorLimit ||
                capture.status == PostScript::Status::TimedOut);
    const bool remembered = capture.status == PostScript::Status::ProcessorLimit;
    EXPECT_EQ(PostScript::hasCapture(graphicstest::FixtureBytes("endless-loop.eps")), remembered);
    if (remembered) {
        QElapsedTimer again;
        again.start();
        EXPECT_EQ(PostScript::capture(graphicstest::FixtureBytes("endless-loop.eps")).status,
                  PostScript::Status::ProcessorLimit);
        EXPECT_LT(again.elapsed(), 200);
    }
}

// A document that floods its standard output or error is stopped at the output limit, long before the
// time limit would stop it.
TEST(PostScriptTest, FloodOfOutputIsStoppedAtTheOutputLimit)
{
    const auto savedTime = PostScript::timeLimit();
    const qint64 savedOutput = PostScript::outputLimit();
    PostScript::setTimeLimit(8s);
    PostScript::setOutputLimit(1 << 20);
    const QByteArray floods[] = {
        "%!PS\n{ (a line of text that floods the output, again and again\n) print } loop\n",
        "%!PS\n/e (%stderr) (w) file def { e (a line that floods the errors\n) writestring } loop\n",
    };
    for (const QByteArray& flood : floods) {
        SCOPED_TRACE(flood.constData());
        EXPECT_EQ(PostScript::capture(flood).status, PostScript::Status::Failed);
        EXPECT_FALSE(PostScript::measureBounds(flood + "0 0 moveto 5 5 lineto stroke\n"));
    }
    // Output within the limit is read whole.
    const QByteArray chatty = "%!PS\n1 1 2000 { pop (some of the document's own output\n) print } for\n"
                              "0 0 moveto 5 0 lineto 5 5 lineto fill\n";
    const PostScript::Capture capture = PostScript::capture(chatty);
    PostScript::setTimeLimit(savedTime);
    PostScript::setOutputLimit(savedOutput);
    EXPECT_TRUE(capture.ok());
    EXPECT_EQ(capture.paths.size(), 1);
}

TEST(PostScriptTest, FileAccessIsRefused)
{
    QFile::remove(QStringLiteral("/tmp/plumewick-refused-write.txt"));
    for (const char* name : {"reads-file.eps", "writes-file.eps"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(PostScript::capture(graphicstest::FixtureBytes(name)).status, PostScript::Status::Failed);
    }
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/plumewick-refused-write.txt")));
}

TEST(PostScriptTest, MeasuresWhatIsPainted)
{
    const std::optional<QRectF> bounds =
        PostScript::measureBounds(graphicstest::FixtureBytes("no-bounding-box.eps"));
    ASSERT_TRUE(bounds);
    EXPECT_NEAR(bounds->left(), 10, 1);
    EXPECT_NEAR(bounds->top(), 20, 1);
    EXPECT_NEAR(bounds->right(), 110, 1);
    EXPECT_NEAR(bounds->bottom(), 70, 1);
    EXPECT_FALSE(PostScript::measureBounds("%!PS\n% paints nothing\n"));
}

TEST(PostScriptTest, ReportsTheClipsPathsArePaintedIn)
{
    const PostScript::Capture capture = PostScript::capture(graphicstest::FixtureBytes("clips.eps"));
    ASSERT_TRUE(capture.ok());
    ASSERT_EQ(capture.paths.size(), 3);
    ASSERT_EQ(capture.clips.size(), 3);
    // The red square in the even-odd ring clip, which stands alone.
    const PostScript::Path& ring = capture.clips.value(capture.paths[0].clip);
    EXPECT_EQ(ring.paint, PostScript::Path::Paint::EvenOddFill);
    EXPECT_EQ(ring.clip, 0);
    EXPECT_EQ(ring.points.size(), 10);
    // The blue ring is painted after grestore ended the clip, and is itself filled even-odd.
    EXPECT_EQ(capture.paths[1].clip, 0);
    EXPECT_EQ(capture.paths[1].paint, PostScript::Path::Paint::EvenOddFill);
    // The green square: the lower band within the left half.
    const PostScript::Path& band = capture.clips.value(capture.paths[2].clip);
    EXPECT_EQ(band.points[2], QPointF(100, 20));
    const PostScript::Path& half = capture.clips.value(band.clip);
    EXPECT_EQ(half.points[2], QPointF(50, 100));
    EXPECT_EQ(half.clip, 0);
}

TEST(PostScriptTest, PaintingACaptureHonoursItsClips)
{
    const PostScript::Capture capture = PostScript::capture(graphicstest::FixtureBytes("clips.eps"));
    QImage image = graphicstest::Canvas(100, 100);
    {
        QPainter painter(&image);
        // The document's y-up points onto the canvas, y down.
        PostScript::paint(capture, painter, QTransform(1, 0, 0, -1, 0, 100));
    }
    graphicstest::ExpectClipsDrawing(image);
}

// Spaced and positioned text advances as the interpreter's own operators do and leaves the stack as
// they do (the fixture paints a red square where it does not), so documents that use them still run.
TEST(PostScriptTest, SpacedTextAdvancesAsTheOperatorsDo)
{
    const PostScript::Capture capture = PostScript::capture(graphicstest::FixtureBytes("spaced-text.eps"));
    ASSERT_TRUE(capture.ok());
    int squares = 0;
    for (const PostScript::Path& path : capture.paths) {
        EXPECT_FALSE(path.red == 1 && path.green == 0) << "a spaced show went wrong";
        squares += path.green == 1 && path.points.size() == 5;
    }
    EXPECT_EQ(squares, 4);
}

// A document that paints an image is drawn whole by the interpreter into a bitmap at print
// resolution over what it paints.
TEST(PostScriptTest, RasterContentIsDrawnAsABitmap)
{
    const PostScript::Capture capture =
        PostScript::capture(pwtest::readFile(pwtest::fixturePath(QStringLiteral("pictures/magick.eps"))));
    ASSERT_TRUE(capture.ok());
    EXPECT_TRUE(capture.paths.isEmpty());
    ASSERT_FALSE(capture.raster.isNull());
    EXPECT_NEAR(capture.rasterBox.left(), 0, 0.5);
    EXPECT_NEAR(capture.rasterBox.top(), 0, 0.5);
    EXPECT_NEAR(capture.rasterBox.width(), 120, 0.5);
    EXPECT_NEAR(capture.rasterBox.height(), 160, 0.5);
    EXPECT_NEAR(capture.raster.width(), 120 * PostScript::kRasterResolution / 72, 2);
    // The top left of the bitmap is the picture's red quadrant, its bottom right the yellow one.
    const QTransform toPixels = capture.rasterTransform().inverted();
    const auto near = [&](QPointF at, QColor expected) {
        const QColor c = capture.raster.pixelColor(toPixels.map(at).toPoint());
        return std::abs(c.red() - expected.red()) + std::abs(c.green() - expected.green()) +
                   std::abs(c.blue() - expected.blue()) <=
               6;
    };
    EXPECT_TRUE(near(QPointF(30, 120), QColor(220, 40, 40)));
    EXPECT_TRUE(near(QPointF(90, 40), QColor(240, 200, 40)));
}

// A document of many megabytes is read in blocks, well within the time limit.
TEST(PostScriptTest, LargeDocumentIsCaptured)
{
    QByteArray document = "%!PS\n0 0 moveto 5 0 lineto 5 5 lineto fill\n";
    const QByteArray line = "% " + QByteArray(98, 'x') + '\n';
    while (document.size() < 8 * 1024 * 1024)
        document += line;
    const PostScript::Capture capture = PostScript::capture(document);
    EXPECT_TRUE(capture.ok());
    EXPECT_EQ(capture.paths.size(), 1);
}
