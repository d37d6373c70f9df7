#include "widgets/ExtensionButtonIcon.h"

#include <algorithm>

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

namespace pf {

void ExtensionButtonIcon::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State)
{
    // Two chevrons in a square at the middle of the rectangle, pointing right; turned for the others.
    const double side = std::min(rect.width(), rect.height());
    if (side < 4)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate(QRectF(rect).center());
    if (mDirection == Direction::Left)
        painter->rotate(180);
    else if (mDirection == Direction::Down)
        painter->rotate(90);
    const double unit = side / 12;
    QPainterPath chevrons;
    for (const double x : {-4.5, 0.5}) {
        chevrons.moveTo(x * unit, -4 * unit);
        chevrons.lineTo((x + 4) * unit, 0);
        chevrons.lineTo(x * unit, 4 * unit);
    }
    const QPalette::ColorGroup group = mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active;
    QPen pen(QGuiApplication::palette().color(group, QPalette::ButtonText), std::max(1.0, 1.5 * unit));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(chevrons);
    painter->restore();
}

QPixmap ExtensionButtonIcon::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return scaledPixmap(size, mode, state, 1.0);
}

// The size is in device pixels, as QIcon asks for it.
QPixmap ExtensionButtonIcon::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    pixmap.setDevicePixelRatio(scale);
    QPainter painter(&pixmap);
    paint(&painter, QRect(QPoint(0, 0), (QSizeF(size) / scale).toSize()), mode, state);
    return pixmap;
}

QSize ExtensionButtonIcon::actualSize(const QSize& size, QIcon::Mode, QIcon::State)
{
    return size;
}

QString ExtensionButtonIcon::key() const
{
    return QStringLiteral("pf::ExtensionButtonIcon");
}

QIconEngine* ExtensionButtonIcon::clone() const
{
    return new ExtensionButtonIcon(*this);
}

} // namespace pf
