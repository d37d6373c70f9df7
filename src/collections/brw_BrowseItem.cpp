/*
 * Lays out and paints one thumbnail with its caption. drawImage measures the text with the shared
 * caption attributes, lets layout compute both rectangles from sizes alone, then paints whichever
 * of them is not empty. Since layout needs neither fonts nor a painter, positions can be computed
 * without drawing.
 */
#include "collections/brw_BrowseItem.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "collections/brw_DescriptiveTextAttributes.h"
#include "collections/brw_Shadow.h"

namespace {

constexpr qreal kCaptionGap = 4.0;

} // namespace

brw_BrowseItem::Layout brw_BrowseItem::layout(QSize picture, QSizeF textSize, const QRectF& rect)
{
    Layout result;
    const bool hasText = !textSize.isEmpty();
    if (hasText) {
        const qreal x =
            textSize.width() < rect.width() ? rect.x() + (rect.width() - textSize.width()) * 0.5 : rect.x();
        const qreal width = std::min(textSize.width(), rect.width());
        const qreal y = textSize.height() < rect.height() ? rect.bottom() - textSize.height() : rect.y();
        const qreal height = std::min(textSize.height(), rect.height());
        result.text = QRectF(x, y, width, height);
    }
    // For a 200 by 100 picture, a 60 by 16 caption and a 100 by 120 rectangle at the origin, the
    // caption starts at 20, 104, the band is 120 - 20 = 100 high, the scale is min(0.5, 1) = 0.5
    // and the picture spans 0, 25 to 100, 75.
    const qreal band = rect.height() - (hasText ? textSize.height() + kCaptionGap : kCaptionGap);
    if (band < 0 || picture.isEmpty())
        return result;
    const qreal scale = std::min(rect.width() / picture.width(), band / picture.height());
    const qreal width = picture.width() * scale;
    const qreal height = picture.height() * scale;
    const qreal left = rect.x() + 0.5 * (rect.width() - width);
    const qreal top = rect.y() + 0.5 * (band - height);
    result.picture = QRectF(QPointF(std::floor(left), std::floor(top)),
                            QPointF(std::ceil(left + width), std::ceil(top + height)));
    return result;
}

void brw_BrowseItem::drawImage(QPainter& painter, const QImage& picture, const QString& text,
                               const QRectF& rect)
{
    const auto attributes = brw_DescriptiveTextAttributes::getInstance();
    QSizeF textSize;
    if (!text.isEmpty() && attributes)
        textSize = QFontMetricsF(attributes->getAttributes().font).size(Qt::TextSingleLine, text);
    const Layout where = layout(picture.size(), textSize, rect);
    painter.save();
    if (!where.text.isEmpty()) {
        // A non-empty text rectangle implies that attributes is set, since textSize stays empty
        // without it.
        painter.setFont(attributes->getAttributes().font);
        painter.setPen(attributes->getAttributes().foreground);
        const QString shown =
            QFontMetricsF(painter.font()).elidedText(text, Qt::ElideMiddle, where.text.width());
        painter.drawText(where.text, Qt::AlignCenter | Qt::TextSingleLine, shown);
    }
    if (!where.picture.isEmpty()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The shadow goes first so that the picture covers it.
        brw_Shadow::GetInstance().paint(painter, picture, where.picture);
        painter.drawImage(where.picture, picture);
    }
    painter.restore();
}
