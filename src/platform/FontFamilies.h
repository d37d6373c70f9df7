#pragma once

#include <optional>

#include <QStringList>

namespace pf {

// The font families that font menus and panels offer: the installed families, unless a list has been
// put in their place (designer mode restricts designers to the fonts the program ships with). Every
// font menu asks here. Main thread.
namespace FontFamilies {

[[nodiscard]] QStringList available();
// A list offered instead of the installed families; nullopt offers the installed families again.
void restrictTo(std::optional<QStringList> families);
[[nodiscard]] bool isRestricted();

} // namespace FontFamilies

} // namespace pf
