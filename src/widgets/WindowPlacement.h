#pragma once

class QWidget;

namespace pf {

// Moves the window to the middle of the primary screen.
void centreOnScreen(QWidget& window);
// Shows the window, in front and active.
void bringToFront(QWidget& window);

} // namespace pf
