/*
 * Keeps stroke and line-break settings as user properties on Qt text formats and turns them into a
 * fill brush and outline pen. The setters drop values that mean "none", so an absent property and
 * a zero width read alike. Drawing formats are derived from the computed paint, on a copy of the
 * format.
 */
#include "platform/TextAttributes.h"

#include <cmath>

namespace pf {

double TextAttributes::strokeWidth(const QTextCharFormat& format)
{
    return format.doubleProperty(kStrokeWidth);
}

void TextAttributes::setStrokeWidth(QTextCharFormat& format, double width)
{
    // NaN and infinity clear the property too, so they never reach the pen width computed from it.
    if (width == 0 || !std::isfinite(width))
        format.clearProperty(kStrokeWidth);
    else
        format.setProperty(kStrokeWidth, width);
}

QColor TextAttributes::strokeColor(const QTextCharFormat& format)
{
    return format.colorProperty(kStrokeColor);
}

void TextAttributes::setStrokeColor(QTextCharFormat& format, const QColor& color)
{
    if (color.isValid())
        format.setProperty(kStrokeColor, color);
    else
        format.clearProperty(kStrokeColor);
}

bool TextAttributes::hasStroke(const QTextCharFormat& format)
{
    return strokeWidth(format) != 0;
}

TextAttributes::LineBreakMode TextAttributes::lineBreakMode(const QTextBlockFormat& format)
{
    const int mode = format.intProperty(kLineBreakMode);
    // A missing property reads as 0, word wrapping; a stored number outside the enum falls back to
    // the same mode.
    return mode >= 0 && mode <= kLastLineBreakMode ? LineBreakMode(mode) : LineBreakMode::WordWrapping;
}

void TextAttributes::setLineBreakMode(QTextBlockFormat& format, LineBreakMode mode)
{
    format.setProperty(kLineBreakMode, int(mode));
}

TextAttributes::Paint TextAttributes::paintFor(const QTextCharFormat& format, qreal pointSize,
                                               const QColor& defaultColor)
{
    Paint paint;
    const QBrush foreground = format.foreground();
    paint.fill = foreground.style() == Qt::NoBrush ? QBrush(defaultColor) : foreground;
    const double stroke = strokeWidth(format);
    if (stroke == 0) {
        paint.outline = format.hasProperty(QTextFormat::TextOutline) ? format.textOutline() : QPen(Qt::NoPen);
        return paint;
    }
    const QColor outlineColor = strokeColor(format).isValid() ? strokeColor(format) : paint.fill.color();
    // The width's sign doesn't affect the pen: -3 at 12 points gives 0.36, as 3 does.
    paint.outline =
        QPen(outlineColor, std::abs(stroke) / 100.0 * pointSize, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    // Clearing the fill must come last, because the outline colour may be taken from it.
    if (stroke > 0)
        paint.fill = QBrush(Qt::NoBrush);
    return paint;
}

QTextCharFormat TextAttributes::drawingFormat(const QTextCharFormat& format, qreal pointSize,
                                              const QColor& defaultColor)
{
    QTextCharFormat drawing = format;
    // Without a stroke, any Qt text outline stays and defaultColor is not applied.
    if (!hasStroke(format))
        return drawing;
    const Paint paint = paintFor(format, pointSize, defaultColor);
    drawing.setTextOutline(paint.outline);
    // Qt falls back to the default text colour for a format without a brush; a transparent one
    // leaves outline-only glyphs unfilled.
    drawing.setForeground(paint.fill.style() == Qt::NoBrush ? QBrush(Qt::transparent) : paint.fill);
    return drawing;
}

} // namespace pf
