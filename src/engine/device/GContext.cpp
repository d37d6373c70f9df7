/*
 * Implements the device-independent half of a painting context: it gathers a current path, keeps a
 * stack of graphics states and passes the painting to virtual hooks. Building a path touches only
 * mPath; drawPath, clip and shadePath then take it away, so the next shape starts empty. Saves,
 * restores and transformations change the state here first and then call the device's hook, which
 * keeps the two in step.
 */
#include "engine/device/GContext.h"

#include <QPicture>

void GContext::saveGState()
{
    mSaved.push_back(mState);
    onSaveGState();
}

void GContext::restoreGState()
{
    // An unbalanced restore is ignored, as a graphics context does.
    if (mSaved.empty())
        return;
    // Brings back the transformation too, without applyTransform, so onRestoreGState must undo the
    // device's own. The current path is not part of the state and survives.
    mState = mSaved.back();
    mSaved.pop_back();
    onRestoreGState();
}

void GContext::beginPath()
{
    mPath.clear();
}

void GContext::moveTo(qreal x, qreal y)
{
    mPath.moveTo(x, y);
}

void GContext::lineTo(qreal x, qreal y)
{
    mPath.lineTo(x, y);
}

void GContext::curveTo(qreal c1x, qreal c1y, qreal c2x, qreal c2y, qreal x, qreal y)
{
    mPath.cubicTo(c1x, c1y, c2x, c2y, x, y);
}

void GContext::closePath()
{
    mPath.closeSubpath();
}

void GContext::addEllipseInRect(const QRectF& rect)
{
    mPath.addEllipse(rect);
}

void GContext::addPath(const QPainterPath& path)
{
    mPath.addPath(path);
}

void GContext::drawPath(DrawingMode mode, Qt::FillRule rule)
{
    QPainterPath path;
    // Empties mPath without a copy, before the hook runs.
    path.swap(mPath);
    path.setFillRule(rule);
    paintPath(path, mode, mState);
}

void GContext::clip(Qt::FillRule rule)
{
    QPainterPath path;
    path.swap(mPath);
    path.setFillRule(rule);
    clipToPath(path);
}

void GContext::shadePath(const Shading& shading)
{
    QPainterPath path;
    path.swap(mPath);
    // The state's own fill rule is not consulted here.
    path.setFillRule(Qt::WindingFill);
    paintShadingInPath(path, shading);
}

void GContext::fillRect(const QRectF& rect)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRect(rect);
    paintPath(path, DrawingMode::Fill, mState);
}

void GContext::strokeRect(const QRectF& rect)
{
    QPainterPath path;
    path.addRect(rect);
    paintPath(path, DrawingMode::Stroke, mState);
}

void GContext::concatTransform(const QTransform& transform)
{
    // The new transformation acts first: after a move by 10, scaling by 2 takes x = 3 to 6, then
    // 16, not 26.
    mState.transform = transform * mState.transform;
    applyTransform(transform);
}

void GContext::drawImage(const QRectF& rect, const QImage& image, Interpolation interpolation)
{
    // A rectangle of negative width or height counts as empty too, so it cannot flip an image.
    if (image.isNull() || rect.isEmpty())
        return;
    paintImage(rect, image, interpolation, mState);
}

void GContext::drawPicture(const QPicture& picture)
{
    if (picture.isNull())
        return;
    paintPicture(picture, mState);
}

void GContext::drawGlyphs(const QRawFont& font, std::span<const PlacedGlyph> glyphs, const QBrush& fill,
                          const QPen& outline)
{
    // Either brush or pen alone is enough to paint.
    if (glyphs.empty() || !font.isValid() || (fill.style() == Qt::NoBrush && outline.style() == Qt::NoPen))
        return;
    paintGlyphs(font, glyphs, fill, outline, mState);
}

void GContext::drawTextDocument(const QTextDocument& document, const QRectF& clip)
{
    paintTextDocument(document, clip, mState);
}
