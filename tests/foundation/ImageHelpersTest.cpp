/*
 * Draws small pictures, EPS fixtures and PDF pages, passes them through the image helpers and
 * checks the size, format and a few chosen pixels of the result. Inputs are made in memory,
 * written to a temporary folder or read from the fixtures. Exact colours are expected where
 * nothing lossy lies between input and result, a tolerance where JPEG coding or rendering does.
 * Where a failure should be reported, an ErrorLogCapture stands in the test; its take() starts a
 * new count, so successive checks count separately.
 */
#include <gtest/gtest.h>

#include <future>

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "engine/graphics/cf_Eps.h"
#include "engine/graphics/cf_Image.h"
#include "foundation/ErrorLogCapture.h"
#include "foundation/ns_BitmapImageRepExt.h"
#include "foundation/ns_ImageExt.h"
#include "platform/TypeIdentifiers.h"
#include "support/TestSupport.h"

namespace {

QUrl Fixture(const char* name)
{
    return QUrl::fromLocalFile(
        pwtest::fixturePath(QStringLiteral("engine/graphics/") + QString::fromLatin1(name)));
}

QImage Filled(int width, int height, const QColor& colour)
{
    // A QImage built from a size holds undefined pixels, so the fill must come before any use.
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    image.fill(colour);
    return image;
}

} // namespace

TEST(ImageHelpersTest, EpsRendersAtTheRequestedSize)
{
    struct Case
    {
        // The size limits the longer side. The drawing is twice as wide as high, so 128 gives 128
        // x 64; at 1 the height would be half a pixel and is held at 1.
        int size;
        QSize expected;
    } cases[] = {{128, QSize(128, 64)}, {1, QSize(1, 1)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const QImage image = cf_Eps::CreateCGImageFromUrl(Fixture("shapes.eps"), c.size);
        EXPECT_EQ(image.size(), c.expected);
    }
    // The triangle's red reaches the bitmap.
    const QImage image = cf_Eps::CreateCGImageFromUrl(Fixture("shapes.eps"), 128);
    // One level below full red is allowed for rounding in the renderer.
    EXPECT_GE(image.pixelColor(25, 50).red(), 254);
}

TEST(ImageHelpersTest, EpsRenderingOffTheMainThreadLeavesTheEngineAlone)
{
    const QImage onMain = cf_Eps::CreateCGImageFromUrl(Fixture("shapes.eps"), 128);
    // The async policy forces a separate thread; a deferred call would run inside get() on this
    // one and test nothing. Waiting in get() also means that the two renderings don't overlap.
    const QImage offMain = std::async(std::launch::async, [] {
                               return cf_Eps::CreateCGImageFromUrl(Fixture("shapes.eps"), 128);
                           }).get();
    ASSERT_EQ(offMain.size(), onMain.size());
    // The limit of 6 is for the four channel differences added together, not for each one.
    for (const QPoint at : {QPoint(25, 50), QPoint(100, 32), QPoint(64, 5)}) {
        const QColor a = offMain.pixelColor(at);
        const QColor b = onMain.pixelColor(at);
        EXPECT_LE(std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                      std::abs(a.blue() - b.blue()) + std::abs(a.alpha() - b.alpha()),
                  6);
    }
}

TEST(ImageHelpersTest, EpsWithoutBoundingBoxGivesNoImage)
{
    ErrorLogCapture log;
    EXPECT_TRUE(cf_Eps::CreateCGImageFromUrl(Fixture("no-bounding-box.eps"), 64).isNull());
    // At least one line is required, so a failure reported at several levels still passes.
    EXPECT_GE(log.count(), 1u);
}

TEST(ImageHelpersTest, EpsIsRecognisedByContent)
{
    ErrorLogCapture log;
    EXPECT_TRUE(cf_Eps::IsEPSFile(Fixture("shapes.eps")));
    EXPECT_EQ(log.take(), 0u);
    EXPECT_FALSE(cf_Eps::IsEPSFile(QStringLiteral("/no/such/file.eps")));
    // The earlier take() emptied the count, so this one report belongs to the missing file alone.
    EXPECT_EQ(log.take(), 1u);

    const cf_ImageSourceRef source = cf_Image::CreateImageSource(Fixture("shapes.eps"));
    ASSERT_TRUE(source);
    // An EPS file is offered as a PDF source, so code that asks for the type sees PDF and not EPS.
    EXPECT_EQ(*cf_Image::GetImageSourceUTI(source), QString::fromLatin1(pf::TypeIdentifiers::kPDF));
    EXPECT_EQ(cf_Image::CreateImage(Fixture("shapes.eps")).size(), QSize(800, 400));
}

TEST(ImageHelpersTest, PdfPagesRenderAtMostEightHundredPixels)
{
    const QTemporaryDir folder;
    // The name has no extension, so the file must be recognised as a PDF by its content.
    const QString path = folder.filePath(QStringLiteral("tall"));
    {
        // The inner scope ends the painter first and then the writer, which completes the PDF
        // before it is read below.
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QSizeF(1700, 2200), QPageSize::Point));
        QPainter painter(&writer);
        painter.fillRect(QRect(0, 0, 100, 100), Qt::black);
    }
    const QImage image = cf_Image::CreateImage(QUrl::fromLocalFile(path));
    // At 2200 points the height is the longer side and comes down to 800, which takes the width to
    // about 618. Checking the height as well catches a page that came out turned.
    EXPECT_EQ(std::max(image.width(), image.height()), 800);
    EXPECT_EQ(image.height(), 800);
}

