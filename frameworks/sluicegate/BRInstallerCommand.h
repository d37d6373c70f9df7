#pragma once

#include <QString>
#include <QStringList>

#include "freshet/BRInstallerSettings.h"

// The program that installs a downloaded package: a program with an argument list, started
// directly (never through a shell), and the package types (file-name extensions) it knows.
class BRInstallerCommand
{
public:
    // An argument equal to this is replaced by the package's path; without one the path comes last.
    static constexpr const char* kPackagePathArgument = BRInstallerSettings::kPackagePathArgument;

    BRInstallerCommand(QString program, QStringList arguments, QStringList packageTypes);
    explicit BRInstallerCommand(BRInstallerSettings settings);

    // The installer the settings name, by default the desktop's handler.
    static BRInstallerCommand fromSettings();

    const QString& program() const { return mSettings.program; }
    const QStringList& packageTypes() const { return mSettings.packageTypes; }

    // Whether the package's extension is one of the known types (compared ignoring case).
    bool acceptsPackage(const QString& packagePath) const { return mSettings.acceptsPackage(packagePath); }
    QStringList argumentsFor(const QString& packagePath) const;

private:
    BRInstallerSettings mSettings;
};
