/*
 * Redraws images in a chosen pixel format, encodes them as JPEG and reads the properties of image
 * files. The property map ties two functions together: metaDataOfImageFile stores the pixel size
 * and the orientation separately, and uprightPixelSize combines them into the size to show.
 * Conversions and file reading run guarded and give an empty result on failure.
 */
#include "foundation/ns_ImageExt.h"

#include <cmath>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include "foundation/cf_Failure.h"
#include "platform/RegularFile.h"

namespace {

// The EXIF number of the turn a reader reports.
int ExifOrientation(QImageIOHandler::Transformations turn)
{
    switch (turn) {
    case QImageIOHandler::TransformationMirror:
        return 2;
    case QImageIOHandler::TransformationRotate180:
        return 3;
    case QImageIOHandler::TransformationFlip:
        return 4;
    case QImageIOHandler::TransformationFlipAndRotate90:
        return 5;
    case QImageIOHandler::TransformationRotate90:
        return 6;
    case QImageIOHandler::TransformationMirrorAndRotate90:
        return 7;
    case QImageIOHandler::TransformationRotate270:
        return 8;
    // No transformation counts as upright, and metaDataOfImageFile then leaves the orientation
    // out.
    default:
        return 1;
    }
}

} // namespace

namespace ns_ImageExt {

cf_AutoRef<QImage> convertToCGImage(const QImage& image)
{
    return convertToCGImageWithColorSpace(image, ColorModel::RGB);
}

cf_AutoRef<QImage> convertToCGImageWithColorSpace(const QImage& image, ColorModel model)
{
    return CF_GUARDED(cf_AutoRef<QImage>(), [&] {
        CF_FAIL_IF(image.isNull());
        // RGB keeps transparency; the formats for CMY and Gray have no alpha channel.
        const QImage::Format format = model == ColorModel::RGB   ? QImage::Format_RGBA8888_Premultiplied
                                      : model == ColorModel::CMY ? QImage::Format_RGB32
                                                                 : QImage::Format_Grayscale8;
        QImage bitmap(std::max(0, image.width()), std::max(0, image.height()), format);
        CF_FAIL_IF(bitmap.isNull());
        // New pixels are undefined. Zero is clear in the RGB format and black in the other two, so
        // translucent parts of the image blend with black there.
        bitmap.fill(0);
        QPainter painter(&bitmap);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(0, 0, image);
        // Painting ends before the bitmap is copied into its holder, because copying a QImage with
        // an active painter makes a deep copy.
        painter.end();
        return cf_AutoRef<QImage>(bitmap);
    });
}

QByteArray JPEGRepresentationUsingCompression(const QImage& image, float factor)
{
    return CF_GUARDED(QByteArray(), [&] {
        CF_FAIL_IF(image.isNull());
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        // The writer takes 0 to 100: a factor of 0.5 gives 50, and 1.7 is clamped to 1 and gives
        // 100.
        writer.setQuality(int(std::lround(std::clamp(factor, 0.0f, 1.0f) * 100)));
        // JPEG stores no alpha, so the image is converted to an opaque format first.
        CF_FAIL_IF(!writer.write(image.convertToFormat(QImage::Format_RGB32)));
        return bytes;
    });
}

QImage bitmapImageRep(const QImage& image)
{
    // The result shares its pixels with the argument until one of them is changed.
    return image;
}

QVariantMap metaDataOfImageFile(const QString& path)
{
    return CF_GUARDED(QVariantMap(), [&] {
        CF_FAIL_IF(path.isEmpty());
        QFile file(path);
        CF_FAIL_IF(!pf::RegularFile::open(file));
        QImageReader reader(&file);
        // The format is recognised from the bytes, so a wrong file extension does no harm.
        reader.setDecideFormatFromContent(true);
        CF_FAIL_IF(!reader.canRead());
        // The size comes without applying the orientation, so a picture turned a quarter still
        // reports its stored width and height.
        const QSize size = reader.size();
        QVariantMap properties;
        properties.insert(QString::fromLatin1(kPixelWidthKey), size.width());
        properties.insert(QString::fromLatin1(kPixelHeightKey), size.height());
        if (const int orientation = ExifOrientation(reader.transformation()); orientation > 1)
            properties.insert(QString::fromLatin1(kOrientationKey), orientation);
        // Text entries go in last, so one with the same key as a property above replaces it.
        for (const QString& key : reader.textKeys())
            properties.insert(key, reader.text(key));
        return properties;
    });
}

QSizeF uprightPixelSize(const QVariantMap& properties)
{
    const QVariant width = properties.value(QString::fromLatin1(kPixelWidthKey));
    const QVariant height = properties.value(QString::fromLatin1(kPixelHeightKey));
    if (!width.isValid() || !height.isValid())
        return {};
    // A stored 4000 x 3000 picture with orientation 6 shows at 3000 x 4000. A missing orientation
    // reads as 0 and leaves the size alone.
    const QSizeF stored(width.toDouble(), height.toDouble());
    // Orientations 5 to 8 turn the picture a quarter.
    return properties.value(QString::fromLatin1(kOrientationKey)).toInt() >= 5 ? stored.transposed() : stored;
}

QImage imageFromCGImageRef(const QImage& image)
{
    // copy() gives the result its own pixels, unlike bitmapImageRep.
    return image.copy();
}

} // namespace ns_ImageExt
