#include "platform/ui/InterfaceFont.h"

#include <QApplication>
#include <QFont>

namespace pf::InterfaceFont {

void keepApartFromLayoutFonts()
{
    QFont font = QApplication::font();
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferQuality));
    QApplication::setFont(font);
}

} // namespace pf::InterfaceFont
