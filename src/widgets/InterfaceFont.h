#pragma once

namespace pf {

// Keeps the menus' text apart from the fonts of the 72-dpi text layout basis. Qt shares one font
// engine between fonts of the same family and pixel size whatever their point size, and the engine
// reports the point size it was made for: once project text in 12 pt had been laid out at 72 dpi, the
// 9 pt interface font (12 pixels on a 96-dpi screen) reported 12 pt, and menu items, which the style
// draws at the reported size but sizes at the real one, had their entries cut in the middle. The
// application's style is wrapped so that menu items are drawn with a style strategy that no project
// font carries (and that draws the same on this platform), which gives them font engines of their own
// (InterfaceStyle).
namespace InterfaceFont {

// Call once the application object exists, before the first window.
void keepApartFromLayoutFonts();

// Loads the interface font's engine and shaping tables on the calling thread (font engines are kept per
// thread), which the first window's first line of text would otherwise load.
void loadForFirstText();

} // namespace InterfaceFont

} // namespace pf
