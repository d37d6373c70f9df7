#include <gtest/gtest.h>

#include <poppler-qt6.h>

#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTemporaryDir>

#include "GraphicTestSupport.h"
#include "support/DeviceTestSupport.h"
#include "engine/device/GPainterContext.h"
#include "engine/graphics/cf_PdfDeclaredImages.h"
#include "engine/graphics/cf_PdfDrawing.h"
#include "engine/graphics/cf_PdfDrawingNotifier.h"
#include "engine/graphics/mw_PDF.h"
#include "foundation/ErrorLogCapture.h"
#include "support/TestSupport.h"

using graphicstest::CentredPlacement;
using graphicstest::Drawing;
using graphicstest::DrawPdf;
using graphicstest::kCentred;

namespace {

// A one-page PDF of the media box, its page filled red, with the page rotation given.
QByteArray HandWrittenPdf(int width, int height, int rotate)
{
    const QByteArray content = "1 0 0 rg 0 0 " + QByteArray::number(width) + ' ' +
                               QByteArray::number(height) + " re f 0 0 1 rg 0 0 20 20 re f";
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + QByteArray::number(width) + ' ' +
            QByteArray::number(height) + "] /Rotate " + QByteArray::number(rotate) + " /Contents 4 0 R >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream",
    };
    return pwtest::pdfOfObjects(objects);
}

// A page that draws an image declaring `side` x `side` pixels, backed by three bytes.
QByteArray PdfWithImage(int side)
{
    const QByteArray content = "q 100 0 0 100 0 0 cm /Im0 Do Q";
    return pwtest::pdfOfObjects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /XObject << /Im0 5 0 R >> >> "
        "/Contents 4 0 R >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(side) + " /Height " +
            QByteArray::number(side) +
            " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Length 3 >>\nstream\nabc\nendstream",
    });
}

// The same image inline in a compressed page description, where only the reader sees its size: it
// brings the reader down when recorded as vectors.
QByteArray HostilePdf()
{
    const QByteArray content = "q 100 0 0 100 0 0 cm BI /W 60000 /H 60000 /CS /RGB /BPC 8 ID abc EI Q";
    const QByteArray compressed = qCompress(content).mid(4); // the zlib stream, without Qt's length
    return pwtest::pdfOfObjects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R >>",
        "<< /Length " + QByteArray::number(compressed.size()) + " /Filter /FlateDecode >>\nstream\n" +
            compressed + "\nendstream",
    });
}

// Runs the event loop until the PDF drawing notifier has told of `count` arrivals; false after 30 s.
bool ArrivalsReach(const int& arrivals, int count)
{
    const QDeadlineTimer deadline(30000);
    while (arrivals < count && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return arrivals >= count;
}

} // namespace

TEST(PdfGraphicTest, PageIsFittedIntoThePlacement)
{
    const Drawing drawing = DrawPdf(HandWrittenPdf(200, 100, 0), CentredPlacement(100, 100));
    EXPECT_EQ(drawing.result, 0);
    EXPECT_EQ(graphicstest::PaintedBounds(drawing.image), QRect(0, 25, 100, 50));
    EXPECT_TRUE(
        pwtest::matchesGoldenImage(drawing.image, QStringLiteral("engine/device/graphics-pdf-page.png"), 24));
}

// Pages as other programs write them draw as the PDF library's own rasteriser draws them at that size:
// a JPEG 2000 image, a soft-masked image under a blended transparent fill, text in the standard fonts.
TEST(PdfGraphicTest, PagesDrawAsTheRasteriserDrawsThem)
{
    for (const char* name : {"jpx.pdf", "soft-mask.pdf", "text.pdf"}) {
        SCOPED_TRACE(name);
        const QString path = pwtest::fixturePath(QStringLiteral("pictures/pdf/") + QLatin1String(name));
        const QByteArray data = pwtest::readFile(path);
        Drawing drawing{graphicstest::Canvas(240, 200)};
        drawing.image.fill(Qt::white);
        {
            QPainter painter(&drawing.image);
            painter.translate(120, 100);
            GPainterContext context(painter);
            drawing.result = mw_PDF::Draw(&context, data, CentredPlacement(240, 200), kCentred);
        }
        ASSERT_EQ(drawing.result, 0);
        const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::loadFromData(data);
        ASSERT_TRUE(pdf);
        pdf->setRenderHint(Poppler::Document::Antialiasing);
        pdf->setRenderHint(Poppler::Document::TextAntialiasing);
        const QImage reference = pdf->page(0)->renderToImage(72, 72).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(reference.size(), QSize(240, 200));
        EXPECT_LT(
            graphicstest::MeanDifference(drawing.image.convertToFormat(QImage::Format_RGB32), reference),
            0.02);
    }
}

