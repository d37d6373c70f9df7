#include <gtest/gtest.h>

#include <QColorSpace>
#include <QRandomGenerator>

#include "export/js_JPEGSettings.h"
#include "export/js_JPEGWriter.h"
#include "export/ui_JPEGPreviewOperator.h"
#include "QtJpegBytes.h"

namespace {

// Smooth ramps with noise on top, so that every block has detail and the colour channels differ.
QImage picture(int width, int height, int dotsPerMetre)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int noise = int(random.bounded(40));
            line[x] =
                qRgb((x * 255 / width + noise) & 0xFF, (y * 255 / height) ^ noise, (x + y + noise) & 0xFF);
        }
    }
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    return image;
}

} // namespace

TEST(JPEGWriter, SameBytesAsQImageWriter)
{
    struct Case
    {
        int width, height, dotsPerMetre, quality;
        bool progressive;
    };
    const Case cases[] = {
        {1, 1, 2835, 60, false},      // 72 per inch
        {37, 23, 11811, 60, false},   // 300 per inch, partial blocks on both axes
        {37, 23, 11811, 60, true},    // progressive
        {300, 17, 5000, 100, false},  // 50 per centimetre: stored per centimetre
        {64, 48, 3937, 0, true},      // lowest quality
        {40, 40, 11811, -1, false},   // no quality: the default
        {40, 40, 11811, 250, false},  // beyond the scale: the best
        {1200, 520, 11811, 80, false} // more than the first output chunk
    };
    for (const Case& c : cases) {
        const QImage image = picture(c.width, c.height, c.dotsPerMetre);
        ASSERT_TRUE(js_JPEGWriter::canWrite(image));
        const QByteArray expected = exporttest::qtJpegBytes(image, c.quality, c.progressive);
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(js_JPEGWriter::write(image, c.quality, c.progressive), expected)
            << c.width << "x" << c.height << " q" << c.quality << " progressive " << c.progressive;
    }
}

TEST(JPEGWriter, LeavesOtherImagesToQImageWriter)
{
    const QImage plain = picture(24, 16, 11811);
    QImage withText = plain;
    withText.setText(QStringLiteral("Title"), QStringLiteral("Card"));
    QImage withColourSpace = plain;
    withColourSpace.setColorSpace(QColorSpace(QColorSpace::SRgb));
    const QImage translucent = plain.convertToFormat(QImage::Format_ARGB32);
    for (const QImage& image : {withText, withColourSpace, translucent, QImage()}) {
        EXPECT_FALSE(js_JPEGWriter::canWrite(image));
        EXPECT_TRUE(js_JPEGWriter::write(image, 60, false).isEmpty());
    }

    // The export still writes them, as QImageWriter does (the text goes into the file).
    const js_JPEGSettings settings = js_JPEGSettings::settings();
    const QByteArray data = ui_JPEGPreviewOperator::encode(settings, withText);
    EXPECT_EQ(data, exporttest::qtJpegBytes(withText, 60, false));
    EXPECT_TRUE(data.contains("Title: Card"));
    EXPECT_EQ(ui_JPEGPreviewOperator::encode(settings, plain), exporttest::qtJpegBytes(plain, 60, false));
}
