#include "widgets/InterfaceFont.h"

#include <QApplication>
#include <QStyleFactory>
#include <QTextLayout>

#include "widgets/InterfaceStyle.h"

namespace pf::InterfaceFont {

void keepApartFromLayoutFonts()
{
    if (QApplication::style()->objectName() == QLatin1String(InterfaceStyle::kName))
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
