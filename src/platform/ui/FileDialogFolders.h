#pragma once

#include <QString>

namespace pf {

class UserDefaults;

// Where file dialogs open: the folder the last dialog of the same kind was left in, else the person's
// Documents folder (projects, printed files, data) or Pictures folder (pictures). Remembered in the
// user defaults, so the next launch starts there too.
namespace FileDialogFolders {

enum class Kind
{
    Documents,
    Pictures
};

// An existing folder: the remembered one, else the kind's standard folder, else the home folder.
[[nodiscard]] QString folder(Kind kind, UserDefaults* defaults = nullptr);
// Remembers the folder of `path` (a chosen file, or a chosen folder) for the next dialog of the kind.
void remember(Kind kind, const QString& path, UserDefaults* defaults = nullptr);

} // namespace FileDialogFolders

} // namespace pf
