/*
 * Prints views into real PDF files, reads them back with Poppler and checks what landed where.
 * saveAndRead runs the coordinator without its panel, pageImage renders a page at one pixel per
 * point, and colourAt names the colour at a spot, so the expected positions can be worked out in
 * points. Design sizes are in units of 256 to the inch, which makes a face of 1088 x 1408 a
 * quarter of a Letter sheet. The label test compares text positions instead, and the last test
 * goes through a full document rather than the fake one.
 */
#include <gtest/gtest.h>

#include <poppler-qt6.h>

#include <QFile>

#include "FakePrintDocument.h"
#include "document/DocumentTestSupport.h"
#include "printing/mw_CardPrintView.h"
#include "printing/mw_LabelPrintView.h"
#include "printing/mw_PrintCoordinator.h"
#include "printing/mw_PrintViewFactory.h"
#include "printing/prn_DocumentPrintSource.h"
#include "printing/prn_PrintService.h"
#include "support/TestSupport.h"

namespace {

using printtest::FakePrintDocument;

// Saves the view's job as a PDF and reads it back.
std::unique_ptr<Poppler::Document> saveAndRead(mw_PrintView& view, PrintInfo& info, const QString& name)
{
    // The caller's print info is changed here: it leaves with the Save disposition and this output
    // path. A file that can't be loaded gives a null pointer, which the tests assert on before
    // using it.
    const QString path = pwtest::outputPath(QStringLiteral("printing/") + name);
    info.setJobDisposition(PrintInfo::JobDisposition::Save);
    info.setOutputFile(path);
    mw_PrintCoordinator coordinator(view, info);
    coordinator.setShowPrintPanel(false);
    EXPECT_TRUE(coordinator.run());
    return Poppler::Document::load(path);
}

QImage pageImage(Poppler::Document& pdf, int page)
{
    std::unique_ptr<Poppler::Page> p = pdf.page(page);
    // At 72 dpi a pixel is a point, counted from the top left corner. A missing page gives a null
    // image.
    return p ? p->renderToImage(72, 72).convertToFormat(QImage::Format_RGB32) : QImage();
}

// The colour nearest to the pixel among the faces' colours, black and white.
QString colourAt(const QImage& image, double x, double y)
{
    const QColor c = image.pixelColor(int(x), int(y));
    const std::pair<const char*, QColor> named[] = {{"red", Qt::red},     {"green", Qt::green},
                                                    {"blue", Qt::blue},   {"yellow", Qt::yellow},
                                                    {"black", Qt::black}, {"white", Qt::white}};
    const char* best = "";
    // Larger than the greatest possible distance of 3 * 255 = 765, so the first colour is always
    // taken to begin with. On a tie the earlier name stays, because the comparison is strict.
    int distance = 1 << 30;
    for (const auto& [name, colour] : named) {
        const int d = std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                      std::abs(c.blue() - colour.blue());
        if (d < distance) {
            distance = d;
            best = name;
        }
    }
    return QString::fromLatin1(best);
}

TEST(PdfOutputTest, QuadFoldCardOnLetterWithTurnedTopRow)
{
    // Four faces of 306 x 396 points fill the 612 x 792 sheet, so the cell centres lie at x 153
    // and 459 and y 198 and 594.
    FakePrintDocument document(4, std::vector<QRectF>(4, {0, 0, 1088, 1408}));
    document.card = 0;
    PrintInfo info;
    info.setScaleToFitPage(true);
    mw_CardPrintView view(&document);
    const auto pdf = saveAndRead(view, info, QStringLiteral("quad-fold.pdf"));
    ASSERT_TRUE(pdf);
    ASSERT_EQ(pdf->numPages(), 1);
    EXPECT_EQ(pdf->page(0)->pageSizeF(), QSizeF(612, 792));
    const QImage page = pageImage(*pdf, 0);
    // Front (red) and back (yellow) on top, turned: their markers sit at the bottom right of the cell.
    EXPECT_EQ(colourAt(page, 153, 198), "red");
    EXPECT_EQ(colourAt(page, 459, 198), "yellow");
    EXPECT_EQ(colourAt(page, 153, 594), "green");
    EXPECT_EQ(colourAt(page, 459, 594), "blue");
    // The top left cell ends at (306, 396), so this point is 6 points inside its bottom right
    // corner. The bottom row is not turned: the marker of the green face is still at its top left,
    // 6 points below the middle of the sheet at (6, 402).
    EXPECT_EQ(colourAt(page, 300, 390), "black");
    EXPECT_EQ(colourAt(page, 6, 6), "red");
    EXPECT_EQ(colourAt(page, 6, 402), "black");
}

TEST(PdfOutputTest, HalfFoldCardPrintsBothSidesIntoTheFile)
{
    FakePrintDocument document(4, std::vector<QRectF>(4, {0, 0, 1088, 1408}));
    document.card = 4;
    PrintInfo info;
    info.setScaleToFitPage(true);
    info.setOrientation(QPageLayout::Landscape);
    mw_CardPrintView view(&document);
    const auto pdf = saveAndRead(view, info, QStringLiteral("half-fold.pdf"));
    ASSERT_TRUE(pdf);
    // A saved card has both sides in one file, with no separate run for the backs.
    ASSERT_EQ(pdf->numPages(), 2);
    EXPECT_EQ(pdf->page(0)->pageSizeF(), QSizeF(792, 612));
    const QImage outside = pageImage(*pdf, 0);
    // The landscape sheet folds at x = 396, so the halves are centred on 198 and 594. Outside, the
    // back is left of the front.
    EXPECT_EQ(colourAt(outside, 198, 306), "yellow");
    EXPECT_EQ(colourAt(outside, 594, 306), "red");
    const QImage inside = pageImage(*pdf, 1);
    EXPECT_EQ(colourAt(inside, 198, 306), "blue");
    EXPECT_EQ(colourAt(inside, 594, 306), "green");
}

TEST(PdfOutputTest, ShirtTransferComesOutMirrored)
{
    FakePrintDocument document(8, {{0, 0, 2048, 2048}});
    PrintInfo info;
    info.setMirrored(true);
    // Uncentred, the square starts at the page corner and spans 8 * 72 = 576 points. Mirroring
    // within its own width moves the marker from x = 6 to 576 - 6 = 570.
    info.setCentered(false, false);
    mw_PrintView view(&document);
    const auto pdf = saveAndRead(view, info, QStringLiteral("transfer.pdf"));
    ASSERT_TRUE(pdf);
    const QImage page = pageImage(*pdf, 0);
    // The 8-inch square's marker lands at its top right.
    EXPECT_EQ(colourAt(page, 570, 6), "black");
    EXPECT_EQ(colourAt(page, 6, 6), "red");
}

TEST(PdfOutputTest, EveryLabelCarriesItsRecord)
{
    FakePrintDocument document(128, {{0, 0, 672, 256}});
    // The sheet adds up to Letter: 48 + 3 * 672 + 2 * 32 + 48 = 2176 units, or 8.5 inches, across
    // and 128 + 10 * 256 + 128 = 2816, or 11 inches, down.
    document.settings = {{"numberAcross", 3},    {"numberDown", 10}, {"topMargin", 128},
                         {"bottomMargin", 128},  {"leftMargin", 48}, {"rightMargin", 48},
                         {"horizontalPitch", 32}};
    document.merges = true;
    document.records = 32;
    document.writesRecord = true;
    PrintInfo info;
    mw_LabelPrintView view(&document);
    const auto pdf = saveAndRead(view, info, QStringLiteral("labels.pdf"));
    ASSERT_TRUE(pdf);
    ASSERT_EQ(pdf->numPages(), 2);
    // Record k sits in column k % 3, row k / 3 of its sheet.
    for (int pageIndex = 0; pageIndex < 2; ++pageIndex) {
        for (const std::unique_ptr<Poppler::TextBox>& box : pdf->page(pageIndex)->textList()) {
            // The printed text is one character followed by the record number, so that character
            // is cut off before converting.
            const int record = box->text().mid(1).toInt();
            const int onSheet = record - 30 * pageIndex;
            // Poppler answers in points; the factor turns them into design units. Record 31 is
            // label 1 of the second sheet, so its centre is expected at x = 48 + 704 + 336 = 1088
            // and y = 128 + 128 = 256.
            const QPointF centre = box->boundingBox().center() * (256.0 / 72.0);
            EXPECT_NEAR(centre.x(), 48 + (onSheet % 3) * 704 + 336, 40) << record;
            EXPECT_NEAR(centre.y(), 128 + (onSheet / 3) * 256 + 128, 40) << record;
        }
    }
    // 30 labels fill the first sheet, which leaves records 30 and 31.
    EXPECT_EQ(pdf->page(1)->textList().size(), 2u);
}

TEST(PdfOutputTest, GreetingCardDocumentPrintsThroughTheDocumentLayer)
{
    const auto document = doctest::sampleDocument(4, 3, doctest::kGreeting);
    document->setCardType(0);
    // The project as a file too, for a person to open and print from the program.
    QFile file(pwtest::outputPath(QStringLiteral("printing/greeting-card.plwx")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(doctest::bytes(*document));
    file.close();
    // Declared before the view made from it, so it is destroyed after the view.
    prn_DocumentPrintSource source(*document);
    const std::unique_ptr<mw_PrintView> view = mw_PrintViewFactory::printViewForDocument(source);
    ASSERT_TRUE(view);
    ASSERT_TRUE(qobject_cast<mw_CardPrintView*>(view.get()));
    ASSERT_EQ(source.cardType(), 0);
    const std::unique_ptr<PrintInfo> info = prn_PrintService::defaultPrintInfo(*document);
    const auto pdf = saveAndRead(*view, *info, QStringLiteral("greeting-card.pdf"));
    ASSERT_TRUE(pdf);
    EXPECT_GE(pdf->numPages(), 1);
    const QImage page = pageImage(*pdf, 0);
    int marked = 0;
    // Looks at every fourth pixel both ways, a sixteenth of the page, and wants more than a tenth
    // of those samples to be other than white. A 612 x 792 page gives 30294 samples, so over 3029
    // must be marked. A null image fails too, since 0 is not greater than 0.
    for (int y = 0; y < page.height(); y += 4)
        for (int x = 0; x < page.width(); x += 4)
            marked += page.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_GT(marked, page.width() * page.height() / 16 / 10);
}

} // namespace
