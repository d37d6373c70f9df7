#pragma once

#include <QString>

#include "freshet/BRFreshetExport.h"

// Where the update state of an application lives. Everything is per user and keyed by the
// application's bundle identifier, which therefore has to be a safe file name.
class BR_FRESHET_EXPORT BRUpdateLocations
{
public:
    // A reverse-DNS identifier: letters, digits, '.', '-' and '_', not beginning with '.' or '-'.
    static bool isValidBundleId(const QString& bundleId);

    // The folder (mode 0700) holding the shared update preferences of every application.
    static QString preferenceFolder();
    // The shared update preferences of one application; empty for an invalid identifier.
    static QString preferenceFile(const QString& bundleId);
    // The folder that downloaded packages of one application go to; empty for an invalid identifier.
    static QString updateFolder(const QString& bundleId);
    // A name that stays inside its folder and shows as it is: not empty, not "." or "..", no '/' and
    // no control character.
    static bool isPlainFileName(const QString& name);
    // True when path names a file directly inside updateFolder(bundleId).
    static bool isInUpdateFolder(const QString& path, const QString& bundleId);
};
