#pragma once

#include <QString>
#include <QStringList>

// What installs a downloaded package, as the settings "Installer/Program", "Installer/Arguments" and
// "Installer/PackageTypes" of sluicegate.ini say (the user's config folder, then the system's). Without a
// program the desktop's handler (xdg-open) opens the package types it is known to take.
struct BRInstallerSettings
{
    // An argument equal to this stands for the package's path.
    static constexpr const char* kPackagePathArgument = "%f";

    QString program;
    QStringList arguments;
    // File-name extensions.
    QStringList packageTypes;

    static BRInstallerSettings read();

    // Whether the name's extension is one of the package types (compared ignoring case).
    bool acceptsPackage(const QString& fileName) const;
};
