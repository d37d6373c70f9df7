#pragma once

#include <vector>

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

// The graphics context the engine paints on: a current path that painting and clipping consume, and a
// saved/restored graphics state of fill colour, stroke colour and line width. Coordinates are engine
// space (y grows downwards); whoever owns the context has set its transformation.
class GContext
{
public:
    enum class DrawingMode
    {
        Fill,
        Stroke,
        FillStroke
    };

    // A smooth colour ramp painted over the current clip.
    struct Shading
    {
        enum class Kind
        {
            Axial,
            Radial
        };
        Kind kind = Kind::Axial;
        QPointF start;
        QPointF end;      // the axis end of an axial shading
        qreal radius = 0; // the end circle of a radial shading, centred at start
        QColor startColor;
        QColor endColor;
        // Axial only: the ramp runs start->end->start across twice the axis.
        bool reflect = false;
    };

    virtual ~GContext() = default;

    void saveGState();
    void restoreGState();

    void beginPath();
    void moveTo(qreal x, qreal y);
    void lineTo(qreal x, qreal y);
    void curveTo(qreal c1x, qreal c1y, qreal c2x, qreal c2y, qreal x, qreal y);
    void closePath();
    void addEllipseInRect(const QRectF& rect);
    bool isPathEmpty() const { return mPath.elementCount() == 0; }
    // The box of every point of the path, control points included.
    QRectF pathBoundingBox() const { return mPath.controlPointRect(); }
    const QPainterPath& currentPath() const { return mPath; }

    void setFillColor(const QColor& color) { mState.fill = color; }
    void setStrokeColor(const QColor& color) { mState.stroke = color; }
    void setLineWidth(qreal width) { mState.lineWidth = width; }
    QColor fillColor() const { return mState.fill; }
    QColor strokeColor() const { return mState.stroke; }
    qreal lineWidth() const { return mState.lineWidth; }

    // Paint the current path and clear it.
    void drawPath(DrawingMode mode, Qt::FillRule rule = Qt::WindingFill);
    // Intersect the clip with the current path and clear it.
    void clip(Qt::FillRule rule = Qt::WindingFill);
    // Paint a rectangle, leaving the current path alone.
    void fillRect(const QRectF& rect);
    void strokeRect(const QRectF& rect);
    void drawShading(const Shading& shading) { paintShading(shading); }
    // The part of engine space that painting can reach; a null rectangle when unknown.
    virtual QRectF visibleRect() const { return {}; }

protected:
    struct GState
    {
        QColor fill = Qt::black;
        QColor stroke = Qt::black;
        qreal lineWidth = 1;
    };

    virtual void onSaveGState() = 0;
    virtual void onRestoreGState() = 0;
    virtual void paintPath(const QPainterPath& path, DrawingMode mode, const GState& state) = 0;
    virtual void clipToPath(const QPainterPath& path) = 0;
    virtual void paintShading(const Shading& shading) = 0;

private:
    GState mState;
    std::vector<GState> mSaved;
    QPainterPath mPath;
};
