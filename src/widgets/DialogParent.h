#pragma once

class QObject;
class QWidget;

namespace pf {

// The window a dialog belongs over, so that it opens centred on it: the given window when it is shown,
// else the window with the keyboard, else a shown window of the program (one that has just opened, before
// the window system gives it the keyboard); null when no window is shown.
[[nodiscard]] QWidget* dialogParent(QObject* preferred = nullptr);

} // namespace pf
