/*
 * Filters the dialog's key presses ahead of QDialog's own handling of them.
 */
#include "app/wc_WelcomeWindow.h"

#include <QKeyEvent>

wc_WelcomeWindow::wc_WelcomeWindow(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    resize(100, 100);
}

void wc_WelcomeWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers().testFlag(Qt::ControlModifier) && event->key() == Qt::Key_W) {
        close();
        return;
    }
    // Caught before QDialog::keyPressEvent, which would reject the dialog on Escape.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}