TEST(PdfGraphicTest, RotatedPagesFitTheirTurnedProportions)
{
    for (int rotate : {90, -90, 270}) {
        SCOPED_TRACE(rotate);
        const Drawing drawing = DrawPdf(HandWrittenPdf(200, 100, rotate), CentredPlacement(100, 100));
        EXPECT_EQ(drawing.result, 0);
        EXPECT_EQ(graphicstest::PaintedBounds(drawing.image), QRect(25, 0, 50, 100));
    }
}

TEST(PdfGraphicTest, OnlyTheFirstPageIsDrawn)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("two.pdf"));
    {
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QSizeF(100, 100), QPageSize::Point));
        writer.setPageMargins(QMarginsF());
        QPainter painter(&writer);
        painter.fillRect(painter.window(), Qt::green);
        writer.newPage();
        painter.fillRect(painter.window(), Qt::blue);
    }
    const Drawing drawing = DrawPdf(pwtest::readFile(path), CentredPlacement(80, 80));
    EXPECT_EQ(drawing.result, 0);
    EXPECT_EQ(drawing.image.pixelColor(50, 50), QColor(Qt::green));
}

TEST(PdfGraphicTest, FailuresGiveTheirResults)
{
    ErrorLogCapture log;
    EXPECT_EQ(DrawPdf(QByteArray(), CentredPlacement(100, 100)).result, 3);
    EXPECT_EQ(DrawPdf("%PDF-1.4 broken", CentredPlacement(100, 100)).result, 2);
    EXPECT_EQ(mw_PDF::Draw(nullptr, HandWrittenPdf(10, 10, 0), CentredPlacement(100, 100), 0), 3);
    EXPECT_GE(log.count(), 3u);
}

// A PDF holding a picture (as scanners and converters write them) drawn into a printed page shows the
// picture where it is placed, at the size it is placed.
TEST(PdfGraphicTest, PicturePdfPrintsInItsPlacement)
{
    const QTemporaryDir folder;
    const QString printed = folder.filePath(QStringLiteral("printed.pdf"));
    {
        QPdfWriter writer(printed);
        writer.setResolution(1200);
        writer.setPageSize(QPageSize(QSizeF(200, 200), QPageSize::Point));
        writer.setPageMargins(QMarginsF());
        QPainter painter(&writer);
        // Points onto the page's 1200 dpi, the origin in the middle as the engine draws.
        painter.scale(1200.0 / 72, 1200.0 / 72);
        painter.translate(100, 100);
        GPainterContext context(painter);
        EXPECT_EQ(mw_PDF::Draw(&context,
                               pwtest::readFile(pwtest::fixturePath(QStringLiteral("pictures/page.pdf"))),
                               CentredPlacement(90, 120), kCentred),
                  0);
    }
    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(printed);
    ASSERT_TRUE(pdf && pdf->numPages() == 1);
    const QImage page = pdf->page(0)->renderToImage(72, 72);
    ASSERT_EQ(page.size(), QSize(200, 200));
    // The 90 x 120 picture in the middle: red at its top left, yellow at its bottom right, white outside.
    const QColor topLeft = page.pixelColor(100 - 22, 100 - 30);
    const QColor bottomRight = page.pixelColor(100 + 22, 100 + 30);
    EXPECT_GT(topLeft.red(), 180);
    EXPECT_LT(topLeft.green(), 90);
    EXPECT_GT(bottomRight.green(), 150);
    EXPECT_LT(bottomRight.blue(), 100);
    EXPECT_EQ(page.pixelColor(100, 100 - 70), QColor(Qt::white)) << "nothing above the picture";
    EXPECT_EQ(page.pixelColor(100 + 60, 100), QColor(Qt::white)) << "nothing beside it";
}

