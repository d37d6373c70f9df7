/*
 * Positions top-level windows by moving them without resizing, and brings them to the front. When
 * no screen is found, centring on a screen does nothing and centring over a window skips the
 * clamping.
 */
#include "widgets/WindowPlacement.h"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace pf {

void centreOnScreen(QWidget& window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
}

void centreOver(QWidget& window, const QWidget& other)
{
    const QRect over = other.window()->frameGeometry();
    QRect placed(QPoint(0, 0), window.frameGeometry().size());
    placed.moveCenter(over.center());
    if (const QScreen* screen = other.window()->screen()) {
        const QRect room = screen->availableGeometry();
        // With room from 0 to 999 and a width of 300, left is held between 0 and 699. The inner
        // max keeps the bounds in order, so an oversized window starts at the left edge.
        placed.moveLeft(
            std::clamp(placed.left(), room.left(), std::max(room.left(), room.right() - placed.width())));
        placed.moveTop(
            std::clamp(placed.top(), room.top(), std::max(room.top(), room.bottom() - placed.height())));
    }
    window.move(placed.topLeft());
}

void bringToFront(QWidget& window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace pf
