#pragma once

namespace pf {

// Keeps the interface's fonts apart from those of the 72-dpi text layout basis. Qt shares one font
// engine between fonts of the same family and pixel size whatever their point size, and the engine
// reports the point size it was made for: once document text in 12 pt had been laid out at 72 dpi,
// the 9 pt interface font (12 pixels on a 96-dpi screen) reported 12 pt, and menus, which draw their
// items at the reported size but are sized at the real one, cut their entries in the middle. A style
// strategy that no document font carries (and that draws the same on this platform) gives the
// interface engines of its own.
namespace InterfaceFont {

// Call once the application object exists, before the first window.
void keepApartFromLayoutFonts();

} // namespace InterfaceFont

} // namespace pf