// Pages are drawn in a process of their own, once per content: a hostile PDF fails there (the program
// keeps running and draws the missing-graphic box), and neither it nor an ordinary page is drawn again.
TEST(PdfGraphicTest, PagesAreDrawnApartOncePerContent)
{
    cf_PdfDrawing::Clear();
    const int before = cf_PdfDrawing::DrawingsMade();
    ErrorLogCapture log;
    const QByteArray hostile = HostilePdf();
    // Recorded as vectors, as print draws, where the hostile image brings the reader down.
    QPicture recording;
    QPainter recorder(&recording);
    GPainterContext context(recorder);
    EXPECT_EQ(mw_PDF::Draw(&context, hostile, CentredPlacement(100, 100), kCentred), 2);
    EXPECT_EQ(DrawPdf(hostile, CentredPlacement(100, 100)).result, 2) << "nor drawn as pixels after";
    EXPECT_GE(log.count(), 2u);

    const QByteArray ordinary = HandWrittenPdf(200, 100, 0);
    const Drawing first = DrawPdf(ordinary, CentredPlacement(100, 100));
    const Drawing again = DrawPdf(ordinary, CentredPlacement(100, 100));
    EXPECT_EQ(first.result, 0);
    EXPECT_EQ(again.image, first.image);
    EXPECT_EQ(cf_PdfDrawing::DrawingsMade() - before, 2);
}

