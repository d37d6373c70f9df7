#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace pf {

// PNG and TIFF pictures too large to decode whole (a camera's or a scanner's photo, a panorama), read row
// by row or strip by strip into a copy reduced by a whole factor: each pixel the mean of the block it
// covers, the last column and row of blocks taking the remainder. The full-size picture is never held.
class LargePicture
{
public:
    // Pictures of more pixels than this are read reduced: whole, they would take 64 MB and more.
    static constexpr qint64 kLargestWholePixels = 4096LL * 4096;
    // Pictures of more pixels than this are refused: their reduced copies would lose too much.
    static constexpr qint64 kMostPixels = 250'000'000;

    // Whether the bytes are a PNG or TIFF picture, the kinds this reads.
    [[nodiscard]] static bool handles(const QByteArray& data);
    // The least reduction that brings the stored size to at most kLargestWholePixels.
    [[nodiscard]] static int leastReduction(const QSize& stored);
    // The first picture of the bytes reduced by `reduction` (1 or more), premultiplied ARGB; null when the
    // bytes are damaged or the picture has more than kMostPixels, `error` then says why.
    [[nodiscard]] static QImage read(const QByteArray& data, int reduction, QString* error = nullptr);
};

} // namespace pf
