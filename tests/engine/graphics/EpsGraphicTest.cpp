/*
 * Checks how EPS documents are read, measured and drawn, mostly by passing fixture bytes and a
 * placement to DrawEps and inspecting its result code and image. A drawing takes its box from the
 * document's comments or, failing that, from what is painted, is fitted into the placement and is
 * compared with golden images or the interpreter's own output. Conversions are cached for the
 * whole process, as are the run counters, output limit and draw mode, so tests take counts as
 * differences, clear the cache where a fresh conversion matters and put back what they change.
 * Result 0 means drawn, 1 interrupted, 2 no input and 7 a document that could not be converted.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>

#include "GraphicTestSupport.h"
#include "support/DeviceTestSupport.h"
#include "engine/device/GPainterContext.h"
#include "engine/entry/SDapLib.h"
#include "engine/graphics/cf_PdfDrawing.h"
#include "engine/graphics/cf_PdfDrawingNotifier.h"
#include "engine/graphics/mw_EPS.h"
#include "engine/graphics/psi_Driver.h"
#include "foundation/ErrorLogCapture.h"
#include "platform/CmykConversion.h"
#include "platform/PostScript.h"
#include "support/TestSupport.h"

using graphicstest::CentredPlacement;
using graphicstest::DrawEps;
using graphicstest::Drawing;
using graphicstest::kCentred;

namespace {

// The 30-byte header as epstool and ImageMagick write it; a header may be padded up to the offset.
QByteArray DosEps(const QByteArray& postScript, quint32 offset, quint32 length,
                  std::optional<quint16> checksum, int headerSize = 30)
{
    // Starts all zero, so fields not written below (bytes 12 to 27) and any padding beyond byte 30
    // stay zero. The numbers are little-endian whatever the host's byte order.
    QByteArray file(headerSize, '\0');
    qToLittleEndian<quint32>(0xC6D3D0C5, file.data());
    qToLittleEndian<quint32>(offset, file.data() + 4);
    qToLittleEndian<quint32>(length, file.data() + 8);
    // The checksum is the XOR of the first 28 bytes, taken after the offset and length are in
    // place. The four magic bytes cancel out (C5 ^ D0 ^ D3 ^ C6 = 0), so offset 30 and length 500
    // give 1E ^ F4 ^ 01 = EB.
    quint16 computed = 0;
    for (int i = 0; i < 28; ++i)
        computed ^= uchar(file[i]);
    qToLittleEndian<quint16>(checksum.value_or(computed), file.data() + 28);
    return file + postScript;
}

// The PostScript of an EPS of the picture fixtures (tests/fixtures/pictures).
QByteArray PictureEps(const char* name)
{
    return mw_EPS::ReadPostScript(pwtest::fixturePath(QStringLiteral("pictures/") + QLatin1String(name)));
}

// The interpreter's own drawing of the EPS at 150 dpi, white where nothing is painted.
QImage InterpreterDrawing(const char* name)
{
    // EPSCrop makes the page the size of the bounding box, so the image holds the artwork alone
    // and its size can serve as the placement for our own drawing.
    return graphicstest::InterpreterImage(
        {QStringLiteral("-dEPSCrop"), QStringLiteral("-r150"),
         pwtest::fixturePath(QStringLiteral("pictures/") + QLatin1String(name))});
}

// Our drawing of the EPS into a placement of the reference's size, on white.
QImage DrawnOnWhite(const char* name, const QSize& size)
{
    // The placement takes 16-bit sides, so the reference must stay below 65536 pixels each way.
    // With canvas and placement of one size, both images can be compared pixel by pixel.
    const Drawing drawing =
        DrawEps(PictureEps(name), CentredPlacement(uint16_t(size.width()), uint16_t(size.height())),
                size.width(), size.height());
    EXPECT_EQ(drawing.result, 0) << name;
    QImage white(size, QImage::Format_RGB32);
    white.fill(Qt::white);
    // The temporary painter ends with this statement, so painting has finished before the image is
    // returned.
    QPainter(&white).drawImage(0, 0, drawing.image);
    return white;
}

} // namespace

// The box of a nested document is skipped in favour of the outer one, and the imageable area
// serves when no bounding box is given. Both comments hold two corners, not a size: 10 20 110 220
// becomes 100 wide and 200 high. An (atend) value, three numbers instead of four, or a box with no
// width or height counts as not found.
TEST(EpsGraphicTest, FindsTheBoundingBoxComment)
{
    struct Case
    {
        const char* text;
        bool found;
        QRectF box;
    } cases[] = {
        {"%!PS\n%%BoundingBox: 0 0 200 100\n", true, QRectF(0, 0, 200, 100)},
        {"%!PS\n%%BeginDocument: a.eps\n%%BoundingBox: 1 1 5 5\n%%EndDocument\n%%BoundingBox: 0 0 200 100\n",
         true, QRectF(0, 0, 200, 100)},
        {"%!PS\n%ADO_ImageableArea: 10 20 110 220\n", true, QRectF(10, 20, 100, 200)},
        {"%!PS\n%%BoundingBox: (atend)\n", false, QRectF()},
        {"%!PS\n%%BoundingBox: 1 2 3", false, QRectF()},
        {"%!PS\n0 0 moveto\n", false, QRectF()},
        // Past any page, or of no size: what is painted is measured instead.
        {"%!PS\n%%BoundingBox: 0 0 1000000000 1000000000\n", false, QRectF()},
        {"%!PS\n%%BoundingBox: 10 10 10 200\n", false, QRectF()},
        {"%!PS\n%%BoundingBox: 10 10 200 10\n", false, QRectF()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ErrorLogCapture log;
        // Starts out as a non-empty box, so the comparison also shows that a failed parse resets
        // the result instead of leaving the caller's old value.
        QRectF box(1, 1, 1, 1);
        EXPECT_EQ(mw_EPS::ParseBoundingBox(c.text, &box), c.found);
        EXPECT_EQ(box, c.box);
        // A missing or refused box is logged exactly once, a good one not at all.
        EXPECT_EQ(log.count(), c.found ? 0u : 1u);
    }
}

// The (atend) comment gives no numbers, so the document is run and its painting measured. The
// triangle's corners (10,20), (110,20) and (110,70) span 100 x 50 from (10,20). Draw mode must be
// on again afterwards, or later documents would be measured instead of drawn.
TEST(EpsGraphicTest, BoundsSearchFallsBackToWhatIsPainted)
{
    ErrorLogCapture log;
    mw_EPS::EPSSpecs specs;
    const QByteArray eps = "%!PS\n%%BoundingBox: (atend)\n10 20 moveto 110 20 lineto 110 70 lineto fill\n";
    EXPECT_TRUE(mw_EPS::ParseBounds(eps, &specs));
    EXPECT_EQ(specs.boundingBox, QRectF(10, 20, 100, 50));
    EXPECT_TRUE(PSI_GetDrawMode());
    EXPECT_GE(log.count(), 1u);
}

// The order matters: the engine is started, drawing switched off, old observations dropped, and
// only then the document run; otherwise the bounds could include earlier painting.
TEST(EpsGraphicTest, ObservedBoundsWidenByHalfTheLineWidth)
{
    ASSERT_TRUE(mw_EPS::InitializePSIEngine());
    PSI_SetDrawMode(false);
    PSI_ResetObservations();
    const QByteArray eps = "%!PS\n10 setlinewidth 100 100 moveto 200 100 lineto stroke\n";
    EXPECT_EQ(PSI_Process_Batch(nullptr, 0, eps.constData(), std::size_t(eps.size()), nullptr, nullptr, 0, 0),
              0);
    PSI_SetDrawMode(true);
    // The 10-wide line from (100,100) to (200,100) is widened by 5 on every side, its ends
    // included: x runs from 95 to 205 and y from 95 to 105. The Rect lists the low y and x first,
    // then the high y and x.
    EXPECT_EQ(PSI_GetObservedBounds(), (Rect{95, 95, 105, 205}));
}

// A checksum field of 0xFFFF means that none is given, so those cases test the offset and length
// alone. 0x1234 cannot match, because an XOR of single bytes never exceeds 0xFF. A section at 28
// still ends inside the file, so only its start is wrong, while size + 1 runs over by a single
// byte. 0x7FFFFFF0 + 64 exceeds the largest signed 32-bit number, which a bounds check must not
// let wrap round to a small or negative end.
TEST(EpsGraphicTest, DosBinaryHeaderIsChecked)
{
    const QByteArray postScript = graphicstest::FixtureBytes("shapes.eps");
    const quint32 size = quint32(postScript.size());
    struct Case
    {
        const char* name;
        QByteArray file;
        bool accepted;
    } cases[] = {
        {"no checksum", DosEps(postScript, 30, size, 0xFFFF), true},
        {"good checksum", DosEps(postScript, 30, size, std::nullopt), true},
        {"header padded to 32 bytes", DosEps(postScript, 32, size, std::nullopt, 32), true},
        {"wrong checksum", DosEps(postScript, 30, size, 0x1234), false},
        {"section inside the header", DosEps(postScript, 28, size, 0xFFFF), false},
        {"section past the end", DosEps(postScript, 30, size + 1, 0xFFFF), false},
        {"offset past the end", DosEps(postScript, 0x7FFFFFF0, 64, 0xFFFF), false},
    };
    const QTemporaryDir folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ErrorLogCapture log;
        const QByteArray read =
            mw_EPS::ReadPostScript(graphicstest::WriteFile(folder, QStringLiteral("dos.eps"), c.file));
        // An accepted file yields just the PostScript without header or padding; a refused one
        // yields empty bytes and a log entry.
        EXPECT_EQ(read, c.accepted ? postScript : QByteArray());
        EXPECT_EQ(log.count() > 0, !c.accepted);
    }
}

TEST(EpsGraphicTest, DrawsIntoThePlacementKeepingItsProportions)
{
    const Drawing drawing =
        DrawEps(graphicstest::FixtureBytes("shapes.eps"), CentredPlacement(100, 100), 100, 100);
    EXPECT_EQ(drawing.result, 0);
    // A 200 x 100 box in a 100 x 100 placement fills the middle band.
    const QRect painted = graphicstest::PaintedBounds(drawing.image);
    // The scale is 0.5, giving 100 x 50 with an empty band of 25 rows above and below. Stretching
    // to the placement would paint into those bands.
    EXPECT_GE(painted.top(), 25);
    EXPECT_LE(painted.bottom(), 75);
    EXPECT_TRUE(pwtest::matchesGoldenImage(drawing.image,
                                           QStringLiteral("engine/device/graphics-eps-shapes.png"), 24));
}

// 0x4000 is a quarter turn. The 100 x 50 placement already has the 2:1 shape of the drawing, which
// therefore fills it and stands about 50 wide and 100 high once turned.
TEST(EpsGraphicTest, TurnedPlacementTurnsTheDrawing)
{
    const Drawing drawing =
        DrawEps(graphicstest::FixtureBytes("shapes.eps"), CentredPlacement(100, 50, 0x4000), 100, 100);
    EXPECT_EQ(drawing.result, 0);
    const QRect painted = graphicstest::PaintedBounds(drawing.image);
    EXPECT_GT(painted.height(), painted.width());
    EXPECT_TRUE(pwtest::matchesGoldenImage(drawing.image,
                                           QStringLiteral("engine/device/graphics-eps-turned.png"), 24));
}

TEST(EpsGraphicTest, WithoutBoundingBoxTheMeasuredBoundsAreUsed)
{
    const QByteArray unboxed = graphicstest::FixtureBytes("no-bounding-box.eps");
    QByteArray huge = unboxed;
    // Goes in after the first line so that the document still begins with its %! line. A box this
    // large is refused, so both versions must end up with the same measured bounds.
    huge.insert(huge.indexOf('\n') + 1, "%%BoundingBox: 0 0 1000000000 1000000000\n");
    for (const QByteArray& eps : {unboxed, huge}) {
        SCOPED_TRACE(eps.left(80).constData());
        ErrorLogCapture log;
        const Drawing drawing = DrawEps(eps, CentredPlacement(100, 100), 100, 100);
        EXPECT_EQ(drawing.result, 0);
        // The painted 100 x 50 rectangle fills the fitted frame.
        const QRect painted = graphicstest::PaintedBounds(drawing.image);
        EXPECT_NEAR(painted.width(), 100, 2);
        EXPECT_NEAR(painted.height(), 50, 2);
    }
}

TEST(EpsGraphicTest, RedrawDoesNotStartTheInterpreterAgain)
{
    const QByteArray eps = graphicstest::FixtureBytes("shapes.eps");
    DrawEps(eps, CentredPlacement(100, 100), 100, 100);
    // Counted after the first drawing, which may or may not have needed a run, depending on what
    // earlier tests left in the cache. The second drawing differs in size and angle, so the kept
    // conversion must not depend on the placement.
    const int runs = pf::PostScript::runCount();
    const Drawing moved = DrawEps(eps, CentredPlacement(60, 80, 0x1000), 100, 100);
    EXPECT_EQ(moved.result, 0);
    EXPECT_EQ(pf::PostScript::runCount(), runs);
}

// A screen never waits for the interpreter: until the conversion arrives from the drawing threads it
// shows a placeholder, and the UI thread runs no interpreter. Output that waits (print) gets the picture.
TEST(EpsGraphicTest, ScreensDrawAPlaceholderUntilTheConversionArrives)
{
    for (const char* name : {"shapes.eps", "no-bounding-box.eps"}) {
        SCOPED_TRACE(name);
        ErrorLogCapture log;
        const QByteArray eps = graphicstest::FixtureBytes(name);
        // Taken before the first drawing and compared after the last screen drawing, so it covers
        // the placeholder, the wait and the finished picture.
        const int mainThreadRuns = pf::PostScript::mainThreadRunCount();
        int arrivals = 0;
        // The handler holds a reference to the local counter, so it has to be disconnected before
        // this pass of the loop ends.
        const QMetaObject::Connection counting = QObject::connect(
            &cf_PdfDrawing::Notifier(), &cf_PdfDrawingNotifier::drawingArrived, [&] { ++arrivals; });
        pf::PostScript::clearCache();
        {
            // Drawings made while this object lives do not wait for a conversion, and it records
            // whether one of them is still outstanding. The block ends it before the wait below.
            const cf_PdfDrawing::ScreenDrawing screen;
            const Drawing placeholder = DrawEps(eps, CentredPlacement(100, 100), 100, 100);
            EXPECT_EQ(placeholder.result, 0);
            EXPECT_TRUE(screen.awaitsDrawings());
            const QColor grey = placeholder.image.pixelColor(50, 50);
            // Equal red and blue, both light, are enough to tell the placeholder from the picture
            // at the centre; the exact grey is excluded further down.
            EXPECT_EQ(grey.red(), grey.blue()) << "grey, not the picture";
            EXPECT_GT(grey.red(), 200);
        }
        EXPECT_TRUE(cf_PdfDrawing::WaitForPending(30000));
        // A finished conversion need not have delivered its signal yet, so events are processed in
        // slices of up to 50 ms until it arrives or 30 seconds have passed.
        const QDeadlineTimer deadline(30000);
        while (arrivals < 1 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_GE(arrivals, 1);
        QObject::disconnect(counting);
        // Drawn outside any screen, this is the reference for the screen and print drawings that
        // follow.
        const Drawing waited = DrawEps(eps, CentredPlacement(100, 100), 100, 100);
        {
            const cf_PdfDrawing::ScreenDrawing screen;
            const Drawing shown = DrawEps(eps, CentredPlacement(100, 100), 100, 100);
            EXPECT_EQ(shown.result, 0);
            EXPECT_FALSE(screen.awaitsDrawings());
            EXPECT_EQ(shown.image, waited.image) << "the picture once it has arrived";
            EXPECT_NE(shown.image.pixelColor(50, 50), QColor(236, 236, 236));
        }
        EXPECT_EQ(pf::PostScript::mainThreadRunCount(), mainThreadRuns);

        // Print, outside any screen, waits for the conversion the first time too.
        pf::PostScript::clearCache();
        const int runs = pf::PostScript::runCount();
        const Drawing printed = DrawEps(eps, CentredPlacement(100, 100), 100, 100);
        EXPECT_EQ(printed.result, 0);
        // The cache was just cleared, so the picture can only come from a new run; an unchanged
        // count would mean something stale was drawn.
        EXPECT_GT(pf::PostScript::runCount(), runs);
        EXPECT_EQ(printed.image, waited.image);
    }
}

// The callback asks to stop from its first call on, so the drawing must return 1 and leave the
// canvas untouched. Being interrupted is reported apart from failing.
TEST(EpsGraphicTest, InterruptStopsTheDrawing)
{
    const Drawing drawing = DrawEps(graphicstest::FixtureBytes("shapes.eps"), CentredPlacement(100, 100), 100,
                                    100, [] { return true; });
    EXPECT_EQ(drawing.result, 1);
    EXPECT_TRUE(graphicstest::PaintedBounds(drawing.image).isEmpty());
}

// A document the interpreter cannot complete gives 7, while empty input gives 2, so a caller can
// tell a bad document from a missing one.
TEST(EpsGraphicTest, FailingDocumentsReportFailure)
{
    ErrorLogCapture log;
    EXPECT_EQ(
        DrawEps(graphicstest::FixtureBytes("reads-file.eps"), CentredPlacement(100, 100), 100, 100).result,
        7);
    EXPECT_EQ(DrawEps(QByteArray(), CentredPlacement(100, 100), 100, 100).result, 2);
    EXPECT_GE(log.count(), 1u);
}

TEST(EpsGraphicTest, ClipsAndEvenOddFillsAreHonoured)
{
    const Drawing drawing =
        DrawEps(graphicstest::FixtureBytes("clips.eps"), CentredPlacement(100, 100), 100, 100);
    EXPECT_EQ(drawing.result, 0);
    graphicstest::ExpectClipsDrawing(drawing.image);
}

// EPS files with images (ImageMagick), shadings and an embedded picture with an interchange preview
// (Inkscape, epstool) and CMYK artwork look as the interpreter itself draws them.
TEST(EpsGraphicTest, RealFilesLookAsTheInterpreterDrawsThem)
{
    for (const char* name : {"magick.eps", "inkscape.eps", "cmyk.eps", "preview.eps"}) {
        SCOPED_TRACE(name);
        // The reference comes first because its size sets that of our drawing. A null image would
        // have no size to draw into, hence the assertion before it is used.
        const QImage reference = InterpreterDrawing(name);
        ASSERT_FALSE(reference.isNull());
        EXPECT_LT(graphicstest::MeanDifference(DrawnOnWhite(name, reference.size()), reference), 0.02);
    }
}

// Solid CMYK areas keep the interpreter's managed colours, process colours and spot colours (full and
// half tints of separations, a two-ink DeviceN) alike: the middle of each quadrant.
TEST(EpsGraphicTest, CmykColoursMatchTheInterpreter)
{
    // Without managed conversion our CMYK colours would not follow the interpreter's profiles, and
    // the comparisons below would say nothing about the drawing.
    ASSERT_TRUE(pf::CmykConversion::isManaged());
    for (const char* name : {"cmyk.eps", "spot.eps"}) {
        SCOPED_TRACE(name);
        const QImage reference = InterpreterDrawing(name);
        ASSERT_FALSE(reference.isNull());
        const QImage drawn = DrawnOnWhite(name, reference.size());
        // Positions are fractions of the image, so they suit any fixture size: at 200 pixels wide,
        // 0.25 and 0.75 give columns 50 and 150. Keeping to the middles avoids the blended pixels
        // along the edges.
        for (const QPointF at :
             {QPointF(0.25, 0.25), QPointF(0.75, 0.25), QPointF(0.25, 0.75), QPointF(0.75, 0.75)}) {
            const QPoint p(int(at.x() * reference.width()), int(at.y() * reference.height()));
            EXPECT_LT(graphicstest::DeltaE(drawn.pixelColor(p), reference.pixelColor(p)), 3.0)
                << drawn.pixelColor(p).name().toStdString() << " against "
                << reference.pixelColor(p).name().toStdString();
        }
    }
}

// A graphic with raster content that cannot be drawn says so rather than drawing nothing.
TEST(EpsGraphicTest, RasterThatCannotBeDrawnFails)
{
    ErrorLogCapture log;
    // Cleared first, since a conversion kept from an earlier test would be drawn without meeting
    // the limit. It is cleared again after the old limit is back, so that nothing made under the
    // small limit reaches later tests.
    pf::PostScript::clearCache();
    const qint64 limit = pf::PostScript::outputLimit();
    // The capture's own output fits; the bitmap does not.
    pf::PostScript::setOutputLimit(256);
    const Drawing drawing = DrawEps(PictureEps("magick.eps"), CentredPlacement(100, 100), 100, 100);
    pf::PostScript::setOutputLimit(limit);
    pf::PostScript::clearCache();
    EXPECT_EQ(drawing.result, 7);
}
