#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QSize>

namespace pf {

// JPEG 2000 images (the JP2 file form and bare codestreams) through openjpeg. Qt's own image readers
// and writers reach it through the "jp2" image format that the program registers at start-up.
namespace Jpeg2000 {

// The largest image decoded: a stream that claims more pixels is refused before any is read.
inline constexpr qint64 kMaxPixels = qint64(1) << 28;

// Whether the bytes begin like a JP2 file or a JPEG 2000 codestream.
bool isJpeg2000(QByteArrayView head);
// The image's size from its header; invalid when the bytes are no readable JPEG 2000 image.
QSize size(QByteArrayView data);
// Null when the bytes are no readable JPEG 2000 image or claim more than kMaxPixels.
QImage decode(QByteArrayView data);
// A JP2 file of the image at the quality (0..1; 1 is lossless); empty when it cannot be written.
QByteArray encode(const QImage& image, float quality);

} // namespace Jpeg2000

} // namespace pf
