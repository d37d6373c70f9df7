/*
 * Reads which program installs packages and tests file names against the extensions it takes.
 */
#include "freshet/BRInstallerSettings.h"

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

BRInstallerSettings BRInstallerSettings::read()
{
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QLatin1String(kSettingsOrganization),
                             QLatin1String(kSettingsApplication));
    const QString program = settings.value(QLatin1String(kProgramKey)).toString();
    // The program decides for all three settings: without one, configured arguments and package
    // types are ignored too.
    if (program.isEmpty())
        return {QLatin1String(kDefaultProgram), {QLatin1String(kPackagePathArgument)}, kDefaultPackageTypes};
    // Nothing is filled in from the defaults here, so a program without configured package types
    // accepts no package.
    return {program, settings.value(QLatin1String(kArgumentsKey)).toStringList(),
            settings.value(QLatin1String(kPackageTypesKey)).toStringList()};
}

bool BRInstallerSettings::acceptsPackage(const QString& fileName) const
{
    const QString extension = QFileInfo(fileName).suffix();
    // The suffix is what follows the last dot, so "update.1.ZIP" is compared as "ZIP" and matches
    // "zip"; a name without one is refused.
    return !extension.isEmpty() && packageTypes.contains(extension, Qt::CaseInsensitive);
}
