#include "platform/PrivateFile.h"

#include <QDir>
#include <QFileInfo>

namespace pf::PrivateFile {

bool openForAppend(QFile& file)
{
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append, kPermissions))
        return false;
    if (file.permissions() != kPermissions)
        file.setPermissions(kPermissions);
    return true;
}

bool ensure(const QString& path)
{
    const QFileInfo info(path);
    if (!info.dir().exists()) {
        // A folder made for the file is as private as the file.
        const QString folder = info.absolutePath();
        if (!QDir().mkpath(folder) || !QFile::setPermissions(folder, kPermissions | QFileDevice::ExeOwner))
            return false;
    }
    QFile file(path);
    return openForAppend(file);
}

} // namespace pf::PrivateFile
