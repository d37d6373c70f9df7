/*
 * Looks up the user's standard folders through Qt, with one helper that the three lookups by
 * location share.
 */
#include "platform/SpecialFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace pf::SpecialFolders {

namespace {

QString folder(QStandardPaths::StandardLocation location, bool createIfMissing)
{
    const QString path = QStandardPaths::writableLocation(location);
    if (path.isEmpty())
        return {};
    // An empty path also reports that the folder could not be made, so callers check one result.
    // Without createIfMissing, the path returned may not exist yet.
    if (createIfMissing && !QDir().mkpath(path))
        return {};
    return path;
}

} // namespace

QString documents(bool createIfMissing)
{
    return folder(QStandardPaths::DocumentsLocation, createIfMissing);
}

QString pictures(bool createIfMissing)
{
    return folder(QStandardPaths::PicturesLocation, createIfMissing);
}

QString caches(bool createIfMissing)
{
    return folder(QStandardPaths::GenericCacheLocation, createIfMissing);
}

QString temporary()
{
    return QDir::tempPath();
}

} // namespace pf::SpecialFolders
