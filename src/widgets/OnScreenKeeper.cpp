#include "widgets/OnScreenKeeper.h"

#include <algorithm>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>

namespace pf {

namespace {

// The screen the window belongs to: the one under its middle, else its parent's, else the primary.
QScreen* screenOf(const QWidget& window)
{
    if (QScreen* under = QGuiApplication::screenAt(window.geometry().center()))
        return under;
    if (const QWidget* parent = window.parentWidget())
        return parent->window()->screen();
    return QGuiApplication::primaryScreen();
}

} // namespace

OnScreenKeeper::OnScreenKeeper(QObject* parent) : QObject(parent) {}

void OnScreenKeeper::keepOnScreen(QWidget& window)
{
    const QScreen* screen = screenOf(window);
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Before its first showing a window knows no frame: the title bar is reckoned as the style has it.
    QMargins frame(window.geometry().left() - window.frameGeometry().left(),
                   window.geometry().top() - window.frameGeometry().top(),
                   window.frameGeometry().right() - window.geometry().right(),
                   window.frameGeometry().bottom() - window.geometry().bottom());
    if (frame.isNull() && !(window.windowFlags() & Qt::FramelessWindowHint))
        frame.setTop(window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window));
    const QRect inside = area.marginsRemoved(frame);
    QRect placed = window.geometry();
    if (placed.width() > inside.width() || placed.height() > inside.height()) {
        placed.setSize(placed.size().boundedTo(inside.size()).expandedTo(window.minimumSize()));
        window.resize(placed.size());
    }
    placed.moveLeft(std::clamp(placed.left(), inside.left(),
                               std::max(inside.left(), inside.right() - placed.width() + 1)));
    placed.moveTop(std::clamp(placed.top(), inside.top(),
                              std::max(inside.top(), inside.bottom() - placed.height() + 1)));
    if (placed.topLeft() != window.geometry().topLeft())
        window.move(placed.topLeft() -
                    QPoint(window.geometry().left() - window.x(), window.geometry().top() - window.y()));
}

bool OnScreenKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        const Qt::WindowType type = widget->windowType();
        if (!widget->isWindow() || type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen ||
            type == Qt::Desktop)
            return false;
        // A dialog not yet placed centres itself over its window in its own show handler, after this
        // filter: it is kept on screen once it has, since moving it here would keep it from centring.
        if (qobject_cast<QDialog*>(widget) && !widget->testAttribute(Qt::WA_Moved)) {
            QTimer::singleShot(0, widget, [widget] { keepOnScreen(*widget); });
            return false;
        }
        keepOnScreen(*widget);
    }
    return false;
}

} // namespace pf
