#include "common/br_PrivateFiles.h"

#include <QDir>
#include <QFile>

bool br_PrivateFiles::makeFolder(const QString& path)
{
    return !path.isEmpty() && QDir().mkpath(path) && QFile::setPermissions(path, kFolder);
}
