/*
 * Checks how the installer command builds its argument list, which packages it takes, and how it
 * is read from the settings or falls back to defaults.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>

#include "sluicegate/BRInstallerCommand.h"

namespace {

TEST(BRInstallerCommand, PlacesThePackageAmongTheArguments)
{
    struct Case
    {
        QStringList arguments;
        QStringList expected;
    };
    const QString package = QStringLiteral("/cache/Update/101.pkg");
    // A "%f" argument is replaced where it stands; without one the package goes last. So "--file
    // %f --quiet" keeps the path in the middle, while "--install --yes" gets it appended.
    const Case cases[] = {
        {{QStringLiteral("%f")}, {package}},
        {{}, {package}},
        {{QStringLiteral("--install"), QStringLiteral("--yes")},
         {QStringLiteral("--install"), QStringLiteral("--yes"), package}},
        {{QStringLiteral("--file"), QStringLiteral("%f"), QStringLiteral("--quiet")},
         {QStringLiteral("--file"), package, QStringLiteral("--quiet")}},
        // Only a whole argument is a placeholder; nothing is expanded inside one.
        {{QStringLiteral("--file=%f")}, {QStringLiteral("--file=%f"), package}},
    };
    for (const Case& c : cases) {
        const BRInstallerCommand command(QStringLiteral("installer"), c.arguments, {QStringLiteral("pkg")});
        EXPECT_EQ(command.argumentsFor(package), c.expected) << qPrintable(c.arguments.join(u' '));
    }
}

TEST(BRInstallerCommand, AcceptsOnlyItsPackageTypes)
{
    const BRInstallerCommand command(QStringLiteral("installer"), {},
                                     {QStringLiteral("pkg"), QStringLiteral("zip")});
    EXPECT_TRUE(command.acceptsPackage(QStringLiteral("/u/101.pkg")));
    // The extension is compared without regard to case, so "ZIP" matches "zip".
    EXPECT_TRUE(command.acceptsPackage(QStringLiteral("/u/101.ZIP")));
    EXPECT_FALSE(command.acceptsPackage(QStringLiteral("/u/101.exe")));
    // A path without an extension, like an empty one, matches no type.
    EXPECT_FALSE(command.acceptsPackage(QStringLiteral("/u/101")));
    EXPECT_FALSE(command.acceptsPackage(QString()));
}

TEST(BRInstallerCommand, ComesFromTheSettingsOrOpensWithTheDesktop)
{
    // Must name the same scope, organisation and application as fromSettings() reads, or the
    // values set below would have no effect.
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Freshet"),
                       QStringLiteral("sluicegate"));
    settings.clear();
    // Writes the change out before fromSettings() reads the settings.
    settings.sync();

    const BRInstallerCommand fallback = BRInstallerCommand::fromSettings();
    EXPECT_EQ(fallback.program(), QStringLiteral("xdg-open"));
    // No arguments are configured here, so the package path is the only one.
    EXPECT_EQ(fallback.argumentsFor(QStringLiteral("/u/1.pkg")), QStringList{QStringLiteral("/u/1.pkg")});
    EXPECT_TRUE(fallback.acceptsPackage(QStringLiteral("/u/1.pkg")));
    EXPECT_FALSE(fallback.acceptsPackage(QStringLiteral("/u/1.exe")));

    settings.setValue(QStringLiteral("Installer/Program"), QStringLiteral("/usr/bin/pkexec"));
    settings.setValue(
        QStringLiteral("Installer/Arguments"),
        QStringList{QStringLiteral("apt-get"), QStringLiteral("install"), QStringLiteral("%f")});
    settings.setValue(QStringLiteral("Installer/PackageTypes"), QStringList{QStringLiteral("deb")});
    settings.sync();

    const BRInstallerCommand configured = BRInstallerCommand::fromSettings();
    EXPECT_EQ(configured.program(), QStringLiteral("/usr/bin/pkexec"));
    EXPECT_EQ(
        configured.argumentsFor(QStringLiteral("/u/1.deb")),
        (QStringList{QStringLiteral("apt-get"), QStringLiteral("install"), QStringLiteral("/u/1.deb")}));
    EXPECT_TRUE(configured.acceptsPackage(QStringLiteral("/u/1.deb")));
    // Configured types replace the defaults instead of adding to them: pkg was accepted above and
    // no longer is.
    EXPECT_FALSE(configured.acceptsPackage(QStringLiteral("/u/1.pkg")));

    // Leaves no configured installer behind for later tests or runs.
    settings.clear();
    settings.sync();
}

} // namespace
