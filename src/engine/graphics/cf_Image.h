#pragma once

#include <QImage>
#include <QUrl>

#include "foundation/cf_AutoRef.h"
#include "foundation/cf_ImageSource.h"

// Images from files and encoded bytes. The content decides the type; EPS is read through its PDF
// conversion and PDF pages are rendered at a bounded size.
class cf_Image
{
public:
    static constexpr int kLargestPDFSide = 800;

    // A null source is reported and gives an empty holder.
    static cf_AutoRef<QString> GetImageSourceUTI(const cf_ImageSourceRef& source);
    // Without a hint the file's type identifier is the hint.
    static cf_ImageSourceRef CreateImageSource(const QUrl& url, const QString& typeHint = QString());
    static QImage CreateImage(const QUrl& url);
    // Undecodable bytes give a null image without a report.
    static QImage CreateImage(const QByteArray& data, const QString& typeHint);
    // The size of the first image of encoded bitmap bytes as it shows (turned as its metadata says),
    // read from the header; invalid when the image reader does not take them.
    static QSize EncodedImageSize(const QByteArray& data);
    // The largest of 1, 2, 4 and 8 by which the bytes' image can be had smaller and still give at least
    // minimum pixels (a PNG or TIFF too large to decode whole: any whole factor, at least the one it
    // needs). The JPEG reader decodes it smaller; the others decode it whole and scale it down, which
    // costs the time of a whole decode but keeps a picture a fraction of its size.
    static int ReductionFor(const QByteArray& data, const QSize& minimum);
    // The first image of encoded bitmap bytes decoded at 1/reduction of its size; null when they do
    // not decode.
    static QImage CreateReducedImage(const QByteArray& data, int reduction);
    // What CreateReducedImage(data, reduction) gives, made from the whole decoded image where that gives
    // the same pixels (a picture its reader does not decode smaller), else decoded anew.
    static QImage ReducedLikeDecode(const QByteArray& data, const QImage& whole, int reduction);
    // A decoded image made 1/reduction of its size (rounded down, at least one pixel), each pixel the
    // mean of the block it covers; the blocks of the last column and row take the remainder. Null for a
    // reduction outside 2-128 and for pixel formats other than 32-bit RGB and 8-bit grey.
    static QImage ReducedCopy(const QImage& whole, int reduction);
    // The picture data a bitmap keeps: the file's bytes as they are when the image reader takes them,
    // else (a PDF, an EPS) TIFF bytes of the first page rendered.
    // Contents given are those of the file, at hand: they are not read again.
    static QByteArray CreateImageData(const QUrl& url, const QByteArray* contents = nullptr);
    // A snapshot of one window of the display; 0 is no window.
    static QImage CreateImageFromWindow(quintptr windowNumber);

private:
    static QImage FirstImage(const cf_ImageSource& source);
    static QByteArray ImageDataOf(const cf_ImageSourceRef& source);
};
