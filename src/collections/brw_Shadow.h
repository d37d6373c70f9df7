#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>

class QPainter;

// The drop shadow under browse thumbnails: black at half opacity, offset 2 points right and 3 down,
// blurred over 6 points. Shared by every thumbnail view; the shadow follows the picture's own
// transparency, so clip art casts the shadow of its shape.
class brw_Shadow
{
public:
    static const brw_Shadow& GetInstance();

    [[nodiscard]] QColor color() const { return mColor; }
    [[nodiscard]] QPointF offset() const { return mOffset; }
    [[nodiscard]] qreal blurRadius() const { return mBlur; }

    // Paints the picture's shadow for the picture drawn at the target rectangle.
    void paint(QPainter& painter, const QImage& picture, const QRectF& target) const;
    // The shadow alone: an image of the target's size grown by the blur on every side.
    [[nodiscard]] QImage shadowImage(const QImage& picture, QSize size) const;

private:
    brw_Shadow() = default;

    QColor mColor{0, 0, 0, 128};
    QPointF mOffset{2.0, 3.0};
    qreal mBlur = 6.0;
};
