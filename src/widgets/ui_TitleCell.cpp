/*
 * Draws a title with a disclosure triangle and holds the little state that picks the triangle.
 * Drawing first places the triangle's square, gives the text what is left of the width, then maps
 * state and mouse to one of five images. The images are painted once, on first use, and shared by
 * all cells.
 */
#include "widgets/ui_TitleCell.h"

#include <array>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QTransform>

namespace {

// A filled triangle on a 9 x 9 transparent image, pointing right and turned by `degrees` about the centre.
QImage drawTriangle(double degrees, const QColor& colour)
{
    QImage image(ui_TitleCell::kTriangleSide, ui_TitleCell::kTriangleSide,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The origin moves to the middle of the 9 x 9 image, so the rotation turns the triangle about
    // its centre and the path is given around 0, 0.
    painter.translate(4.5, 4.5);
    painter.rotate(degrees);
    QPainterPath path;
    path.moveTo(-2.5, -4.0);
    path.lineTo(3.5, 0.0);
    path.lineTo(-2.5, 4.0);
    path.closeSubpath();
    painter.fillPath(path, colour);
    return image;
}

} // namespace

QRectF ui_TitleCell::disclosureRectForBounds(const QRectF& bounds)
{
    // Bounds 100 wide and 20 high at 0, 0 put the square at 86, 5.5.
    return {bounds.x() + bounds.width() - 5 - kTriangleSide,
            bounds.y() + (bounds.height() - kTriangleSide) * 0.5, kTriangleSide, kTriangleSide};
}

const QImage& ui_TitleCell::triangle(Triangle kind)
{
    static const QColor normal(0x55, 0x55, 0x55);
    static const QColor pressed(0x1a, 0x1a, 0x1a);
    // The order must match the Triangle enumeration, whose values index this array. 45 degrees is
    // the halfway picture between right and down.
    static const std::array<QImage, 5> images = {
        drawTriangle(0, normal),   drawTriangle(0, pressed), drawTriangle(90, normal),
        drawTriangle(90, pressed), drawTriangle(45, normal),
    };
    return images[static_cast<size_t>(kind)];
}

const QImage* ui_TitleCell::triangleFor(int state, bool mouseIsDown)
{
    switch (state) {
    case Collapsed:
        return &triangle(mouseIsDown ? Triangle::RightPressed : Triangle::Right);
    case Expanded:
        return &triangle(mouseIsDown ? Triangle::DownPressed : Triangle::Down);
    case Transition:
        return &triangle(Triangle::RightDown);
    default:
        // The state is a plain int, so other values can arrive; the drawing code then leaves the
        // triangle out.
        return nullptr;
    }
}

void ui_TitleCell::drawInteriorWithFrame(QPainter& painter, const QRectF& frame, const QFont& font,
                                         const QPalette& palette, bool enabled) const
{
    painter.save();
    painter.setFont(font);
    painter.setPen(palette.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const QRectF disclosure = disclosureRectForBounds(frame);
    // The text stops 4 short of the triangle; a longer title is cut with an ellipsis to that
    // width.
    const QRectF textRect(frame.left(), frame.top(), disclosure.left() - frame.left() - 4, frame.height());
    const QString text = QFontMetricsF(font).elidedText(mTitle, Qt::ElideRight, textRect.width());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
    if (const QImage* image = triangleFor(mState, mMouseIsDown))
        painter.drawImage(disclosure.topLeft().toPoint(), *image, QRectF(0, 0, kTriangleSide, kTriangleSide));
    painter.restore();
}
