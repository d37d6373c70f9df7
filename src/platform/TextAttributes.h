#pragma once

#include <QBrush>
#include <QColor>
#include <QPen>
#include <QTextFormat>

namespace pf {

// Text attributes that Qt's formats do not carry themselves, kept as user properties of the formats,
// and the paint a character format asks for. The archive, RTF, layout and drawing all go through here.
class TextAttributes
{
public:
    // Character formats: the stroke width as a percentage of the font size (double): 0 fill only,
    // positive outline only, negative outline and fill.
    static constexpr int kStrokeWidth = QTextFormat::UserProperty + 1;
    // Character formats: the outline colour (QColor); the text colour when absent.
    static constexpr int kStrokeColor = QTextFormat::UserProperty + 2;
    // Block formats: how lines break (int, LineBreakMode).
    static constexpr int kLineBreakMode = QTextFormat::UserProperty + 3;

    enum class LineBreakMode
    {
        WordWrapping = 0,
        CharWrapping = 1,
        Clipping = 2,
        TruncatingHead = 3,
        TruncatingTail = 4,
        TruncatingMiddle = 5,
    };
    static constexpr int kLastLineBreakMode = 5;

    // The size a format's text is set in when it names none.
    static constexpr qreal kDefaultPointSize = 12;

    [[nodiscard]] static double strokeWidth(const QTextCharFormat& format);
    // Width 0 removes the stroke; an invalid colour removes the outline colour.
    static void setStrokeWidth(QTextCharFormat& format, double width);
    [[nodiscard]] static QColor strokeColor(const QTextCharFormat& format);
    static void setStrokeColor(QTextCharFormat& format, const QColor& color);
    [[nodiscard]] static bool hasStroke(const QTextCharFormat& format);

    [[nodiscard]] static LineBreakMode lineBreakMode(const QTextBlockFormat& format);
    static void setLineBreakMode(QTextBlockFormat& format, LineBreakMode mode);

    // How the glyphs of a format are painted: the fill (no brush for outline-only text) and the
    // outline pen (no pen without a stroke), with the text colour defaulting to the one given.
    struct Paint
    {
        QBrush fill;
        QPen outline;
    };
    [[nodiscard]] static Paint paintFor(const QTextCharFormat& format, qreal pointSize,
                                        const QColor& defaultColor = Qt::black);
    // The format with its stroke expressed in Qt's own properties (text outline, foreground), for
    // drawing by Qt's document layout.
    [[nodiscard]] static QTextCharFormat drawingFormat(const QTextCharFormat& format, qreal pointSize,
                                                       const QColor& defaultColor = Qt::black);
};

} // namespace pf
