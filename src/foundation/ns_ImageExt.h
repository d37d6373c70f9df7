#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include "foundation/cf_AutoRef.h"

// Conversions of images: to a bitmap in a colour model, to JPEG bytes, and the metadata of image files.
namespace ns_ImageExt {

enum class ColorModel
{
    RGB,  // 4 bytes per pixel, premultiplied alpha last
    CMY,  // 4 bytes per pixel, the first skipped, no alpha
    Gray, // 1 byte per pixel
};

inline constexpr const char* kPixelWidthKey = "PixelWidth";
inline constexpr const char* kPixelHeightKey = "PixelHeight";
// The EXIF orientation, 1 (upright) to 8; present when the file says how its pixels are turned.
inline constexpr const char* kOrientationKey = "Orientation";

cf_AutoRef<QImage> convertToCGImage(const QImage& image);
// The image drawn over a cleared bitmap of its size in the colour model.
cf_AutoRef<QImage> convertToCGImageWithColorSpace(const QImage& image, ColorModel model);
// factor: 0 (smallest) to 1 (best).
QByteArray JPEGRepresentationUsingCompression(const QImage& image, float factor);
QImage bitmapImageRep(const QImage& image);
// "PixelWidth", "PixelHeight" (as stored), "Orientation" and the text entries of the first image in
// the file; empty (reported) for an empty path or an unreadable file.
QVariantMap metaDataOfImageFile(const QString& path);
// The size the picture shows at, its orientation applied; invalid when the properties lack a size.
QSizeF uprightPixelSize(const QVariantMap& properties);
QImage imageFromCGImageRef(const QImage& image);

} // namespace ns_ImageExt
