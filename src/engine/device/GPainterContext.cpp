#include "engine/device/GPainterContext.h"

#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <QPicture>
#include <QRadialGradient>

namespace {

// Qt measures the miter limit in pen widths from the join point, half the graphics-context measure
// of 10. Past the limit a join is bevelled, as a graphics context does, rather than clipped, so that
// thin slivers (the sides of extruded letters) grow no spikes.
constexpr qreal kMiterLimit = 5.0;

} // namespace

GPainterContext::GPainterContext(QPainter& painter) : mPainter(painter)
{
    mPainter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
}

QRectF GPainterContext::visibleRect() const
{
    const QPaintDevice* device = mPainter.device();
    if (!device)
        return {};
    QRectF visible = mPainter.transform().inverted().mapRect(QRectF(0, 0, device->width(), device->height()));
    if (mPainter.hasClipping())
        visible = visible.intersected(mPainter.clipBoundingRect());
    return visible;
}

void GPainterContext::onSaveGState()
{
    mPainter.save();
}

void GPainterContext::onRestoreGState()
{
    mPainter.restore();
}

void GPainterContext::paintPath(const QPainterPath& path, DrawingMode mode, const GState& state)
{
    if (mode != DrawingMode::Stroke)
        mPainter.fillPath(path, state.fill);
    if (mode != DrawingMode::Fill) {
        QPen pen(state.stroke, state.lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin);
        pen.setMiterLimit(kMiterLimit);
        mPainter.strokePath(path, pen);
    }
}

void GPainterContext::clipToPath(const QPainterPath& path)
{
    mPainter.setClipPath(path, mPainter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void GPainterContext::paintShading(const Shading& shading)
{
    QGradient gradient;
    if (shading.kind == Shading::Kind::Radial) {
        gradient = QRadialGradient(shading.start, shading.radius);
    } else {
        gradient = QLinearGradient(shading.start, shading.end);
    }
    gradient.setSpread(shading.reflect ? QGradient::ReflectSpread : QGradient::PadSpread);
    gradient.setColorAt(0, shading.startColor);
    gradient.setColorAt(1, shading.endColor);
    // The shading covers whatever the clip lets through.
    const QRectF area = mPainter.hasClipping()
                            ? mPainter.clipBoundingRect()
                            : mPainter.worldTransform().inverted().mapRect(QRectF(mPainter.viewport()));
    mPainter.fillRect(area, gradient);
}

void GPainterContext::applyTransform(const QTransform& transform)
{
    mPainter.setWorldTransform(transform, true);
}

void GPainterContext::paintImage(const QRectF& rect, const QImage& image, Interpolation interpolation,
                                 const GState&)
{
    const bool smooth = mPainter.testRenderHint(QPainter::SmoothPixmapTransform);
    mPainter.setRenderHint(QPainter::SmoothPixmapTransform, interpolation == Interpolation::Smooth);
    mPainter.drawImage(rect, image);
    mPainter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

void GPainterContext::paintPicture(const QPicture& picture, const GState&)
{
    // A picture may change the painter's state as it replays; it leaves ours as it found it.
    mPainter.save();
    mPainter.drawPicture(0, 0, picture);
    mPainter.restore();
}
