#pragma once

#include <span>
#include <vector>

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QTransform>

class QPicture;
class QTextDocument;

// The graphics context the engine paints on: a current path that painting and clipping consume, and a
// saved/restored graphics state of fill colour, stroke colour, line width and transformation.
// Coordinates are engine space (y grows downwards); whoever owns the context has set its base
// transformation, and drawing may concatenate more onto it.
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

    // How an image is resampled when drawn at another size: smoothly (filtered), or fast (nearest
    // pixel, for quick previews).
    enum class Interpolation
    {
        Smooth,
        Fast
    };

    // One glyph of a font, placed by a transformation from the glyph's origin (the start of its
    // baseline) into the context's current space.
    struct PlacedGlyph
    {
        quint32 index = 0;
        QTransform transform;
    };

    // Keeps the graphics state of a context (none: nothing) for the life of a scope.
    class SavedState
    {
    public:
        explicit SavedState(GContext* context) : mContext(context)
        {
            if (mContext)
                mContext->saveGState();
        }
        ~SavedState()
        {
            if (mContext)
                mContext->restoreGState();
        }
        SavedState(const SavedState&) = delete;
        SavedState& operator=(const SavedState&) = delete;

    private:
        GContext* mContext;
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
    void addPath(const QPainterPath& path);
    bool isPathEmpty() const { return mPath.elementCount() == 0; }
    // The box of every point of the path, control points included.
    QRectF pathBoundingBox() const { return mPath.controlPointRect(); }
    const QPainterPath& currentPath() const { return mPath; }

    void setFillColor(const QColor& color) { mState.fill = color; }
    void setStrokeColor(const QColor& color) { mState.stroke = color; }
    void setLineWidth(qreal width) { mState.lineWidth = width; }
    // The rule by which drawPath fills when it is given none; non-zero winding at first.
    void setFillRule(Qt::FillRule rule) { mState.fillRule = rule; }
    QColor fillColor() const { return mState.fill; }
    QColor strokeColor() const { return mState.stroke; }
    qreal lineWidth() const { return mState.lineWidth; }
    Qt::FillRule fillRule() const { return mState.fillRule; }

    // Paint the current path and clear it, filling by the state's fill rule or the one given.
    void drawPath(DrawingMode mode) { drawPath(mode, mState.fillRule); }
    void drawPath(DrawingMode mode, Qt::FillRule rule);
    // Intersect the clip with the current path and clear it.
    void clip(Qt::FillRule rule = Qt::WindingFill);
    // Paint a rectangle, leaving the current path alone.
    void fillRect(const QRectF& rect);
    void strokeRect(const QRectF& rect);
    void drawShading(const Shading& shading) { paintShading(shading); }
    // Paint the shading inside the current path and clear it; the clip afterwards is unchanged or the
    // path's (restore the state around it).
    void shadePath(const Shading& shading);
    // The part of engine space that painting can reach; a null rectangle when unknown.
    virtual QRectF visibleRect() const { return {}; }
    // Device pixels per unit under the current transformation (along its longer axis) when painting
    // lands in a bitmap; 0 where output keeps every resolution (a PDF, a printer, a recording).
    virtual double rasterScale() const { return 0; }

    // Concatenates a transformation onto the current one (applied to coordinates before it).
    void concatTransform(const QTransform& transform);
    // The transformation concatenated since the context began, on top of its base transformation.
    const QTransform& currentTransform() const { return mState.transform; }
    // From engine space to the device's pixels: the base transformation and the current one.
    virtual QTransform deviceTransform() const { return mState.transform; }

    // Draws the whole image scaled into the rectangle, under the current transformation and clip.
    void drawImage(const QRectF& rect, const QImage& image,
                   Interpolation interpolation = Interpolation::Smooth);
    // Replays a recorded vector drawing under the current transformation and clip.
    void drawPicture(const QPicture& picture);

    // Text, under the current transformation and clip. Glyphs of one font, each placed on its own,
    // filled with the brush and outlined with the pen (either may be none).
    void drawGlyphs(const QRawFont& font, std::span<const PlacedGlyph> glyphs, const QBrush& fill,
                    const QPen& outline);
    // A laid-out document with its origin at the current origin; only the part within the clip
    // rectangle (document coordinates) shows.
    void drawTextDocument(const QTextDocument& document, const QRectF& clip);

protected:
    struct GState
    {
        QColor fill = Qt::black;
        QColor stroke = Qt::black;
        qreal lineWidth = 1;
        Qt::FillRule fillRule = Qt::WindingFill;
        QTransform transform;
    };

    virtual void onSaveGState() = 0;
    virtual void onRestoreGState() = 0;
    virtual void paintPath(const QPainterPath& path, DrawingMode mode, const GState& state) = 0;
    virtual void clipToPath(const QPainterPath& path) = 0;
    virtual void paintShading(const Shading& shading) = 0;
    // The shading inside the path: clipped to it unless the device fills the path straight.
    virtual void paintShadingInPath(const QPainterPath& path, const Shading& shading)
    {
        clipToPath(path);
        paintShading(shading);
    }
    virtual void applyTransform(const QTransform& transform) = 0;
    virtual void paintImage(const QRectF& rect, const QImage& image, Interpolation interpolation,
                            const GState& state) = 0;
    virtual void paintPicture(const QPicture& picture, const GState& state) = 0;
    virtual void paintGlyphs(const QRawFont& font, std::span<const PlacedGlyph> glyphs, const QBrush& fill,
                             const QPen& outline, const GState& state) = 0;
    virtual void paintTextDocument(const QTextDocument& document, const QRectF& clip,
                                   const GState& state) = 0;

private:
    GState mState;
    std::vector<GState> mSaved;
    QPainterPath mPath;
};
