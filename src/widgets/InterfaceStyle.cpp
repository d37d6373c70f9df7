#include "widgets/InterfaceStyle.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleOptionMenuItem>
#include <QStyleOptionToolBar>

#include "widgets/ExtensionButtonIcon.h"

namespace pf {

InterfaceStyle::InterfaceStyle(QStyle* base) : QProxyStyle(base)
{
    setObjectName(QLatin1String(kName));
}

void InterfaceStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    if (element == CE_ToolBar) {
        if (const auto* bar = qstyleoption_cast<const QStyleOptionToolBar*>(option)) {
            drawToolBar(*bar, painter, widget);
            return;
        }
    }
    if (element == CE_MenuItem) {
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            QStyleOptionMenuItem apart(*item);
            apart.font.setStyleStrategy(
                QFont::StyleStrategy(apart.font.styleStrategy() | QFont::PreferQuality));
            QProxyStyle::drawControl(element, &apart, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void InterfaceStyle::drawToolBar(const QStyleOptionToolBar& bar, QPainter* painter, const QWidget* widget) const
{
    const double pixelRatio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // All the base style draws from: the bar's size and place among others, its look, and whether it sits
    // in a main window.
    const bool inMainWindow = widget && qobject_cast<const QMainWindow*>(widget->parentWidget());
    const QString key = QStringLiteral("pf-toolbar %1x%2@%3 %4/%5 %6 %7/%8/%9 %10 %11 %12")
                            .arg(bar.rect.width())
                            .arg(bar.rect.height())
                            .arg(pixelRatio)
                            .arg(bar.palette.cacheKey())
                            .arg(int(bar.palette.currentColorGroup()))
                            .arg(int(bar.state))
                            .arg(int(bar.toolBarArea))
                            .arg(int(bar.positionOfLine))
                            .arg(int(bar.positionWithinLine))
                            .arg(int(bar.features))
                            .arg(int(bar.direction))
                            .arg(inMainWindow);
    QPixmap background;
    if (!QPixmapCache::find(key, &background)) {
        background = QPixmap((QSizeF(bar.rect.size()) * pixelRatio).toSize());
        background.setDevicePixelRatio(pixelRatio);
        background.fill(Qt::transparent);
        QStyleOptionToolBar atOrigin(bar);
        atOrigin.rect.moveTo(0, 0);
        QPainter onBackground(&background);
        QProxyStyle::drawControl(CE_ToolBar, &atOrigin, &onBackground, widget);
        onBackground.end();
        QPixmapCache::insert(key, background);
    }
    painter->drawPixmap(bar.rect.topLeft(), background);
}

QIcon InterfaceStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const
{
    if (which == SP_ToolBarVerticalExtensionButton)
        return QIcon(new ExtensionButtonIcon(ExtensionButtonIcon::Direction::Down));
    if (which == SP_ToolBarHorizontalExtensionButton) {
        const bool rightToLeft =
            (option ? option->direction : QGuiApplication::layoutDirection()) == Qt::RightToLeft;
        return QIcon(new ExtensionButtonIcon(rightToLeft ? ExtensionButtonIcon::Direction::Left
                                                         : ExtensionButtonIcon::Direction::Right));
    }
    return QProxyStyle::standardIcon(which, option, widget);
}

} // namespace pf
