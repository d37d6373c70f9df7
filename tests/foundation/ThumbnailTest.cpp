/*
 * Follows a thumbnail from resizing through compression into a stored record and back to an image,
 * then checks the settings that govern its format, quality, side and number of levels. A record is
 * a block with a big-endian format code, a big-endian length and the encoded image. Damaged
 * records are built by hand, and each refusal must leave one report.
 */
#include <gtest/gtest.h>

#include <QtEndian>

#include "foundation/ErrorLogCapture.h"
#include "foundation/SDocThumbPreferences.h"
#include "foundation/SNewHGlobal.h"
#include "foundation/cf_Thumbnail.h"
#include "platform/Jpeg2000.h"

namespace {

QImage colourImage(const QColor& colour, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A stored record made by hand: code, length, then the bytes.
HGLOBAL record(cf_Thumbnail::THUMBNAIL_FORMAT format, const QByteArray& image, quint32 claimedLength)
{
    // The block is sized by the real image while the claimed length is just written into the
    // header, so a test can make the two disagree. The caller receives the handle unlocked.
    HGLOBAL handle = GlobalAlloc(0, cf_Thumbnail::kHeaderSize + std::size_t(image.size()));
    char* bytes = GlobalLock(handle);
    qToBigEndian<quint32>(format, bytes);
    qToBigEndian<quint32>(claimedLength, bytes + 4);
    std::memcpy(bytes + cf_Thumbnail::kHeaderSize, image.constData(), std::size_t(image.size()));
    GlobalUnlock(handle);
    return handle;
}

TEST(Thumbnail, ResizeKeepsTheAspectWithTheLongerSideGiven)
{
    // The longer side takes the given value and the other follows: 200 * 128 / 300 is 85.33, cut
    // to 85. For 1000 x 1 at 100 the height would be 0.1 and is held at 1.
    const struct
    {
        QSize source;
        uint32_t side;
        QSize result;
    } cases[] = {{{300, 200}, 128, {128, 85}}, {{200, 300}, 128, {85, 128}}, {{512, 512}, 64, {64, 64}},
                 {{1000, 1}, 100, {100, 1}}};
    for (const auto& c : cases)
        EXPECT_EQ(cf_Thumbnail::ResizeImage(colourImage(Qt::red, c.source), c.side).size(), c.result);
    ErrorLogCapture log;
    EXPECT_TRUE(cf_Thumbnail::ResizeImage(colourImage(Qt::red, {300, 200}), 0).isNull());
    EXPECT_TRUE(cf_Thumbnail::ResizeImage(QImage(), 64).isNull());
    EXPECT_EQ(log.take(), 2u);
}

// What CompressThumbnail stores, ExtractThumbnail gives back, in each format.
TEST(Thumbnail, StoredRecordsRoundTrip)
{
    const QImage image = colourImage(QColor(0, 128, 255), {48, 32});
    for (const cf_Thumbnail::THUMBNAIL_FORMAT format :
         {cf_Thumbnail::kJPEGFormat, cf_Thumbnail::kPNGFormat, cf_Thumbnail::kJPEG2000Format}) {
        SCOPED_TRACE(format);
        const SNewHGlobal handle(cf_Thumbnail::CompressThumbnail(format, 1024, image));
        ASSERT_NE(handle.mHandle, nullptr);
        const char* bytes = GlobalLock(handle.mHandle);
        EXPECT_EQ(qFromBigEndian<quint32>(bytes), format);
        // Header and stored length together must account for the whole block, with no spare bytes
        // at its end.
        EXPECT_EQ(qFromBigEndian<quint32>(bytes + 4) + cf_Thumbnail::kHeaderSize, GlobalSize(handle.mHandle));
        GlobalUnlock(handle.mHandle);
        const QImage back = cf_Thumbnail::ExtractThumbnail(handle.mHandle);
        ASSERT_EQ(back.size(), image.size());
        // The tolerance of 4 per channel covers the lossy formats; the middle is far from the
        // edges.
        const QColor middle = back.pixelColor(24, 16);
        EXPECT_NEAR(middle.red(), 0, 4);
        EXPECT_NEAR(middle.green(), 128, 4);
        EXPECT_NEAR(middle.blue(), 255, 4);
    }
}

TEST(Thumbnail, DamagedRecordsAreRefused)
{
    const QByteArray png = cf_Thumbnail::GetCompressedThumbnailAsData(cf_Thumbnail::kPNGFormat, 512,
                                                                      colourImage(Qt::red, {8, 8}));
    // Makes sure the image bytes are a real PNG, so the refusals below come from the record around
    // them.
    ASSERT_TRUE(png.startsWith("\x89PNG"));
    ErrorLogCapture log;
    // Six bytes end inside the length field, which takes bytes 4 to 7, so the header can't be read
    // whole.
    const SNewHGlobal shortHandle(0, 6);
    EXPECT_TRUE(cf_Thumbnail::ExtractThumbnail(shortHandle.mHandle).isNull());
    EXPECT_TRUE(cf_Thumbnail::ExtractThumbnail(nullptr).isNull());
    // Claims one byte more than the block holds; trusting it would read past the end.
    const SNewHGlobal overlong(record(cf_Thumbnail::kPNGFormat, png, quint32(png.size() + 1)));
    EXPECT_TRUE(cf_Thumbnail::ExtractThumbnail(overlong.mHandle).isNull());
    const SNewHGlobal unknown(record(0x47494666 /* 'GIFf' */, png, quint32(png.size())));
    EXPECT_TRUE(cf_Thumbnail::ExtractThumbnail(unknown.mHandle).isNull());
    // The PNG itself is intact, but the code says JPEG, and the stated format must match the
    // content.
    const SNewHGlobal mislabelled(record(cf_Thumbnail::kJPEGFormat, png, quint32(png.size())));
    EXPECT_TRUE(cf_Thumbnail::ExtractThumbnail(mislabelled.mHandle).isNull());
    EXPECT_EQ(log.take(), 5u);
}

TEST(Thumbnail, QualityAndFormatChecks)
{
    const QImage image = colourImage(Qt::red, {16, 16});
    ErrorLogCapture log;
    const QByteArray clamped = cf_Thumbnail::GetCompressedThumbnailAsData(cf_Thumbnail::kJPEG2000Format, 2048, image);
    EXPECT_TRUE(pf::Jpeg2000::isJpeg2000(clamped));
    EXPECT_EQ(log.take(), 1u) << "a quality above 1024 is reported and used as 1024";
    EXPECT_TRUE(cf_Thumbnail::GetCompressedThumbnailAsData(0x47494666, 512, image).isEmpty());
    // This form takes the quality as a fraction, and 1.5 is refused, whereas the integer form
    // above lowers its value to the maximum and still encodes.
    EXPECT_TRUE(cf_Thumbnail::GetCompressedThumbnailAsData(QStringLiteral("public.png"), 1.5f, image).isEmpty());
    EXPECT_EQ(log.take(), 2u);
}

TEST(ThumbnailSettings, SideAndLevelsKeepToTheirRange)
{
    SDocThumbPreferences settings;
    EXPECT_EQ(settings.GetFormatUTI(), QStringLiteral("public.jpeg"));
    EXPECT_FLOAT_EQ(settings.GetQualityNorm(), 0.5f);
    EXPECT_EQ(settings.GetDimensions(), 512u);
    EXPECT_EQ(settings.GetNumberOfMipLevels(), 1u);

    settings.SetNumberOfMipLevels(3);
    EXPECT_EQ(settings.GetDimensions(), 512u); // 512, 256 and 128 fit above 64
    // Halving from 1024 down to 64 gives five sides, so nine levels become five. Five don't fit
    // under 512, which has four, so the side rises to 1024.
    settings.SetNumberOfMipLevels(9);
    EXPECT_EQ(settings.GetNumberOfMipLevels(), 5u);
    EXPECT_EQ(settings.GetDimensions(), 1024u);
    // The value gives a direction, not a target: asking for 100 goes from 1024 to 512 in one call.
    settings.SetDimensions(100); // one step down, and one level less
    EXPECT_EQ(settings.GetDimensions(), 512u);
    EXPECT_EQ(settings.GetNumberOfMipLevels(), 4u);
    settings.SetDimensions(2048);
    // The first call climbs back to 1024; this one is already at the top and changes nothing.
    settings.SetDimensions(2048);
    EXPECT_EQ(settings.GetDimensions(), 1024u);
    // Four calls lead from 1024 to 64, and the last two must stay there. The levels shrink along
    // with the side until one is left.
    for (int i = 0; i < 6; ++i)
        settings.SetDimensions(10);
    EXPECT_EQ(settings.GetDimensions(), 64u);
    EXPECT_EQ(settings.GetNumberOfMipLevels(), 1u);

    ErrorLogCapture log;
    // An unknown format leaves the earlier one in force, while an excessive quality is lowered to
    // 1024, which is 1.0 as a fraction.
    settings.SetFormat(0x47494666);
    EXPECT_EQ(settings.GetFormatUTI(), QStringLiteral("public.jpeg"));
    settings.SetQuality(4096);
    EXPECT_FLOAT_EQ(settings.GetQualityNorm(), 1.0f);
    EXPECT_EQ(log.take(), 2u);
}

} // namespace