TEST(ImageHelpersTest, ImagesFromBytesAndFiles)
{
    ErrorLogCapture log;
    // Empty bytes and window 0 each give a null image and one report, not an exception.
    EXPECT_TRUE(cf_Image::CreateImage(QByteArray(), QString()).isNull());
    EXPECT_EQ(log.take(), 1u);
    EXPECT_TRUE(cf_Image::CreateImageFromWindow(0).isNull());
    EXPECT_EQ(log.take(), 1u);

    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("picture"));
    // The format is named because the path has no suffix to derive it from. The temporary writer
    // closes the file at the end of this statement, so its bytes are complete when read below.
    QImageWriter(path, "jpeg").write(Filled(30, 20, Qt::red));
    // A bitmap keeps its file's bytes as they are; a PDF its first page as TIFF.
    const QByteArray kept = cf_Image::CreateImageData(QUrl::fromLocalFile(path));
    EXPECT_EQ(kept, pwtest::readFile(path));
    EXPECT_EQ(cf_Image::CreateImage(kept, QString()).size(), QSize(30, 20));
    EXPECT_EQ(ns_ImageExt::metaDataOfImageFile(path).value(QStringLiteral("PixelWidth")).toInt(), 30);
    const QString pdf = folder.filePath(QStringLiteral("page"));
    {
        QPdfWriter writer(pdf);
        QPainter painter(&writer);
        painter.fillRect(QRect(0, 0, 100, 100), Qt::black);
    }
    const QByteArray page = cf_Image::CreateImageData(QUrl::fromLocalFile(pdf));
    // A TIFF starts with its byte order mark, II for little-endian or MM for big-endian; either is
    // accepted.
    EXPECT_TRUE(page.startsWith("II*") || page.startsWith("MM"));
    // The suffix claims a JPEG but the content is plain text, so the result shows that a suffix
    // alone doesn't make a file pass as a picture.
    const QString text = folder.filePath(QStringLiteral("notes.jpg"));
    QFile notes(text);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("no picture here");
    // Closing flushes the text to disk; before that the helper could find an empty file.
    notes.close();
    EXPECT_TRUE(cf_Image::CreateImageData(QUrl::fromLocalFile(text)).isEmpty());
    log.take();
}

