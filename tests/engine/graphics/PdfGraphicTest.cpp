#include <gtest/gtest.h>

#include <poppler-qt6.h>

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "GraphicTestSupport.h"
#include "support/DeviceTestSupport.h"
#include "engine/device/GPainterContext.h"
#include "engine/graphics/cf_PdfDrawing.h"
#include "engine/graphics/mw_PDF.h"
#include "foundation/ErrorLogCapture.h"
#include "support/TestSupport.h"

using graphicstest::CentredPlacement;

namespace {

// Resizing keeps the placement's centre.
constexpr uint8_t kCentred = 0x11;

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
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// A page that draws an image declaring 60000 x 60000 pixels, backed by three bytes.
QByteArray HostilePdf()
{
    const QByteArray content = "q 100 0 0 100 0 0 cm /Im0 Do Q";
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /XObject << /Im0 5 0 R >> >> "
        "/Contents 4 0 R >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /XObject /Subtype /Image /Width 60000 /Height 60000 /ColorSpace /DeviceRGB "
        "/BitsPerComponent 8 /Length 3 >>\nstream\nabc\nendstream",
    };
    QByteArray pdf = "%PDF-1.4\n";
    for (qsizetype i = 0; i < objects.size(); ++i)
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    // No cross-reference table: readers rebuild it, as they do for many damaged files.
    return pdf + "trailer\n<< /Size 6 /Root 1 0 R >>\n%%EOF\n";
}

struct Drawing
{
    QImage image;
    int16_t result = -1;
};

Drawing DrawPdf(const QByteArray& data, const Placement& placement)
{
    Drawing drawing{graphicstest::Canvas(100, 100)};
    QPainter painter(&drawing.image);
    painter.translate(50, 50);
    GPainterContext context(painter);
    drawing.result = mw_PDF::Draw(&context, data, placement, kCentred);
    return drawing;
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
    EXPECT_EQ(DrawPdf(hostile, CentredPlacement(100, 100)).result, 2);
    EXPECT_EQ(DrawPdf(hostile, CentredPlacement(100, 100)).result, 2);
    EXPECT_GE(log.count(), 2u);

    const QByteArray ordinary = HandWrittenPdf(200, 100, 0);
    const Drawing first = DrawPdf(ordinary, CentredPlacement(100, 100));
    const Drawing again = DrawPdf(ordinary, CentredPlacement(100, 100));
    EXPECT_EQ(first.result, 0);
    EXPECT_EQ(again.image, first.image);
    EXPECT_EQ(cf_PdfDrawing::DrawingsMade() - before, 2);
}
