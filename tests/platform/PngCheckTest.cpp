#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtEndian>

#include "platform/PngCheck.h"

namespace {

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// A chunk as encoders write it: length, type, data, check value (not checked by the tests).
QByteArray chunk(const QByteArray& type, const QByteArray& data)
{
    return bigEndian(quint32(data.size())) + type + data + QByteArray(4, '\0');
}

const QByteArray kSignature("\x89PNG\r\n\x1a\n", 8);

QByteArray header()
{
    // 1 x 1, 8-bit RGB.
    return kSignature + chunk("IHDR", bigEndian(1) + bigEndian(1) + QByteArray("\x08\x02\x00\x00\x00", 5));
}

// The known crashers of PNG decoders: a chunk that declares nearly 2 GB in a file of a few dozen bytes.
QByteArray crasher(const QByteArray& type)
{
    return header() + bigEndian(0x7FFFFFF0u) + type + QByteArray(8, '\0');
}

QByteArray soundPng()
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Each known crasher is refused before a decoder sets aside room for what it claims, by every way a
// picture is read: the check itself, a reader on bytes or on a file, named as PNG or by content only.
TEST(PngCheck, FilesWhoseChunksClaimMoreThanTheyHoldAreRefused)
{
    QTemporaryDir dir;
    const QByteArray types[] = {"tEXt", "zTXt", "iTXt", "pCAL", "sCAL", "sPLT", "iCCP",
                                "IDAT", "bKGD", "eXIf", "hIST", "tIME", "juNK", "juNk"};
    for (const QByteArray& type : types) {
        SCOPED_TRACE(type.toStdString());
        const QByteArray bytes = crasher(type);
        EXPECT_TRUE(pf::PngCheck::problem(bytes).contains(QLatin1String("damaged")));

        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader byContent(&buffer);
        byContent.setDecideFormatFromContent(true);
        EXPECT_FALSE(byContent.size().isValid());
        EXPECT_TRUE(byContent.read().isNull());
        EXPECT_TRUE(QImage::fromData(bytes, "PNG").isNull());

        const QString path = dir.filePath(QStringLiteral("huge_%1.jpg").arg(QString::fromLatin1(type)));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        QImageReader misnamed(path);
        misnamed.setDecideFormatFromContent(true);
        EXPECT_FALSE(misnamed.size().isValid());
        EXPECT_TRUE(QImage(path).isNull());
    }
}

// Sound files read as before: whole ones, ones with large text, ones with bytes after their end, and
// ones cut between two chunks (which the decoder itself refuses at once).
TEST(PngCheck, SoundFilesAreLeftToTheDecoder)
{
    const QByteArray sound = soundPng();
    const qsizetype afterHeader = header().size();
    QByteArray withText = sound;
    withText.insert(33, chunk("tEXt", "Comment\0" + QByteArray(200000, 'x')));
    const struct
    {
        const char* name;
        QByteArray bytes;
        bool reads;
    } cases[] = {
        {"whole", sound, true},
        {"large text", withText, true},
        {"bytes after its end", sound + QByteArray(5000, '\x7F'), true},
        {"cut after the header", sound.left(afterHeader), false},
        {"no PNG", QByteArray("GIF89a"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(pf::PngCheck::problem(c.bytes).isEmpty());
        const QImage image = QImage::fromData(c.bytes);
        EXPECT_EQ(!image.isNull(), c.reads);
        if (c.reads) {
            EXPECT_EQ(image.pixelColor(2, 1), QColor(10, 200, 30));
        }
    }
}