TEST(ImageHelpersTest, JpegDecodesAtTheSmallestFractionThatKeepsTheMinimum)
{
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, "jpeg").write(Filled(200, 100, Qt::red));
    }
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, "png").write(Filled(200, 100, Qt::red));
    }
    EXPECT_EQ(cf_Image::EncodedImageSize(jpeg), QSize(200, 100));
    EXPECT_FALSE(cf_Image::EncodedImageSize("not an image").isValid());
    // The expected reduction is the largest of 1, 2, 4 and 8 that leaves both sides at or above
    // the minimum. For 200 x 100, a quarter is 50 x 25: a minimum of 40 x 26 fails on the height
    // and falls back to 2, while 26 x 12 passes at 4 because an eighth is just 25 wide. An invalid
    // minimum asks for no reduction.
    const struct
    {
        const QByteArray& bytes;
        QSize minimum;
        int reduction;
    } cases[] = {
        {jpeg, QSize(25, 12), 8},  {jpeg, QSize(26, 12), 4}, {jpeg, QSize(40, 26), 2},
        {jpeg, QSize(101, 10), 1}, {jpeg, QSize(), 1},       {png, QSize(10, 10), 8},
        {png, QSize(60, 30), 2},   {png, QSize(200, 10), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum.width() << "x" << c.minimum.height());
        EXPECT_EQ(cf_Image::ReductionFor(c.bytes, c.minimum), c.reduction);
    }
    const QImage reduced = cf_Image::CreateReducedImage(jpeg, 4);
    EXPECT_EQ(reduced.size(), QSize(50, 25));
    // JPEG coding may shift the red a little, hence the tolerance; the PNG below must match
    // exactly.
    EXPECT_LE(std::abs(reduced.pixelColor(25, 12).red() - 255), 8);
    const QImage scaled = cf_Image::CreateReducedImage(png, 2);
    EXPECT_EQ(scaled.size(), QSize(100, 50));
    EXPECT_EQ(scaled.pixelColor(50, 25), QColor(Qt::red));
}

TEST(ImageHelpersTest, ReducedCopyAveragesBlocksAndTheRemainderJoinsTheLastOnes)
{
    // 19 x 10 at an eighth: 2 x 1 pixels, the second over columns 8-18, both over every row.
    QImage rgb(19, 10, QImage::Format_RGB32);
    QImage grey(19, 10, QImage::Format_Grayscale8);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 19; ++x) {
            // In the first block rows 0-4 are 0 and rows 5-9 are 100, so the mean over ten rows is
            // 50; leaving out the last two rows would give about 38. In the second, losing column
            // 18 would give 30 instead of 50.
            const int value = x < 8 ? (y < 5 ? 0 : 100) : (x == 18 ? 250 : 30);
            rgb.setPixel(x, y, qRgb(value, 255 - value, 7));
            // Grayscale8 has one byte per pixel, so the level is stored directly and both pictures
            // share the same expected means.
            grey.scanLine(y)[x] = uchar(value);
        }
    // Columns 8-17 at 30 and column 18 at 250, over 11 columns.
    const int second = (10 * 30 + 250 + 5) / 11;
    const QImage reducedRgb = cf_Image::ReducedCopy(rgb, 8);
    ASSERT_EQ(reducedRgb.size(), QSize(2, 1));
    EXPECT_EQ(reducedRgb.format(), QImage::Format_RGB32);
    EXPECT_EQ(reducedRgb.pixel(0, 0), qRgb(50, 205, 7));
    EXPECT_EQ(reducedRgb.pixel(1, 0), qRgb(second, 255 - second, 7));
    const QImage reducedGrey = cf_Image::ReducedCopy(grey, 8);
    ASSERT_EQ(reducedGrey.size(), QSize(2, 1));
    // With equal red, green and blue, qGray returns the level itself.
    EXPECT_EQ(qGray(reducedGrey.pixel(0, 0)), 50);
    EXPECT_EQ(qGray(reducedGrey.pixel(1, 0)), second);

    // Smaller than a block: one pixel of the whole.
    EXPECT_EQ(cf_Image::ReducedCopy(rgb.copy(0, 0, 5, 3), 8).size(), QSize(1, 1));
    // No copy it could not average correctly.
    EXPECT_TRUE(cf_Image::ReducedCopy(rgb, 1).isNull());
    EXPECT_TRUE(cf_Image::ReducedCopy(rgb, 129).isNull());
    EXPECT_TRUE(cf_Image::ReducedCopy(rgb.convertToFormat(QImage::Format_ARGB32), 8).isNull());
    EXPECT_TRUE(cf_Image::ReducedCopy(QImage(), 8).isNull());
}

