#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

// A picture with its caption under it, as the thumbnail grids draw an item.
class brw_BrowseItem
{
public:
    struct Layout
    {
        QRectF text;    // empty without a caption
        QRectF picture; // empty when the picture is not drawn
    };

    // Where the caption (measured with the shared caption attributes) and the picture go: the caption
    // centred at the bottom, the picture scaled (up or down) into the band above it and centred there,
    // rounded outwards to whole points.
    [[nodiscard]] static Layout layout(QSize picture, QSizeF textSize, const QRectF& rect);
    // Draws both; the picture casts the shared shadow. No picture, or no room for it, draws the caption
    // alone.
    static void drawImage(QPainter& painter, const QImage& picture, const QString& text, const QRectF& rect);
};
