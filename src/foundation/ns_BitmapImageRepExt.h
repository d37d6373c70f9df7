#pragma once

#include <QColor>
#include <QImage>

// Resampling of bitmaps into new bitmaps (8 bits per channel, premultiplied alpha).
namespace ns_BitmapImageRepExt {

// Exactly width x height pixels: the bitmap stretched over it, or with keepAspectRatio fitted and centred
// on the background colour (clear when invalid). Null (reported) for an empty bitmap or target.
QImage resampleBitmapIntoPixelWide(const QImage& bitmap, int width, int height, const QColor& backgroundColor,
                                   bool keepAspectRatio);
// The largest size with the bitmap's proportions that fits width x height.
QImage resampleBitmapToFitIntoPixelWide(const QImage& bitmap, int width, int height);

} // namespace ns_BitmapImageRepExt
