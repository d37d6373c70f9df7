#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>

class QSinglePointEvent;
class QWidget;

// Coordinate conversions between widgets, also across windows (through the screen), and a widget's
// picture. A missing widget is reported and the input comes back unchanged (a null image for snapshots).
namespace pf {

[[nodiscard]] QPointF convertPoint(const QPointF& point, const QWidget* from, const QWidget* to);
// The size goes along; only the origin is mapped.
[[nodiscard]] QRectF convertRect(const QRectF& rect, const QWidget* from, const QWidget* to);
[[nodiscard]] QRectF convertToScreen(const QWidget* view, const QRectF& rect);
[[nodiscard]] QRect frameInScreenCoordinates(const QWidget* view);
// The topmost ancestor; the widget itself when it has no parent.
[[nodiscard]] QWidget* rootSuperView(QWidget* view);
// Where a mouse event happened, in the given widget's coordinates; (0, 0) without a widget.
[[nodiscard]] QPointF locationInView(const QSinglePointEvent& event, const QWidget* view);
// The widget drawn into an image of its size, whether it is shown or not.
[[nodiscard]] QImage snapshotView(QWidget* view);

} // namespace pf
