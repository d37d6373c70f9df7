/*
 * Writes photos of many megapixels with libpng and libtiff, reads them back reduced, and checks
 * their size, colours and memory use. Writers and checks both take their colours from colourAt, so
 * expected pixels are computed from a position and no reference image is needed. The first test
 * decodes each file through cf_Image inside a memory measurement; the second hands bytes straight
 * to pf::LargePicture::read, first whole, then with a changed header, then cut in half.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <png.h>
#include <tiffio.h>
#include <zlib.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "engine/graphics/cf_Image.h"
#include "platform/LargePicture.h"
#include "support/TestSupport.h"

// Photos larger than a decode of the whole can hold, as cameras, scanners and panorama tools write them:
// read reduced, a few rows at a time, with little memory, their colours kept.
namespace {

// The colour of a test photo at (x, y) of a width x height picture: four quarters of their own colours.
void colourAt(int x, int y, int width, int height, int rgb[3])
{
    const bool right = x >= width / 2;
    const bool low = y >= height / 2;
    rgb[0] = right ? 220 : 30;
    rgb[1] = low ? 200 : 60;
    // Top left is (30, 60, 90), top right (220, 60, 180), bottom left (30, 200, 180) and bottom
    // right (220, 200, 90), so a picture flipped either way shows wrong colours.
    rgb[2] = right != low ? 180 : 90;
}

// A PNG of 8-bit RGB written a row at a time, as a camera's raw converter does.
bool writePng(const QString& path, int width, int height)
{
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> row(size_t(width) * 3);
    // libpng reports an error by jumping back to here. The row is created before this point, so
    // returning from the branch still frees it.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        // Colours change only at half the height, so the row is filled twice, at 0 and 3000 for
        // 6000 rows, and written again unchanged in between.
        if (y == 0 || y == height / 2)
            for (int x = 0; x < width; ++x) {
                int rgb[3];
                colourAt(x, y, width, height, rgb);
                for (int k = 0; k < 3; ++k)
                    row[size_t(x) * 3 + size_t(k)] = png_byte(rgb[k]);
            }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes what is still buffered, so a write that fails only now also counts as a
    // failure.
    return std::fclose(file) == 0;
}

// A TIFF of 16-bit RGB in LZW strips, as a scanner writes it.
bool writeTiff(const QString& path, int width, int height)
{
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tiff)
        return false;
    // The tags describe the layout of the strips, so they are set before the first scanline is
    // written.
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    // At 8000 pixels of 6 bytes, a strip of 16 rows unpacks to 768,000 bytes, a small part of the
    // 288 million of the whole.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 16);
    std::vector<uint16_t> row(size_t(width) * 3);
    bool written = true;
    for (int y = 0; y < height && written; ++y) {
        if (y == 0 || y == height / 2)
            for (int x = 0; x < width; ++x) {
                int rgb[3];
                colourAt(x, y, width, height, rgb);
                // 257 spreads 8 bits over the full 16: 255 becomes 65535, and 220 becomes 56540,
                // whose high byte is 220 again.
                for (int k = 0; k < 3; ++k)
                    row[size_t(x) * 3 + size_t(k)] = uint16_t(rgb[k] * 257);
            }
        // A failed scanline ends the loop, and the file is still closed below.
        written = TIFFWriteScanline(tiff, row.data(), uint32_t(y), 0) == 1;
    }
    TIFFClose(tiff);
    return written;
}

struct Case
{
    const char* name;
    int width;
    int height;
    bool tiff;
};

} // namespace

TEST(LargePicture, PhotosOfManyMegapixelsAreReadReducedInLittleMemory)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const Case& test : {Case{"36 MP PNG", 6000, 6000, false}, Case{"48 MP 16-bit LZW TIFF", 8000, 6000, true},
                             Case{"80 MP panorama PNG", 20000, 4000, false}}) {
        SCOPED_TRACE(test.name);
        const QString path = folder.filePath(test.tiff ? QStringLiteral("photo.tif") : QStringLiteral("photo.png"));
        ASSERT_TRUE(test.tiff ? writeTiff(path, test.width, test.height) : writePng(path, test.width, test.height));
        const int reduction = pf::LargePicture::leastReduction(QSize(test.width, test.height));
        // The work inside answers with a bool instead of using expectations; it is judged
        // afterwards through growth.succeeded.
        const pwtest::PeakGrowth growth = pwtest::peakGrowthOf(
            [&] {
                // As a placed or printed picture is decoded whole: reduced, each quarter as written.
                const QImage image = cf_Image::CreateImage(QUrl::fromLocalFile(path));
                // The size must be the written one divided and rounded down. The pixel count is
                // taken in 64 bits so that the product cannot overflow an int.
                if (image.width() != test.width / reduction || image.height() != test.height / reduction ||
                    qint64(image.width()) * image.height() > pf::LargePicture::kLargestWholePixels)
                    return false;
                // The middles of the quarters, far from the borders where reducing may mix two
                // colours. In the 20000 x 4000 picture the first is (5000, 1000), expected as (30,
                // 60, 90).
                for (const auto& [fx, fy] : {std::pair{0.25, 0.25}, std::pair{0.75, 0.25}, std::pair{0.25, 0.75},
                                             std::pair{0.75, 0.75}}) {
                    int expected[3];
                    colourAt(int(fx * test.width), int(fy * test.height), test.width, test.height, expected);
                    const QRgb pixel = image.pixel(int(fx * image.width()), int(fy * image.height()));
                    if (std::abs(qRed(pixel) - expected[0]) > 2 || std::abs(qGreen(pixel) - expected[1]) > 2 ||
                        std::abs(qBlue(pixel) - expected[2]) > 2)
                        return false;
                }
                return true;
            });
        EXPECT_TRUE(growth.succeeded) << "reduced by " << reduction << ", each quarter in its colour";
        // A growth of zero fails, so a measurement that registered nothing cannot pass as low
        // memory use.
        EXPECT_GT(growth.kilobytes, 0);
        EXPECT_LT(growth.kilobytes, 400 * 1024) << "kB at the most";
        // Keeps no more than one of these large files on disk at a time.
        QFile::remove(path);
    }
}

// Beyond what a picture may have, and a picture cut short: refused, saying why.
TEST(LargePicture, RefusesWhatIsBeyondItsLimitOrDamaged)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(writePng(path, 3000, 2000));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();

    QString error;
    // The untouched bytes must read well first, so that the refusals below come from the changes
    // made to them.
    EXPECT_EQ(pf::LargePicture::read(whole, 2, &error).size(), QSize(1500, 1000)) << error.toStdString();

    // The header says 20000 x 20000: refused by its size before anything is decoded.
    QByteArray huge = whole;
    // PNG stores its numbers with the highest byte first: 20000 is written as 00 00 4E 20. The
    // first write gives huge its own copy of the bytes, so whole stays as it was.
    const auto putBigEndian = [&huge](int at, quint32 value) {
        for (int k = 0; k < 4; ++k)
            huge[at + k] = char((value >> (24 - 8 * k)) & 0xFF);
    };
    // After the 8-byte signature and the 4-byte chunk length, the header's type stands at 12, its
    // width at 16, its height at 20 and its checksum at 29.
    putBigEndian(16, 20000);
    putBigEndian(20, 20000);
    // The checksum covers the 4 bytes of the type and the 13 of the data. It is computed after
    // both sizes are in place; a stale one would make the header itself invalid, and the size
    // would not be what is tested.
    putBigEndian(29, quint32(crc32(0, reinterpret_cast<const Bytef*>(huge.constData() + 12), 17)));
    error.clear();
    // Refused although a reduction by 8 would leave only 2500 x 2500: the declared size counts,
    // not the reduced one.
    EXPECT_TRUE(pf::LargePicture::read(huge, 8, &error).isNull());
    EXPECT_TRUE(error.contains(QLatin1String("20000 x 20000"))) << error.toStdString();

    error.clear();
    // The header is intact in the first half, so the size is accepted and the trouble appears only
    // when the pixel data runs out.
    EXPECT_TRUE(pf::LargePicture::read(whole.left(whole.size() / 2), 2, &error).isNull());
    EXPECT_TRUE(error.startsWith(QLatin1String("The picture is damaged"))) << error.toStdString();
}
