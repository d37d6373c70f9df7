/*
 * Derives the per-user paths of the update state from a bundle identifier and checks names and
 * paths against them. The path functions only compose text and create nothing; they answer an
 * empty string when the identifier is refused or the platform names no base folder, so callers
 * must test for that.
 */
#include "freshet/BRUpdateLocations.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

constexpr const char* kVendorFolder = "Freshet";
constexpr const char* kUpdateFolderName = "Update";
constexpr const char* kPreferenceSuffix = ".updates.json";

} // namespace

bool BRUpdateLocations::isValidBundleId(const QString& bundleId)
{
    // One character from the first class, then up to 199 more. At 200 characters the preference
    // file name has 213 with its suffix, which leaves room for ".lock" within the usual 255-byte
    // limit. The pattern alone would let "com..app" through, hence the separate test for "..".
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9._-]{0,199}$"));
    return pattern.match(bundleId).hasMatch() && !bundleId.contains(QLatin1String(".."));
}

QString BRUpdateLocations::preferenceFolder()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config.isEmpty() ? QString() : QDir(config).filePath(QLatin1String(kVendorFolder));
}

QString BRUpdateLocations::preferenceFile(const QString& bundleId)
{
    const QString folder = preferenceFolder();
    if (folder.isEmpty() || !isValidBundleId(bundleId))
        return {};
    // For example, "org.example.app" gives Freshet/org.example.app.updates.json below the
    // configuration folder.
    return QDir(folder).filePath(bundleId + QLatin1String(kPreferenceSuffix));
}

QString BRUpdateLocations::updateFolder(const QString& bundleId)
{
    const QString caches = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (caches.isEmpty() || !isValidBundleId(bundleId))
        return {};
    return QDir(caches).filePath(bundleId + QLatin1Char('/') + QLatin1String(kUpdateFolderName));
}

bool BRUpdateLocations::isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') &&
           std::none_of(name.cbegin(), name.cend(),
                        [](QChar c) { return c.category() == QChar::Other_Control; });
}

bool BRUpdateLocations::isInUpdateFolder(const QString& path, const QString& bundleId)
{
    const QString folder = updateFolder(bundleId);
    if (folder.isEmpty() || path.isEmpty())
        return false;
    // Cleaning first resolves ".." and doubled slashes, so folder/x/../a.pkg counts as inside,
    // while folder/sub/a.pkg does not because its parent is folder/sub. A relative path is
    // refused, since absolutePath() would resolve it against the current directory. The comparison
    // is textual; the file need not exist.
    const QFileInfo info(QDir::cleanPath(path));
    return info.isAbsolute() && info.absolutePath() == QDir::cleanPath(folder);
}
