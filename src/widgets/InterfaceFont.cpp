#include "widgets/InterfaceFont.h"

#include "widgets/ExtensionButtonIcon.h"

#include <QApplication>
#include <QGuiApplication>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QTextLayout>

namespace pf::InterfaceFont {

namespace {

constexpr char kStyleName[] = "plumewickInterface";

class InterfaceStyle : public QProxyStyle
{
public:
    explicit InterfaceStyle(QStyle* base) : QProxyStyle(base) { setObjectName(QLatin1String(kStyleName)); }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* item =
            element == CE_MenuItem ? qstyleoption_cast<const QStyleOptionMenuItem*>(option) : nullptr;
        if (!item) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        QStyleOptionMenuItem apart(*item);
        apart.font.setStyleStrategy(QFont::StyleStrategy(apart.font.styleStrategy() | QFont::PreferQuality));
        QProxyStyle::drawControl(element, &apart, painter, widget);
    }

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        if (which == SP_ToolBarVerticalExtensionButton)
            return QIcon(new ExtensionButtonIcon(ExtensionButtonIcon::Direction::Down));
        if (which == SP_ToolBarHorizontalExtensionButton) {
            const bool rightToLeft = (option ? option->direction : QGuiApplication::layoutDirection()) ==
                                     Qt::RightToLeft;
            return QIcon(new ExtensionButtonIcon(rightToLeft ? ExtensionButtonIcon::Direction::Left
                                                             : ExtensionButtonIcon::Direction::Right));
        }
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

} // namespace

void keepApartFromLayoutFonts()
{
    if (QApplication::style()->objectName() == QLatin1String(kStyleName))
        return;
    // A fresh copy of the current style, owned by the wrapper, which the application owns.
    QApplication::setStyle(new InterfaceStyle(QStyleFactory::create(QApplication::style()->name())));
}

void loadForFirstText()
{
    QTextLayout line(QStringLiteral("Plumewick 100 %"), QApplication::font());
    line.beginLayout();
    line.createLine();
    line.endLayout();
}

} // namespace pf::InterfaceFont
