#pragma once

#include <QString>
#include <QStringList>

// The program that installs a downloaded package: a program with an argument list, started
// directly (never through a shell), and the package types (file-name extensions) it knows.
// Read from the settings "Installer/Program", "Installer/Arguments" and "Installer/PackageTypes"
// of sluicegate.ini (the user's config folder, then the system's); by default the desktop's
// handler opens the package through xdg-open.
class BRInstallerCommand
{
public:
    // An argument equal to this is replaced by the package's path; without one the path comes last.
    static constexpr const char* kPackagePathArgument = "%f";

    BRInstallerCommand(QString program, QStringList arguments, QStringList packageTypes);

    static BRInstallerCommand fromSettings();

    const QString& program() const { return mProgram; }
    const QStringList& packageTypes() const { return mPackageTypes; }

    // Whether the package's extension is one of the known types (compared ignoring case).
    bool acceptsPackage(const QString& packagePath) const;
    QStringList argumentsFor(const QString& packagePath) const;

private:
    QString mProgram;
    QStringList mArguments;
    QStringList mPackageTypes;
};
