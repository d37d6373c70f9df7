#pragma once

class QWidget;

namespace pf {

// Moves the window to the middle of the primary screen.
void centreOnScreen(QWidget& window);
// Moves the window to the middle of the other window, kept on that window's screen.
void centreOver(QWidget& window, const QWidget& other);
// Shows the window, in front and active.
void bringToFront(QWidget& window);

} // namespace pf
