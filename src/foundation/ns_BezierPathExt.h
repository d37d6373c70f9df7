#pragma once

#include <QPainterPath>
#include <QRectF>

namespace ns_BezierPathExt {

// The one radius serves as both the x and the y radius.
QPainterPath bezierPathWithRoundedRect(const QRectF& rect, qreal radius);

} // namespace ns_BezierPathExt
