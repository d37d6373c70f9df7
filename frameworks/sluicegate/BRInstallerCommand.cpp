#include "sluicegate/BRInstallerCommand.h"

#include <QFileInfo>
#include <QSettings>

namespace {

constexpr const char* kSettingsOrganization = "Freshet";
constexpr const char* kSettingsApplication = "sluicegate";
constexpr const char* kProgramKey = "Installer/Program";
constexpr const char* kArgumentsKey = "Installer/Arguments";
constexpr const char* kPackageTypesKey = "Installer/PackageTypes";

constexpr const char* kDefaultProgram = "xdg-open";
const QStringList kDefaultPackageTypes{QStringLiteral("pkg"), QStringLiteral("zip")};

} // namespace

BRInstallerCommand::BRInstallerCommand(QString program, QStringList arguments, QStringList packageTypes)
    : mProgram(std::move(program)), mArguments(std::move(arguments)), mPackageTypes(std::move(packageTypes))
{}

BRInstallerCommand BRInstallerCommand::fromSettings()
{
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QLatin1String(kSettingsOrganization),
                             QLatin1String(kSettingsApplication));
    const QString program = settings.value(QLatin1String(kProgramKey)).toString();
    if (program.isEmpty())
        return BRInstallerCommand(QLatin1String(kDefaultProgram), {QLatin1String(kPackagePathArgument)},
                                  kDefaultPackageTypes);
    return BRInstallerCommand(program, settings.value(QLatin1String(kArgumentsKey)).toStringList(),
                              settings.value(QLatin1String(kPackageTypesKey)).toStringList());
}

bool BRInstallerCommand::acceptsPackage(const QString& packagePath) const
{
    const QString extension = QFileInfo(packagePath).suffix();
    return !extension.isEmpty() && mPackageTypes.contains(extension, Qt::CaseInsensitive);
}

QStringList BRInstallerCommand::argumentsFor(const QString& packagePath) const
{
    QStringList arguments;
    bool placed = false;
    for (const QString& argument : mArguments) {
        if (argument == QLatin1String(kPackagePathArgument)) {
            arguments.append(packagePath);
            placed = true;
        } else {
            arguments.append(argument);
        }
    }
    if (!placed)
        arguments.append(packagePath);
    return arguments;
}
