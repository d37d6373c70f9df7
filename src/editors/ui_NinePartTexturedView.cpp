/*
 * Paints a stretchable frame from nine images. setUiElements() stores the list and asks for a
 * repaint, and paintEvent() hands it to the static drawNinePartImage(), which keeps no state and
 * so can also paint on another painter. That method cuts the rectangle into three columns and
 * three rows measured from the corner images, then fills centre, edges and corners in that order.
 */
#include "editors/ui_NinePartTexturedView.h"

#include <algorithm>

#include <QPainter>

ui_NinePartTexturedView::ui_NinePartTexturedView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

ui_NinePartTexturedView::~ui_NinePartTexturedView() = default;

QList<QPixmap> ui_NinePartTexturedView::uiElements() const
{
    return mUIElements;
}

void ui_NinePartTexturedView::setUiElements(const QList<QPixmap>& elements)
{
    mUIElements = elements;
    update();
}

void ui_NinePartTexturedView::drawNinePartImage(QPainter& painter, const QRectF& rect,
                                                const QList<QPixmap>& elements)
{
    // The lambdas below index the list by Element without a check, so this test has to come first.
    // Images after the ninth are ignored.
    if (elements.size() < kElementCount)
        return;
    const auto size = [&](Element element) { return QSizeF(elements[element].deviceIndependentSize()); };
    // The corners fix the widths of the side columns and the heights of the top and bottom rows.
    const double left = size(kTopLeft).width();
    // With corners of 20 by 10 in a rectangle of 100 by 60, the middle runs from x = 20 to 80 and
    // from y = 10 to 50.
    const double right = size(kTopRight).width();
    const double top = size(kTopLeft).height();
    const double bottom = size(kBottomLeft).height();
    const double x0 = rect.left();
    const double x1 = rect.left() + left;
    const double x2 = rect.right() - right;
    const double y0 = rect.top();
    const double y1 = rect.top() + top;
    const double y2 = rect.bottom() - bottom;
    // A rectangle narrower than its two side columns would give a negative width; at 0, draw()
    // skips the stretched parts and the corners overlap.
    const double middleWidth = std::max(0.0, x2 - x1);
    const double middleHeight = std::max(0.0, y2 - y1);
    const auto draw = [&](Element element, const QRectF& target) {
        // The target is in painter units but the source rectangle in the pixmap's own pixels,
        // which differ for high-density images.
        if (target.width() > 0 && target.height() > 0)
            painter.drawPixmap(target, elements[element], QRectF(elements[element].rect()));
    };
    painter.save();
    painter.setOpacity(1.0);
    // Over what lies beneath: on a clear window that is the same as copying the images.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    draw(kCenterFill, QRectF(x1, y1, middleWidth, middleHeight));
    draw(kTopEdge, QRectF(x1, y0, middleWidth, top));
    draw(kBottomEdge, QRectF(x1, y2, middleWidth, bottom));
    draw(kLeftEdge, QRectF(x0, y1, left, middleHeight));
    draw(kRightEdge, QRectF(x2, y1, right, middleHeight));
    draw(kTopLeft, QRectF(QPointF(x0, y0), size(kTopLeft)));
    draw(kTopRight, QRectF(QPointF(x2, y0), size(kTopRight)));
    draw(kBottomLeft, QRectF(QPointF(x0, y2), size(kBottomLeft)));
    // Placed by its own width, since x2 comes from the top-right corner, which may be wider or
    // narrower.
    draw(kBottomRight, QRectF(QPointF(rect.right() - size(kBottomRight).width(), y2), size(kBottomRight)));
    painter.restore();
}

void ui_NinePartTexturedView::paintEvent(QPaintEvent*)
{
    if (mUIElements.size() < kElementCount)
        return;
    QPainter painter(this);
    drawNinePartImage(painter, QRectF(rect()), mUIElements);
}
