#include "editors/mw_ColorSwatch.h"

#include <QPainter>
#include <QPixmap>

QIcon mw_ColorSwatch::icon(const QColor& color, bool outline)
{
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(2.5, 2.5, kIconSize - 5, kIconSize - 5);
    const QColor shown = color.isValid() ? color : QColor(Qt::black);
    if (outline) {
        painter.setPen(QPen(shown, 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 2, 2);
    } else {
        painter.setPen(QPen(QColor(90, 90, 90), 1));
        painter.setBrush(shown);
        painter.drawRoundedRect(box, 2, 2);
    }
    return QIcon(pixmap);
}
