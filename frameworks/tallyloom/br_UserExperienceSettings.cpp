/*
 * Gathers the settings for usage logs from the main bundle's info values, the user's environment
 * and the system's account database. Only the two web-service values have built-in replacements
 * here; the bundle's other values are passed on as found.
 */
#include "tallyloom/br_UserExperienceSettings.h"

#include <pwd.h>
#include <unistd.h>

#include <QDir>

#include "platform/Bundle.h"
#include "tallyloom/UserExperienceContants.h"

br_UserExperienceSettings br_UserExperienceSettings::fromMainBundle()
{
    const pf::Bundle& bundle = pf::Bundle::main();
    br_UserExperienceSettings settings;
    settings.bundleName = bundle.infoValue(QStringLiteral("CFBundleName")).toString();
    settings.bundleVersion = bundle.infoValue(QStringLiteral("CFBundleVersion")).toString();
    settings.productID = bundle.infoValue(QLatin1String(kProductIDKey));
    settings.logsRoot = userLogsFolder();
    settings.userName = loginName();
    settings.logFileFormat = QLatin1String(UserExperienceContants::logFileFormat);
    const QString url = bundle.infoValue(QLatin1String(kBRUserExperienceWebServiceURLSetting)).toString();
    settings.serviceURL = QUrl(url.isEmpty() ? QLatin1String(kBRUserExperienceWebServiceURL) : url);
    const QString ns = bundle.infoValue(QLatin1String(kBRUserExperienceNamespaceSetting)).toString();
    settings.serviceNamespace = ns.isEmpty() ? QLatin1String(kBRUserExperienceActionMethodNameSpaceKey) : ns;
    return settings;
}

QString br_UserExperienceSettings::userLogsFolder()
{
    // An unset, empty or relative value is ignored, because a relative one would move with the
    // working directory.
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (QDir::isAbsolutePath(state))
        return QDir::cleanPath(state);
    const QString home = QDir::homePath();
    // An empty home yields a null string; QDir would take an empty path as the current folder.
    return home.isEmpty() ? QString() : QDir(home).filePath(QStringLiteral(".local/state"));
}

QString br_UserExperienceSettings::loginName()
{
    // The effective user's account entry wins over USER, which the parent process can change or
    // leave out.
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}
