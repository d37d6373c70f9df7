#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include "platform/Jpeg2000.h"

namespace {

QImage gradient(QSize size, bool withAlpha)
{
    QImage image(size, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgba(x * 7 % 256, y * 5 % 256, (x + y) % 256, withAlpha ? (x * 3) % 256 : 255));
    return image;
}

TEST(Jpeg2000, LosslessRoundTripKeepsEveryPixel)
{
    for (const bool withAlpha : {false, true}) {
        SCOPED_TRACE(withAlpha);
        const QImage image = gradient({37, 23}, withAlpha);
        const QByteArray encoded = pf::Jpeg2000::encode(image, 1.0f);
        ASSERT_TRUE(pf::Jpeg2000::isJpeg2000(encoded));
        EXPECT_EQ(pf::Jpeg2000::size(encoded), image.size());
        const QImage decoded = pf::Jpeg2000::decode(encoded);
        EXPECT_EQ(decoded.hasAlphaChannel(), withAlpha);
        EXPECT_EQ(decoded.convertToFormat(QImage::Format_ARGB32), image.convertToFormat(QImage::Format_ARGB32));
    }
    QImage large(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < large.height(); ++y)
        for (int x = 0; x < large.width(); ++x)
            large.setPixel(x, y, QRandomGenerator::global()->generate());
    EXPECT_LT(pf::Jpeg2000::encode(large, 0.5f).size(), pf::Jpeg2000::encode(large, 1.0f).size() / 2);
}

// Qt's readers find JPEG 2000 by its content, whatever the name, and its writers offer it as "jp2".
TEST(Jpeg2000, QtReadsAndWritesItByContent)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("looks-like.jpg"));
    QImageWriter writer(path, "jp2");
    writer.setQuality(80);
    ASSERT_TRUE(writer.write(gradient({64, 48}, false)));
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    EXPECT_EQ(reader.format(), QByteArray("jp2"));
    EXPECT_EQ(reader.size(), QSize(64, 48));
    EXPECT_EQ(QImage(path).size(), QSize(64, 48));
    EXPECT_TRUE(QImageReader::supportedMimeTypes().contains("image/jp2"));
}

TEST(Jpeg2000, DamagedOrOversizedStreamsGiveNothing)
{
    QByteArray encoded = pf::Jpeg2000::encode(gradient({32, 32}, false), 1.0f);
    EXPECT_TRUE(pf::Jpeg2000::decode(encoded.left(encoded.size() / 3)).isNull());
    EXPECT_TRUE(pf::Jpeg2000::decode("not an image at all").isNull());
    EXPECT_TRUE(pf::Jpeg2000::decode(QByteArray()).isNull());

    // The size in the header claims far more pixels than may be decoded.
    const qsizetype siz = encoded.indexOf(QByteArray("\xFF\x51", 2));
    ASSERT_GT(siz, 0);
    qToBigEndian<quint32>(1u << 16, encoded.data() + siz + 6);
    qToBigEndian<quint32>(1u << 16, encoded.data() + siz + 10);
    qToBigEndian<quint32>(1u << 16, encoded.data() + siz + 22);
    qToBigEndian<quint32>(1u << 16, encoded.data() + siz + 26);
    EXPECT_TRUE(pf::Jpeg2000::decode(encoded).isNull());
}

} // namespace
