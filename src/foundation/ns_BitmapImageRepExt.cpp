/*
 * Draws a bitmap, smoothly scaled, into a newly made one. Both resamplers check their input first,
 * work out a destination rectangle, clear the new bitmap and then paint; they differ in whether
 * the result has exactly the requested size or shrinks to the bitmap's proportions.
 */
#include "foundation/ns_BitmapImageRepExt.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "foundation/cf_Failure.h"

namespace ns_BitmapImageRepExt {

namespace {

// The smaller of the two ratios keeps both sides inside the target. The bitmap must not be empty,
// as its sides are divisors.
double UniformScale(const QImage& bitmap, int width, int height)
{
    return std::min(double(width) / bitmap.width(), double(height) / bitmap.height());
}

QImage NewBitmap(int width, int height)
{
    return QImage(width, height, QImage::Format_RGBA8888_Premultiplied);
}

void DrawInto(QImage& target, const QImage& bitmap, const QRectF& destination, QPainter::CompositionMode mode)
{
    QPainter painter(&target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(mode);
    painter.drawImage(destination, bitmap);
}

} // namespace

QImage resampleBitmapIntoPixelWide(const QImage& bitmap, int width, int height, const QColor& backgroundColor,
                                   bool keepAspectRatio)
{
    return CF_GUARDED(QImage(), [&] {
        CF_FAIL_IF(bitmap.isNull() || width <= 0 || height <= 0);
        QRectF destination(0, 0, width, height);
        if (keepAspectRatio) {
            // A 200 x 100 bitmap in a 50 x 50 target gets the scale 0.25, so it is drawn 50 x 25
            // at (0, 12.5).
            const double s = UniformScale(bitmap, width, height);
            const QSizeF size(bitmap.width() * s, bitmap.height() * s);
            destination = QRectF(QPointF((width - size.width()) / 2, (height - size.height()) / 2), size);
        }
        // A new QImage has undefined pixels, so it is filled before anything is blended over it.
        QImage target = NewBitmap(width, height);
        CF_FAIL_IF(target.isNull());
        target.fill(backgroundColor.isValid() ? backgroundColor : QColor(Qt::transparent));
        DrawInto(target, bitmap, destination, QPainter::CompositionMode_SourceOver);
        return target;
    });
}

QImage resampleBitmapToFitIntoPixelWide(const QImage& bitmap, int width, int height)
{
    return CF_GUARDED(QImage(), [&] {
        CF_FAIL_IF(bitmap.isNull() || width <= 0 || height <= 0);
        const double s = UniformScale(bitmap, width, height);
        // Rounding down keeps the result within the limits: 400 x 150 into 100 x 100 gives 100 x
        // 37.
        const int w = int(std::floor(bitmap.width() * s));
        const int h = int(std::floor(bitmap.height() * s));
        // A very long, thin bitmap can round down to nothing: 1000 x 1 into 10 x 10 has a height
        // of 0.01.
        CF_FAIL_IF(w <= 0 || h <= 0);
        QImage target = NewBitmap(w, h);
        CF_FAIL_IF(target.isNull());
        target.fill(Qt::transparent);
        DrawInto(target, bitmap, QRectF(0, 0, w, h), QPainter::CompositionMode_Source);
        return target;
    });
}

} // namespace ns_BitmapImageRepExt
