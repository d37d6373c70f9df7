#pragma once

#include <chrono>

#include <QString>
#include <QUrl>
#include <QVariant>

// Where the library keeps its logs, what it writes into their headers and where it sends them.
// fromMainBundle() reads the application's bundle and the user's folders; tests fill their own.
struct br_UserExperienceSettings
{
    // The bundle's CFBundleName, CFBundleVersion and "ProductID"; a null or invalid value is missing.
    QString bundleName;
    QString bundleVersion;
    QVariant productID;
    // The user's Logs folder; the library works in its "BrellinorLog" subfolder.
    QString logsRoot;
    // The login name, which names the user identifier file.
    QString userName;
    // "Xml", "Binary" or anything else for no log at all.
    QString logFileFormat;
    QUrl serviceURL;
    QString serviceNamespace;
    std::chrono::milliseconds serviceTimeout{30000};

    static br_UserExperienceSettings fromMainBundle();
    // $XDG_STATE_HOME, else ~/.local/state.
    static QString userLogsFolder();
    static QString loginName();
};
