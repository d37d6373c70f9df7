#pragma once

#include "engine/device/GContext.h"

#include <QPen>

class QGlyphRun;
class QGradient;
class QPainter;

// A graphics context over a QPainter (on a QImage, a widget, a QPdfWriter or a QPrinter). Antialiased,
// strokes with butt caps and miter joins. The painter is not owned and must outlive the context.
class GPainterContext : public GContext
{
public:
    explicit GPainterContext(QPainter& painter);

    // The paint device's area, within the clip, in engine space.
    QRectF visibleRect() const override;
    QTransform deviceTransform() const override;
    double rasterScale() const override;

protected:
    void onSaveGState() override;
    void onRestoreGState() override;
    void paintPath(const QPainterPath& path, DrawingMode mode, const GState& state) override;
    void clipToPath(const QPainterPath& path) override;
    void paintShading(const Shading& shading) override;
    void paintShadingInPath(const QPainterPath& path, const Shading& shading) override;
    void applyTransform(const QTransform& transform) override;
    void paintImage(const QRectF& rect, const QImage& image, Interpolation interpolation,
                    const GState& state) override;
    void paintPicture(const QPicture& picture, const GState& state) override;
    void paintGlyphs(const QRawFont& font, std::span<const PlacedGlyph> glyphs, const QBrush& fill,
                     const QPen& outline, const GState& state) override;
    void paintTextDocument(const QTextDocument& document, const QRectF& clip, const GState& state) override;

private:
    [[nodiscard]] bool onRasterDevice() const;

    // On a raster device a stroke narrower than a device pixel is drawn a pixel wide, as printed pages
    // are rasterised: hairlines stay whole lines rather than faint ones.
    [[nodiscard]] QPen atLeastOnePixelWide(QPen pen) const;

    // Glyphs turned and scaled without shear, copied from rendered images; false when the device or
    // the glyphs' placement do not allow it.
    bool paintGlyphImages(const QRawFont& font, std::span<const PlacedGlyph> glyphs, const QColor& color);

    // A plain text document (no tables, lists, images or backgrounds) drawn glyph by glyph from the
    // fonts' outlines on a raster device; false when the device or the document do not allow it. Qt
    // renders small text that is scaled up from outlines fitted to its small pixel grid, which makes
    // it heavier than in print.
    bool paintTextDocumentGlyphs(const QTextDocument& document, const QRectF& clip);
    // One run of a laid-out line, its glyphs placed from the layout's origin, with its decorations.
    void paintGlyphRun(const QGlyphRun& run, QPointF origin, double baseline, const QBrush& fill,
                       const QPen& outline);

    // Fills the clip on a raster device in bands of device rows; false when the device is not one.
    bool paintShadingInRows(const QGradient& gradient);

    // An image that lands on the device at its own size, within a pixel, under a transformation
    // that neither turns nor mirrors it: copied unscaled. False when it does not.
    bool paintImageUnscaled(const QRectF& rect, const QImage& image);

    QPainter& mPainter;
};
