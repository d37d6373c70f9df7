#include "widgets/DialogParent.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

namespace pf {

QWidget* dialogParent(QObject* preferred)
{
    if (auto* widget = qobject_cast<QWidget*>(preferred); widget && widget->window()->isVisible())
        return widget->window();
    if (QWidget* active = QApplication::activeWindow())
        return active;
    QWidget* shown = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->windowType() == Qt::Window && !qobject_cast<QDialog*>(top))
            shown = top;
    }
    return shown;
}

} // namespace pf