TEST(ImageHelpersTest, ReducedCopyOfAPhotoLooksLikeTheReadersReducedDecode)
{
    // Smooth with grain, as a camera gives, and turned by its metadata; whole blocks of 8, so that
    // the reader does not resample its eighth.
    QImage photo(400, 248, QImage::Format_RGB32);
    // A fixed seed gives the same grain in every run, so the measured difference doesn't vary by
    // chance.
    QRandomGenerator random(7);
    // The grain adds -24 to 23 to the green; without the clamp a value below 0 or above 255 would
    // wrap in qRgb and leave a harsh speck. Blue ends at 247 and needs none.
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(
                x, y,
                qRgb(x * 255 / 400, std::clamp(y * 255 / 248 + int(random.bounded(48)) - 24, 0, 255), y));
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(95);
        writer.setTransformation(QImageIOHandler::TransformationRotate90);
        ASSERT_TRUE(writer.write(photo));
    }
    // One path reduces while decoding, the other decodes in full and then averages. Both must
    // apply the rotation: 400 x 248 becomes 248 x 400, and an eighth of that is 31 x 50.
    const QImage decoded = cf_Image::CreateReducedImage(jpeg, 8);
    const QImage averaged = cf_Image::ReducedCopy(cf_Image::CreateImage(jpeg, QString()), 8);
    ASSERT_EQ(decoded.size(), QSize(31, 50));
    ASSERT_EQ(averaged.size(), decoded.size());
    ASSERT_EQ(averaged.format(), decoded.format());
    // Holds the worst difference of a single channel over the whole picture, so one bad pixel is
    // enough to fail.
    int largest = 0;
    for (int y = 0; y < decoded.height(); ++y)
        for (int x = 0; x < decoded.width(); ++x) {
            const QRgb a = averaged.pixel(x, y);
            const QRgb d = decoded.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(a) - qRed(d)), std::abs(qGreen(a) - qGreen(d)),
                                std::abs(qBlue(a) - qBlue(d))});
        }
    EXPECT_LE(largest, 6);
}

TEST(ImageHelpersTest, ExactResampleLetterboxesOrStretches)
{
    QImage wide = Filled(200, 100, Qt::red);
    // With proportions kept, 200 x 100 becomes 100 x 50 in the middle of the square, leaving 25
    // blue rows above and below. Rows 10 and 90 lie in those bands, row 50 in the picture.
    const QImage kept = ns_BitmapImageRepExt::resampleBitmapIntoPixelWide(wide, 100, 100, Qt::blue, true);
    ASSERT_EQ(kept.size(), QSize(100, 100));
    EXPECT_EQ(kept.pixelColor(50, 10), QColor(Qt::blue));
    EXPECT_EQ(kept.pixelColor(50, 50), QColor(Qt::red));
    EXPECT_EQ(kept.pixelColor(50, 90), QColor(Qt::blue));

    const QImage stretched =
        ns_BitmapImageRepExt::resampleBitmapIntoPixelWide(wide, 100, 100, Qt::blue, false);
    // Stretched, the picture covers the full height, so rows that would be blue in the letterbox
    // are red.
    EXPECT_EQ(stretched.pixelColor(50, 2), QColor(Qt::red));
    EXPECT_EQ(stretched.pixelColor(50, 97), QColor(Qt::red));
}

TEST(ImageHelpersTest, FittingResampleKeepsProportions)
{
    ErrorLogCapture log;
    // The scale is one third, and the height of 66.67 is cut to 66, not rounded up.
    EXPECT_EQ(
        ns_BitmapImageRepExt::resampleBitmapToFitIntoPixelWide(Filled(300, 200, Qt::red), 100, 100).size(),
        QSize(100, 66));
    EXPECT_TRUE(
        ns_BitmapImageRepExt::resampleBitmapToFitIntoPixelWide(Filled(300, 200, Qt::red), 0, 100).isNull());
    // The one report comes from the zero width; the successful call before it must add none.
    EXPECT_EQ(log.count(), 1u);
}

TEST(ImageHelpersTest, ConversionsKeepThePicture)
{
    const QImage red = Filled(8, 4, Qt::red);
    const cf_AutoRef<QImage> gray =
        ns_ImageExt::convertToCGImageWithColorSpace(red, ns_ImageExt::ColorModel::Gray);
    // The holder is dereferenced next, so an empty one has to stop the test here.
    ASSERT_FALSE(gray.isEmpty());
    EXPECT_EQ(gray->format(), QImage::Format_Grayscale8);
    EXPECT_EQ(ns_ImageExt::convertToCGImage(red)->pixelColor(3, 3), QColor(Qt::red));
    const QByteArray jpeg = ns_ImageExt::JPEGRepresentationUsingCompression(red, 0.5f);
    EXPECT_EQ(cf_Image::CreateImage(jpeg, QString()).size(), QSize(8, 4));
}
