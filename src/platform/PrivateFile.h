#pragma once

#include <QFile>
#include <QString>

namespace pf {

// Files that hold what is the person's alone (the settings with their recent documents, the logs with
// full paths) are readable and writable by them only, mode 0600, however the process's umask is set.
namespace PrivateFile {

inline constexpr QFileDevice::Permissions kPermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Opens the file for appending, creating it private; a file made earlier with wider rights is made
// private too. False when it cannot be opened.
[[nodiscard]] bool openForAppend(QFile& file);

// Creates the file at path, empty and private, when it is missing, with its folder (mode 0700) when that
// is missing too; makes an existing file private. False when it can be neither.
bool ensure(const QString& path);

} // namespace PrivateFile

} // namespace pf
