/*
 * Finds a module's file, in the installed place relative to the program or else at the build path,
 * and looks up one exported function in it.
 */
#include "platform/LoadableModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>

namespace pf {

QFunctionPointer resolveModuleEntry(const char* fileName, const char* buildPath, const char* entry)
{
    QStringList candidates;
    // applicationDirPath() needs an application object.
    if (QCoreApplication::instance()) {
        const QDir programDir(QCoreApplication::applicationDirPath());
        candidates << programDir.filePath(QStringLiteral("../lib/plumewick/") + QString::fromUtf8(fileName));
    }
    candidates << QString::fromUtf8(buildPath);
    for (const QString& candidate : candidates) {
        // The first existing file decides: if its entry cannot be resolved, the result is null and
        // later candidates are not tried.
        if (QFile::exists(candidate))
            return QLibrary(candidate).resolve(entry);
    }
    return nullptr;
}

} // namespace pf
