/*
 * Encodes images, scales them, and packs them into or reads them from a memory record. One table
 * ties each format code to its type identifier and Qt codec name, and encoding, decoding and
 * identifier lookup go through it. CompressThumbnail turns a code and a 0..1024 quality into an
 * identifier and a 0..1 quality, encodes, then puts the eight-byte header in front;
 * ExtractThumbnail checks that header before decoding.
 */
#include "foundation/cf_Thumbnail.h"

#include <cstring>

#include <QBuffer>
#include <QImageWriter>
#include <QtEndian>

#include "foundation/cf_Failure.h"
#include "platform/TypeIdentifiers.h"

namespace {

struct Encoding
{
    cf_Thumbnail::THUMBNAIL_FORMAT format;
    const char* uti;
    const char* writerFormat;
    bool lossy;
};

// Both lookups below scan this table, so a format without a row here can be neither encoded nor
// extracted.
constexpr Encoding kEncodings[] = {
    {cf_Thumbnail::kJPEGFormat, pf::TypeIdentifiers::kJPEG, "jpeg", true},
    {cf_Thumbnail::kPNGFormat, pf::TypeIdentifiers::kPNG, "png", false},
    {cf_Thumbnail::kJPEG2000Format, pf::TypeIdentifiers::kJPEG2000, "jp2", true},
};

const Encoding* EncodingForUTI(const QString& uti)
{
    for (const Encoding& encoding : kEncodings)
        if (pf::TypeIdentifiers::equal(uti, QLatin1StringView(encoding.uti)))
            return &encoding;
    return nullptr;
}

const Encoding* EncodingForFormat(cf_Thumbnail::THUMBNAIL_FORMAT format)
{
    for (const Encoding& encoding : kEncodings)
        if (encoding.format == format)
            return &encoding;
    return nullptr;
}

} // namespace

QByteArray cf_Thumbnail::GetCompressedThumbnailAsData(const QString& uti, float quality, const QImage& image)
{
    return CF_GUARDED(QByteArray(), [&] {
        CF_FAIL_IF(image.isNull() || uti.isEmpty());
        // Written as a negated range test so that NaN, which fails both comparisons, is refused
        // too.
        CF_FAIL_IF(!(quality >= 0.0f && quality <= 1.0f));
        const Encoding* encoding = EncodingForUTI(uti);
        CF_FAIL_IF(!encoding);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        CF_FAIL_IF(!buffer.open(QIODevice::WriteOnly));
        QImageWriter writer(&buffer, encoding->writerFormat);
        // The 0..1 quality becomes 0..100, rounded: 0.5 gives int(50.5), which is 50. PNG skips
        // this because its pixels are kept exactly at any setting.
        if (encoding->lossy)
            writer.setQuality(int(quality * 100.0f + 0.5f));
        // JPEG has no alpha: a transparent area would turn black.
        const QImage source = encoding->format == kJPEGFormat && image.hasAlphaChannel()
                                  ? image.convertToFormat(QImage::Format_RGB32)
                                  : image;
        CF_FAIL_IF(!writer.write(source));
        return bytes;
    });
}

QByteArray cf_Thumbnail::GetCompressedThumbnailAsData(THUMBNAIL_FORMAT format, THUMBNAIL_QUALITY quality,
                                                      const QImage& image)
{
    return CF_GUARDED(QByteArray(), [&] {
        CF_FAIL_IF(image.isNull());
        const QString uti = UTIForFormat(format);
        CF_FAIL_IF(uti.isEmpty());
        // Clamping keeps the quotient below within 0..1, which the other overload insists on; 512
        // becomes 0.5.
        if (quality > kMaxQuality) {
            CReportError::ReportError(__FILE__, __LINE__);
            quality = kMaxQuality;
        }
        return GetCompressedThumbnailAsData(uti, float(quality) / float(kMaxQuality), image);
    });
}

QString cf_Thumbnail::UTIForFormat(THUMBNAIL_FORMAT format)
{
    const Encoding* encoding = EncodingForFormat(format);
    return encoding ? QString::fromLatin1(encoding->uti) : QString();
}

QImage cf_Thumbnail::ResizeImage(const QImage& image, uint32_t size)
{
    return CF_GUARDED(QImage(), [&] {
        CF_FAIL_IF(image.isNull() || size == 0);
        // 64-bit values keep size * width from overflowing 32 bits before the division.
        const uint64_t width = uint64_t(image.width());
        const uint64_t height = uint64_t(image.height());
        const uint64_t longer = std::max(width, height);
        CF_FAIL_IF(longer == 0);
        // For 4000 x 3000 and a size of 256 this gives 256 x 192. A 2000 x 1 strip at 100 would
        // get a height of 0, which max raises to 1. The ratio is settled here, so scaled() is told
        // to ignore it.
        const int scaledWidth = int(std::max<uint64_t>(1, size * width / longer));
        const int scaledHeight = int(std::max<uint64_t>(1, size * height / longer));
        QImage scaled = image.scaled(scaledWidth, scaledHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        CF_FAIL_IF(scaled.isNull());
        return scaled;
    });
}

QImage cf_Thumbnail::ExtractThumbnail(HGLOBAL handle)
{
    return CF_GUARDED(QImage(), [&] {
        const std::size_t size = GlobalSize(handle);
        CF_FAIL_IF(size < kHeaderSize);
        QByteArray record(qsizetype(size), '\0');
        const char* bytes = GlobalLock(handle);
        CF_FAIL_IF(!bytes);
        // The record is copied and the handle unlocked before its contents are checked, so a bad
        // header or image leaves no lock behind.
        std::memcpy(record.data(), bytes, size);
        GlobalUnlock(handle);
        const THUMBNAIL_FORMAT format = qFromBigEndian<quint32>(record.constData());
        const quint32 length = qFromBigEndian<quint32>(record.constData() + 4);
        // size is at least kHeaderSize by now, so the subtraction cannot wrap. A 100-byte handle
        // allows lengths up to 92; a smaller length leaves the trailing bytes unread.
        CF_FAIL_IF(length > size - kHeaderSize);
        const Encoding* encoding = EncodingForFormat(format);
        CF_FAIL_IF(!encoding);
        QImage image = QImage::fromData(QByteArrayView(record).sliced(kHeaderSize, length),
                                        encoding->writerFormat);
        CF_FAIL_IF(image.isNull());
        return image;
    });
}

HGLOBAL cf_Thumbnail::CompressThumbnail(THUMBNAIL_FORMAT format, THUMBNAIL_QUALITY quality, const QImage& image)
{
    return CF_GUARDED(HGLOBAL(nullptr), [&] {
        const QByteArray encoded = GetCompressedThumbnailAsData(format, quality, image);
        CF_FAIL_IF(encoded.isEmpty());
        // The handle is sized exactly, 1000 encoded bytes taking 1008, because ExtractThumbnail
        // measures the stored length against the handle's size.
        HGLOBAL handle = GlobalAlloc(0, kHeaderSize + std::size_t(encoded.size()));
        CF_FAIL_IF(!handle);
        char* bytes = GlobalLock(handle);
        qToBigEndian<quint32>(format, bytes);
        qToBigEndian<quint32>(quint32(encoded.size()), bytes + 4);
        std::memcpy(bytes + kHeaderSize, encoded.constData(), std::size_t(encoded.size()));
        GlobalUnlock(handle);
        return handle;
    });
}
