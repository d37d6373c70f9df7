#pragma once

#include <QString>

class QWidget;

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
// The same, for a save: a folder the person can write in (a save just refused in the remembered folder
// does not send the next save dialog back there).
[[nodiscard]] QString saveFolder(Kind kind, UserDefaults* defaults = nullptr);
// `candidate` (a document's own folder) when the person can write in it, else saveFolder(kind).
[[nodiscard]] QString saveFolderFor(const QString& candidate, Kind kind);
// Remembers the folder of `path` (a chosen file, or a chosen folder) for the next dialog of the kind.
void remember(Kind kind, const QString& path, UserDefaults* defaults = nullptr);

// Asks where to save a file of one type: the dialog opens in the kind's folder on `suggestedName` (a
// name or a path), a name typed without an extension gets `suffix`, and the folder is remembered.
// Empty when the person cancels.
[[nodiscard]] QString chooseSaveFile(QWidget* owner, const QString& title, Kind kind, const QString& filter,
                                     const QString& suffix, const QString& suggestedName = QString());

} // namespace FileDialogFolders

} // namespace pf
