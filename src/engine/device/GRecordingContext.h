#pragma once

#include <vector>

#include "engine/device/GContext.h"

// A graphics context that paints nothing and records what it was asked to paint, for tests.
class GRecordingContext : public GContext
{
public:
    struct Operation
    {
        enum class Kind
        {
            Save,
            Restore,
            Paint,
            Clip,
            Shading,
            Image,
            Picture,
            Glyphs,
            Text
        };
        Kind kind = Kind::Paint;
        DrawingMode mode = DrawingMode::Fill;
        QPainterPath path; // with its fill rule
        QColor fill;
        QColor stroke;
        qreal lineWidth = 0;
        Shading shading;
        QTransform transform; // the concatenated transformation it was painted under
        QRectF rect;          // an image's rectangle, or a picture's bounds
        QImage image;
        Interpolation interpolation = Interpolation::Smooth;
        // Glyphs: the glyphs and their placement; text: the document's characters.
        std::vector<PlacedGlyph> glyphs;
        QPen outline;
        QString text;
    };

    const std::vector<Operation>& operations() const { return mOperations; }
    // The painted paths only (no save, restore, clip or shading).
    std::vector<Operation> paints() const { return operationsOfKind(Operation::Kind::Paint); }
    std::vector<Operation> operationsOfKind(Operation::Kind kind) const;
    void clear() { mOperations.clear(); }
    // What visibleRect answers; null (unknown) unless set.
    void setVisibleRect(const QRectF& rect) { mVisible = rect; }
    QRectF visibleRect() const override { return mVisible; }

protected:
    void onSaveGState() override;
    void onRestoreGState() override;
    void paintPath(const QPainterPath& path, DrawingMode mode, const GState& state) override;
    void clipToPath(const QPainterPath& path) override;
    void paintShading(const Shading& shading) override;
    void applyTransform(const QTransform& transform) override;
    void paintImage(const QRectF& rect, const QImage& image, Interpolation interpolation,
                    const GState& state) override;
    void paintPicture(const QPicture& picture, const GState& state) override;
    void paintGlyphs(const QRawFont& font, std::span<const PlacedGlyph> glyphs, const QBrush& fill,
                     const QPen& outline, const GState& state) override;
    void paintTextDocument(const QTextDocument& document, const QRectF& clip, const GState& state) override;

private:
    std::vector<Operation> mOperations;
    QRectF mVisible;
};
