/*
 * Checks how a resource record stores pictures and thumbnails, using small in-memory data.
 * Solid-colour images go in through the thumbnail setters or a hand-built tagged block, and come
 * back to be compared by colour, since encoding may shift pixel values. Raw pictures are compared
 * byte for byte. Sizes from the record's tagged data show what replacement or failure leaves
 * behind.
 */
#include <gtest/gtest.h>

#include <cstring>

#include <QtEndian>

#include "foundation/ErrorLogCapture.h"
#include "foundation/SNewHGlobal.h"
#include "model/SDapResourceModelData.h"

namespace {

QImage colourImage(const QColor& colour)
{
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

HGLOBAL blob(const QByteArray& bytes)
{
    HGLOBAL handle = GlobalAlloc(0, std::size_t(bytes.size()));
    std::memcpy(GlobalLock(handle), bytes.constData(), std::size_t(bytes.size()));
    GlobalUnlock(handle);
    return handle;
}

// The length comes from GlobalSize, so zero bytes inside the data survive. A null handle gives an
// empty array, which makes a comparison fail instead of crashing.
QByteArray bytesOf(HGLOBAL handle)
{
    return handle ? QByteArray(*handle, qsizetype(GlobalSize(handle))) : QByteArray();
}

// Only the middle pixel is sampled, with 8 steps of slack per channel for lossy formats. The null
// check returns from this helper alone; the calling test carries on.
void expectColour(const QImage& image, const QColor& colour)
{
    ASSERT_FALSE(image.isNull());
    const QColor middle = image.pixelColor(image.width() / 2, image.height() / 2);
    EXPECT_NEAR(middle.red(), colour.red(), 8);
    EXPECT_NEAR(middle.green(), colour.green(), 8);
    EXPECT_NEAR(middle.blue(), colour.blue(), 8);
}

TEST(SDapResourceModelData, NewRecordIsEmpty)
{
    const SDapResourceModelData record;
    EXPECT_TRUE(record.GetName().isEmpty());
    EXPECT_EQ(record.GetFirstNumber(), 0u);
    EXPECT_EQ(record.GetSecondNumber(), 0u);
    EXPECT_EQ(record.GetThirdNumber(), 0u);
    EXPECT_FALSE(record.GetData());
    EXPECT_EQ(record.GetTaggedData().TotalSize(), 0u);
}

// Pictures and stored thumbnails live side by side under their own tags; setting one again for an id
// keeps one entry, the newer.
TEST(SDapResourceModelData, ThumbnailsReplaceByTagAndId)
{
    SDapResourceModelData record;
    record.SetThumbnail(1, blob("first picture"));
    record.SetThumbnail(1, blob("second picture"));
    EXPECT_EQ(bytesOf(record.GetThumbnail(1)->mHandle), QByteArray("second picture"));
    EXPECT_FALSE(record.GetThumbnail(2));

    for (const cf_Thumbnail::THUMBNAIL_FORMAT format :
         {cf_Thumbnail::kJPEGFormat, cf_Thumbnail::kPNGFormat, cf_Thumbnail::kJPEG2000Format}) {
        SCOPED_TRACE(format);
        ASSERT_TRUE(record.SetCGThumbnail(1, colourImage(Qt::red), format));
        ASSERT_TRUE(record.SetCGThumbnail(1, colourImage(Qt::blue), format));
        expectColour(record.GetCGThumbnail(1), Qt::blue);
        const std::size_t stored = record.GetTaggedData().Size(SDapResourceModelData::kThumbnailTag, 1);
        // The total must be one thumbnail plus the 14 bytes of "second picture". An entry left by
        // the red image, or by the previous format in the loop, would make it larger.
        EXPECT_EQ(record.GetTaggedData().TotalSize(), stored + QByteArray("second picture").size())
            << "one record per id";
        EXPECT_EQ(bytesOf(record.GetThumbnail(1)->mHandle), QByteArray("second picture"));
    }
}

// A thumbnail read from a legacy container's tagged data is an image again.
TEST(SDapResourceModelData, ReadsThumbnailsFiledByTheContainer)
{
    const SNewHGlobal stored(
        cf_Thumbnail::CompressThumbnail(cf_Thumbnail::kPNGFormat, 512, colourImage(Qt::green)));
    const QByteArray thumbnail = bytesOf(stored.mHandle);
    // Four little-endian 32-bit words precede the payload: the tag is at offset 4, the id at 8 and
    // the payload length at 12. The id 128 must match the lookup below.
    QByteArray block(16, '\0');
    qToLittleEndian<quint32>(1, block.data());
    qToLittleEndian<quint32>(SDapResourceModelData::kThumbnailTag, block.data() + 4);
    qToLittleEndian<quint32>(128, block.data() + 8);
    qToLittleEndian<quint32>(quint32(thumbnail.size()), block.data() + 12);
    block += thumbnail;

    SDapResourceModelData record;
    ASSERT_TRUE(record.GetTaggedData().ReadTaggedBlock(block));
    expectColour(record.GetCGThumbnail(128), Qt::green);
}

TEST(SDapResourceModelData, MissingOrUnencodableThumbnailsAreReported)
{
    SDapResourceModelData record;
    record.SetThumbnail(3, blob("picture only"));
    // Capture starts after the valid picture is stored, leaving the three failing calls below to
    // account for the count.
    ErrorLogCapture log;
    EXPECT_TRUE(record.GetCGThumbnail(3).isNull()) << "a picture is no stored thumbnail";
    EXPECT_FALSE(record.SetCGThumbnail(4, QImage(), cf_Thumbnail::kPNGFormat));
    // The image is valid here, so only the format can cause the refusal; the call before has it
    // the other way round.
    EXPECT_FALSE(record.SetCGThumbnail(4, colourImage(Qt::red), 0x47494666 /* 'GIFf' */));
    EXPECT_EQ(record.GetTaggedData().Size(SDapResourceModelData::kThumbnailTag, 4), 0u);
    EXPECT_GE(log.take(), 3u);
}

} // namespace