// An image far larger than any page needs is refused by the size it declares, at once and saying so,
// whether its size stands in its dictionary or in an object of its own; one within the limit draws.
TEST(PdfGraphicTest, ImagesTooLargeToDrawAreRefusedByTheirDeclaredSize)
{
    cf_PdfDrawing::Clear();
    {
        ErrorLogCapture log;
        const QDeadlineTimer quick(5000);
        EXPECT_EQ(DrawPdf(PdfWithImage(60000), CentredPlacement(100, 100)).result, 2);
        EXPECT_FALSE(quick.hasExpired());
        ASSERT_EQ(log.count(), 1u);
        EXPECT_NE(log.lines()[0].find("60000 x 60000 pixels"), std::string::npos) << log.lines()[0];
    }
    const cf_PdfDrawing::Page small = cf_PdfDrawing::FirstPage(PdfWithImage(100));
    EXPECT_TRUE(small.ok()) << small.failure.toStdString();

    namespace declared = cf_PdfDeclaredImages;
    const struct
    {
        const char* name;
        QByteArray pdf;
        qint64 width;
        qint64 height;
    } cases[] = {
        {"no image", HandWrittenPdf(200, 100, 0), 0, 0},
        {"direct", PdfWithImage(60000), 60000, 60000},
        {"no spaces, a real number",
         "1 0 obj<</Type/XObject/Subtype/Image/Width 4000.0/Height 3000/BitsPerComponent 8>>stream\nx", 4000,
         3000},
        {"by reference",
         "5 0 obj << /Subtype /Image /Width 7 0 R /Height 8 0 R >>\nstream\nabc\nendstream\n"
         "endobj\n7 0 obj\n50000\nendobj\n8 0 obj 40000 endobj",
         50000, 40000},
        {"the largest of two", PdfWithImage(10) + PdfWithImage(30000), 30000, 30000},
        {"a font's widths are no image", "<< /Subtype /Image /Widths [ 600 ] /Width 20 /Height 10 >>", 20,
         10},
        {"a form is no image", "<< /Subtype /Form /Width 90000 /Height 90000 >>", 0, 0},
        {"a dangling reference", "<< /Subtype /Image /Width 9 0 R /Height 10 >>", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const declared::Size size = declared::Largest(c.pdf);
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
    }
}

// A PDF that outruns the drawing program's processor time fails for good: later drawings answer at once,
// without starting the program again.
TEST(PdfGraphicTest, APdfPastItsProcessorTimeFailsForGood)
{
    cf_PdfDrawing::Clear();
    cf_PdfDrawing::SetTimeLimit(1);
    const auto restore = qScopeGuard([] { cf_PdfDrawing::SetTimeLimit(cf_PdfDrawing::kTimeLimitSeconds); });
    const QByteArray heavy = pwtest::slowPdf(600'000);
    const cf_PdfDrawing::Page first = cf_PdfDrawing::FirstPage(heavy);
    ASSERT_FALSE(first.ok());
    ASSERT_TRUE(first.failure.contains(QLatin1String("processor time"))) << first.failure.toStdString();
    const int made = cf_PdfDrawing::DrawingsMade();
    QElapsedTimer again;
    again.start();
    EXPECT_FALSE(cf_PdfDrawing::FirstPage(heavy).ok());
    EXPECT_FALSE(cf_PdfDrawing::FirstPagePixels(heavy, 100).ok());
    EXPECT_EQ(cf_PdfDrawing::DrawingsMade(), made);
    EXPECT_LT(again.elapsed(), 1000);
}

// A screen never waits for the drawing program: until the page arrives it shows a placeholder, and the
// notifier says when to draw again. Output that waits (print, export) joins the drawing under way.
TEST(PdfGraphicTest, ScreensDrawAPlaceholderUntilThePageArrives)
{
    cf_PdfDrawing::Clear();
    const QByteArray slow = pwtest::slowPdf();
    int arrivals = 0;
    const QMetaObject::Connection counting = QObject::connect(
        &cf_PdfDrawing::Notifier(), &cf_PdfDrawingNotifier::drawingArrived, [&] { ++arrivals; });
    const int before = cf_PdfDrawing::DrawingsMade();
    {
        const cf_PdfDrawing::ScreenDrawing screen;
        const Drawing placeholder = DrawPdf(slow, CentredPlacement(100, 100));
        EXPECT_EQ(placeholder.result, 0);
        EXPECT_TRUE(screen.awaitsDrawings());
        const QColor grey = placeholder.image.pixelColor(50, 50);
        EXPECT_EQ(grey.red(), grey.blue()) << "grey, not the page";
        EXPECT_GT(grey.red(), 200);
    }
    const Drawing waited = DrawPdf(slow, CentredPlacement(100, 100));
    EXPECT_EQ(waited.result, 0);
    EXPECT_EQ(waited.image.pixelColor(50, 50), QColor(Qt::red)) << "drawing that waits gets the page";
    EXPECT_EQ(cf_PdfDrawing::DrawingsMade() - before, 1) << "and joins the drawing under way";
    EXPECT_TRUE(ArrivalsReach(arrivals, 1));
    QObject::disconnect(counting);
    {
        const cf_PdfDrawing::ScreenDrawing screen;
        const Drawing shown = DrawPdf(slow, CentredPlacement(100, 100));
        EXPECT_FALSE(screen.awaitsDrawings());
        EXPECT_EQ(shown.image, waited.image);
    }
}

// A screen zoomed in or out uses the pixels it has: smaller ones are made from larger ones at once, and
// larger ones stand in scaled up while they are drawn.
TEST(PdfGraphicTest, ScreensReuseThePixelsTheyHave)
{
    cf_PdfDrawing::Clear();
    const QByteArray pdf = HandWrittenPdf(200, 100, 0);
    const int before = cf_PdfDrawing::DrawingsMade();
    EXPECT_TRUE(cf_PdfDrawing::FirstPagePixels(pdf, 400).ok());
    EXPECT_EQ(cf_PdfDrawing::KnownPageSize(pdf), QSizeF(200, 100));
    const cf_PdfDrawing::Pixels smaller = cf_PdfDrawing::FirstPagePixelsSoon(pdf, 100);
    EXPECT_EQ(smaller.image.size(), QSize(100, 50));
    EXPECT_FALSE(smaller.pending);
    const cf_PdfDrawing::Pixels larger = cf_PdfDrawing::FirstPagePixelsSoon(pdf, 800);
    EXPECT_TRUE(larger.pending);
    EXPECT_EQ(larger.image.size(), QSize(400, 200)) << "the largest kept pixels stand in";
    EXPECT_TRUE(cf_PdfDrawing::WaitForPending(30000));
    EXPECT_EQ(cf_PdfDrawing::FirstPagePixelsSoon(pdf, 800).image.size(), QSize(800, 400));
    EXPECT_EQ(cf_PdfDrawing::DrawingsMade() - before, 2);
}

// Work for a screen that left nothing to draw (it failed, or a limit stopped it) is not asked for again
// at once, so a screen that redraws on every arrival does not start it over and over; work that left its
// drawing is asked for whenever the screen does not have it.
TEST(PdfGraphicTest, ScreenWorkThatFailedRestsBeforeItIsAskedAgain)
{
    cf_PdfDrawing::Clear();
    const auto ask = [](const QByteArray& key, bool succeeds) {
        const cf_PdfDrawing::ScreenDrawing screen;
        const bool asked = cf_PdfDrawing::DrawSoon(key, [succeeds] { return succeeds; });
        EXPECT_EQ(screen.awaitsDrawings(), asked);
        EXPECT_TRUE(cf_PdfDrawing::WaitForPending(30000));
        return asked;
    };
    EXPECT_TRUE(ask("test:fails", false));
    EXPECT_FALSE(ask("test:fails", false)) << "resting";
    EXPECT_TRUE(ask("test:succeeds", true));
    EXPECT_TRUE(ask("test:succeeds", true));
    cf_PdfDrawing::Clear();
    EXPECT_TRUE(ask("test:fails", false)) << "forgotten with the rest of what is kept";
    cf_PdfDrawing::Clear();
}
