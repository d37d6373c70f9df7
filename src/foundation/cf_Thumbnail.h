#pragma once

#include <cstdint>

#include <QByteArray>
#include <QImage>
#include <QString>

#include "foundation/GlobalMemory.h"

// Thumbnails: images encoded as JPEG, PNG or JPEG 2000, scaled to a side length, and the stored
// thumbnail record: a big-endian four-character format code, a big-endian byte length, then the
// encoded image, filling its memory handle exactly. Stateless; any thread.
class cf_Thumbnail
{
public:
    using THUMBNAIL_FORMAT = uint32_t;
    // 0 (lowest) to 1024 (lossless); 512 is normal.
    using THUMBNAIL_QUALITY = uint32_t;

    static constexpr THUMBNAIL_FORMAT kJPEGFormat = 0x4A504547;     // 'JPEG'
    static constexpr THUMBNAIL_FORMAT kPNGFormat = 0x504E4766;      // 'PNGf'
    static constexpr THUMBNAIL_FORMAT kJPEG2000Format = 0x6A703220; // 'jp2 '
    static constexpr THUMBNAIL_QUALITY kMaxQuality = 1024;
    static constexpr std::size_t kHeaderSize = 8;

    // The image encoded as the type (a JPEG, PNG or JPEG 2000 identifier) at the quality (0..1).
    // A null image, another type or a quality outside 0..1 is reported and gives empty data.
    static QByteArray GetCompressedThumbnailAsData(const QString& uti, float quality, const QImage& image);
    // The same for a format code and a quality on the 0..1024 scale; a quality above 1024 is
    // reported and used as 1024.
    static QByteArray GetCompressedThumbnailAsData(THUMBNAIL_FORMAT format, THUMBNAIL_QUALITY quality,
                                                   const QImage& image);
    // The system type identifier of a format code; empty for any other code.
    static QString UTIForFormat(THUMBNAIL_FORMAT format);
    // A copy whose longer side is `size` pixels (the other side truncated, at least 1); a null image,
    // an empty one or a size of 0 is reported and gives a null image.
    static QImage ResizeImage(const QImage& image, uint32_t size);
    // The image of a stored record. A null or short handle, a length beyond the handle's end, an
    // unknown format code or undecodable bytes are reported and give a null image; nothing outside
    // the handle is read.
    static QImage ExtractThumbnail(HGLOBAL handle);
    // A new handle holding the stored record of the image, owned by the caller; null (reported)
    // when the image cannot be encoded in the format.
    [[nodiscard]] static HGLOBAL CompressThumbnail(THUMBNAIL_FORMAT format, THUMBNAIL_QUALITY quality,
                                                   const QImage& image);
};
