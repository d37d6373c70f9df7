/*
 * Finds the folder that holds Info.plist, reads that list in the constructor and answers
 * identifier, version and path questions from the result. The first call of main() runs
 * locateMainRoot() and keeps what it found, so a later change of the environment variable does not
 * move the bundle. Paths are built from the root on each call.
 */
#include "platform/Bundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "platform/PropertyList.h"

namespace pf {

namespace {

bool holdsInfoPlist(const QString& dir)
{
    // An unset variable gives an empty string, which QDir would take as the working directory, so
    // it is refused first.
    return !dir.isEmpty() && QFileInfo::exists(QDir(dir).filePath(QStringLiteral("Info.plist")));
}

} // namespace

Bundle::Bundle(const QString& root) : mRoot(QDir::cleanPath(root))
{
    QString error;
    if (auto info = PropertyList::readFile(QDir(mRoot).filePath(QStringLiteral("Info.plist")), &error)) {
        mInfo = info->toMap();
        mValid = true;
    }
}

// Never destroyed: workers that end with the program may still read it.
const Bundle& Bundle::main()
{
    static const Bundle& bundle = *new Bundle(locateMainRoot());
    return bundle;
}

QString Bundle::locateMainRoot()
{
    const QString fromEnv = qEnvironmentVariable("PLUMEWICK_BUNDLE");
    if (holdsInfoPlist(fromEnv))
        return fromEnv;
    // applicationDirPath() needs the application object; before one exists the search goes on to
    // the source tree.
    if (QCoreApplication::instance()) {
        const QString installed =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/plumewick"));
        if (holdsInfoPlist(installed))
            return installed;
    }
    const QString source = QStringLiteral(PW_SOURCE_BUNDLE_DIR);
    if (holdsInfoPlist(source))
        return source;
    return {};
}

QString Bundle::identifier() const
{
    return mInfo.value(QStringLiteral("CFBundleIdentifier")).toString();
}

QString Bundle::version() const
{
    return mInfo.value(QStringLiteral("CFBundleShortVersionString")).toString();
}

QString Bundle::resourcesPath() const
{
    // Without a root this would become a path relative to the working directory.
    return mRoot.isEmpty() ? QString() : QDir(mRoot).filePath(QStringLiteral("Resources"));
}

QString Bundle::sharedSupportPath() const
{
    return mRoot.isEmpty() ? QString() : QDir(mRoot).filePath(QStringLiteral("SharedSupport"));
}

QString Bundle::pathForResource(const QString& name, const QString& type) const
{
    if (mRoot.isEmpty() || name.isEmpty())
        return {};
    // "logo" with "png" gives "logo.png".
    const QString file = type.isEmpty() ? name : name + QLatin1Char('.') + type;
    // A resource name never leaves the Resources folder.
    if (file.contains(QLatin1Char('/')) || file == QLatin1String("..") || file == QLatin1String("."))
        return {};
    const QString path = QDir(resourcesPath()).filePath(file);
    return QFileInfo::exists(path) ? path : QString();
}

} // namespace pf
