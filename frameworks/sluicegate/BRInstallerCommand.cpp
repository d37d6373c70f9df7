/*
 * Wraps the installer settings and turns their argument template into the argument list for one
 * package.
 */
#include "sluicegate/BRInstallerCommand.h"

BRInstallerCommand::BRInstallerCommand(QString program, QStringList arguments, QStringList packageTypes)
    : mSettings{std::move(program), std::move(arguments), std::move(packageTypes)}
{}

BRInstallerCommand::BRInstallerCommand(BRInstallerSettings settings) : mSettings(std::move(settings)) {}

BRInstallerCommand BRInstallerCommand::fromSettings()
{
    return BRInstallerCommand(BRInstallerSettings::read());
}

QStringList BRInstallerCommand::argumentsFor(const QString& packagePath) const
{
    QStringList arguments;
    bool placed = false;
    for (const QString& argument : mSettings.arguments) {
        // Only a whole argument is replaced, and each occurrence is; a placeholder inside longer
        // text stays.
        if (argument == QLatin1String(kPackagePathArgument)) {
            arguments.append(packagePath);
            placed = true;
        } else {
            arguments.append(argument);
        }
    }
    // Without a placeholder, "-i" and /tmp/57.deb give "-i /tmp/57.deb".
    if (!placed)
        arguments.append(packagePath);
    return arguments;
}
