#pragma once

#include <QFileDevice>
#include <QString>

// The frameworks' logs, identifiers, preferences and packages are the user's alone: files mode 0600 in
// folders mode 0700.
class br_PrivateFiles
{
public:
    static constexpr QFileDevice::Permissions kFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    static constexpr QFileDevice::Permissions kFolder = kFile | QFileDevice::ExeOwner;

    // Creates the folder with its missing parents and makes it (not its parents) private, also when it
    // was there already; false on failure.
    static bool makeFolder(const QString& path);
};
