/*
 * Wraps Qt's rounded rectangle in a new path, with one radius for both axes.
 */
#include "foundation/ns_BezierPathExt.h"

namespace ns_BezierPathExt {

QPainterPath bezierPathWithRoundedRect(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace ns_BezierPathExt
