/*
 * Appends one Operation to mOperations for each save, restore, clip or paint callback, in call
 * order, so that a test can read back what was painted. Each handler starts from operationOfKind
 * and sets just the fields its kind uses; the others keep their defaults. Values are copied at the
 * time of the call, so later changes to the graphics state do not reach what is already recorded.
 */
#include "engine/device/GRecordingContext.h"

#include <QPicture>
#include <QTextDocument>

// Answers copies in recorded order, so the result stays usable after clear().
std::vector<GRecordingContext::Operation> GRecordingContext::operationsOfKind(Operation::Kind kind) const
{
    std::vector<Operation> result;
    for (const Operation& operation : mOperations) {
        if (operation.kind == kind)
            result.push_back(operation);
    }
    return result;
}

namespace {

GRecordingContext::Operation operationOfKind(GRecordingContext::Operation::Kind kind)
{
    GRecordingContext::Operation operation;
    operation.kind = kind;
    return operation;
}

} // namespace

void GRecordingContext::onSaveGState()
{
    mOperations.push_back(operationOfKind(Operation::Kind::Save));
}

void GRecordingContext::onRestoreGState()
{
    mOperations.push_back(operationOfKind(Operation::Kind::Restore));
}

void GRecordingContext::paintPath(const QPainterPath& path, DrawingMode mode, const GState& state)
{
    Operation operation = operationOfKind(Operation::Kind::Paint);
    operation.mode = mode;
    operation.path = path;
    operation.fill = state.fill;
    operation.stroke = state.stroke;
    operation.lineWidth = state.lineWidth;
    operation.transform = state.transform;
    mOperations.push_back(operation);
}

void GRecordingContext::clipToPath(const QPainterPath& path)
{
    Operation operation = operationOfKind(Operation::Kind::Clip);
    operation.path = path;
    // This callback is handed no GState, so the transformation comes from currentTransform()
    // instead.
    operation.transform = currentTransform();
    mOperations.push_back(operation);
}

void GRecordingContext::paintShading(const Shading& shading)
{
    Operation operation = operationOfKind(Operation::Kind::Shading);
    operation.shading = shading;
    mOperations.push_back(operation);
}

void GRecordingContext::applyTransform(const QTransform&)
{
    // Each painting operation records the whole transformation it was painted under.
}

void GRecordingContext::paintImage(const QRectF& rect, const QImage& image, Interpolation interpolation,
                                   const GState& state)
{
    Operation operation = operationOfKind(Operation::Kind::Image);
    operation.rect = rect;
    operation.image = image;
    operation.interpolation = interpolation;
    operation.transform = state.transform;
    mOperations.push_back(operation);
}

void GRecordingContext::paintPicture(const QPicture& picture, const GState& state)
{
    Operation operation = operationOfKind(Operation::Kind::Picture);
    // Only the bounds are kept, so two pictures with equal bounds record alike.
    operation.rect = picture.boundingRect();
    operation.transform = state.transform;
    mOperations.push_back(operation);
}

void GRecordingContext::paintGlyphs(const QRawFont&, std::span<const PlacedGlyph> glyphs, const QBrush& fill,
                                    const QPen& outline, const GState& state)
{
    Operation operation = operationOfKind(Operation::Kind::Glyphs);
    // A span does not own its glyphs, so they are copied out before the caller's storage can go.
    operation.glyphs.assign(glyphs.begin(), glyphs.end());
    // No brush becomes an invalid QColor, which isValid() tells apart from a black fill.
    operation.fill = fill.style() == Qt::NoBrush ? QColor() : fill.color();
    operation.outline = outline;
    operation.transform = state.transform;
    mOperations.push_back(operation);
}

void GRecordingContext::paintTextDocument(const QTextDocument& document, const QRectF& clip,
                                          const GState& state)
{
    Operation operation = operationOfKind(Operation::Kind::Text);
    operation.rect = clip;
    // Raw text keeps Qt's own separators, such as U+2029 between paragraphs, which toPlainText()
    // would turn into newlines.
    operation.text = document.toRawText();
    operation.transform = state.transform;
    mOperations.push_back(operation);
}
