/*
 * Draws the built-in empty-photo picture in code and serves it as PNG bytes in a bitmap ImageData.
 * The picture is drawn and encoded on the first valid request, and later requests reuse those
 * bytes.
 */
#include "model/dm_SystemImages.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "foundation/cf_Failure.h"

namespace {

// A light landscape, sun and hills, on a pale ground: a place for a photo. PNG bytes, made once.
QByteArray EmptyPhotoPicture()
{
    constexpr int kWidth = 240;
    constexpr int kHeight = 180;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(QColor(0xE8, 0xEB, 0xEF));
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xC9, 0xCF, 0xD6));
        painter.drawEllipse(QPointF(170, 55), 18, 18);
        QPainterPath hills;
        // The outline runs through both bottom corners, so the fill reaches the lower edge.
        hills.moveTo(0, kHeight);
        hills.lineTo(0, 140);
        hills.lineTo(70, 75);
        hills.lineTo(125, 125);
        hills.lineTo(160, 95);
        hills.lineTo(kWidth, 150);
        hills.lineTo(kWidth, kHeight);
        hills.closeSubpath();
        painter.setBrush(QColor(0xB4, 0xBC, 0xC6));
        painter.drawPath(hills);
    }
    // The painter ended with the block above, so the drawing is finished before it is encoded.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

mw_Graphic::ImageData dm_SystemImages::ImageOfSystem(int number)
{
    return CF_GUARDED(mw_Graphic::ImageData(), [&] {
        CF_FAIL_IF(number != kEmptyPhoto);
        // Made after the number check, so an unknown number draws nothing; an empty result would
        // stay and fail each later call.
        static const QByteArray picture = EmptyPhotoPicture();
        CF_FAIL_IF(picture.isEmpty());
        return mw_Graphic::ImageData{picture, mw_Graphic::kBitmapCategory};
    });
}
