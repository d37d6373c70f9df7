/*
 * Keeps the rectangle between a fixed anchor and the latest point, and outlines it over the parent
 * view. The rectangle is stored untransformed and mapped only when drawn, so a new view transform
 * moves the box without a new point.
 */
#include "workspace/uit_MarqueeTool.h"

#include <cmath>

#include <QPainter>
#include <QPalette>

uit_MarqueeTool::uit_MarqueeTool(const QPointF& anchor, QWidget* parentView, QObject* parent)
    : uit_Tool(parentView, parent), mAnchorPoint(anchor), mRectangle(anchor, QSizeF(0, 0))
{}

void uit_MarqueeTool::updateRectangle(const QPointF& point)
{
    // The point may lie on any side of the anchor: anchor (50, 50) and point (20, 80) give origin
    // (20, 50) and size 30 x 30.
    mRectangle =
        QRectF(QPointF(std::min(point.x(), mAnchorPoint.x()), std::min(point.y(), mAnchorPoint.y())),
               QSizeF(std::abs(point.x() - mAnchorPoint.x()), std::abs(point.y() - mAnchorPoint.y())));
    setNeedsDisplay();
}

void uit_MarqueeTool::setViewTransform(const QTransform& transform)
{
    mViewTransform = transform;
    setNeedsDisplay();
}

void uit_MarqueeTool::draw(QPainter& painter, const QRectF&)
{
    // This also holds when just one side is zero, so a perfectly straight drag draws nothing.
    if (mRectangle.isEmpty())
        return;
    const QRectF box = mViewTransform.mapRect(mRectangle);
    painter.save();
    const QColor colour =
        parentView() ? parentView()->palette().color(QPalette::Highlight) : QColor(Qt::darkBlue);
    painter.setPen(QPen(colour, 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel offset centres the one-pixel pen on a pixel row or column, keeping the line
    // sharp.
    painter.drawRect(QRectF(std::floor(box.x()) + 0.5, std::floor(box.y()) + 0.5, std::round(box.width()),
                            std::round(box.height())));
    painter.restore();
}
