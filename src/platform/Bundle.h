#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace pf {

// The application bundle: the folder holding Info.plist, Resources/ and SharedSupport/.
// Found through $PLUMEWICK_BUNDLE, else ../share/plumewick beside the executable, else the
// source tree's bundle/ (for builds run from the build tree).
class Bundle
{
public:
    explicit Bundle(const QString& root);

    // The process's bundle, located on first use.
    static const Bundle& main();

    // The folder main() would use; empty when none of the candidates holds an Info.plist.
    static QString locateMainRoot();

    QString root() const { return mRoot; }
    bool isValid() const { return mValid; }

    const QVariantMap& infoDictionary() const { return mInfo; }
    QVariant infoValue(const QString& key) const { return mInfo.value(key); }
    QString identifier() const;
    QString version() const;

    QString resourcesPath() const;
    QString sharedSupportPath() const;

    // Path of Resources/<name>.<type> (or <name> when type is empty); empty when no such file exists.
    QString pathForResource(const QString& name, const QString& type) const;

private:
    QString mRoot;
    QVariantMap mInfo;
    bool mValid = false;
};

} // namespace pf
