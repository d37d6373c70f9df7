/*
 * Looks up interface texts in property lists that are loaded on first use and kept in a shared
 * cache until clearCache.
 */
#include "platform/StringTable.h"

#include <map>
#include <string>

#include <QCoreApplication>
#include <QDir>
#include <QVariantMap>

#include "platform/Bundle.h"
#include "platform/PropertyList.h"

namespace pf {

namespace {

std::map<std::string, QVariantMap>& tables()
{
    static std::map<std::string, QVariantMap> cache;
    return cache;
}

// The reference stays valid while other tables are added, since std::map does not move its
// entries, but not after clearCache.
const QVariantMap& table(const char* name)
{
    auto& cache = tables();
    const auto found = cache.find(name);
    if (found != cache.end())
        return found->second;
    QVariantMap entries;
    const QString path = QDir(Bundle::main().resourcesPath())
                             .filePath(QStringLiteral("Strings/%1.plist").arg(QLatin1String(name)));
    // A file that cannot be read leaves the table empty, and that is cached too, so it is not
    // tried again.
    if (const auto value = PropertyList::readFile(path))
        entries = value->toMap();
    return cache.emplace(name, std::move(entries)).first->second;
}

} // namespace

QString StringTable::string(const char* tableName, const QString& key, const QString& fallback)
{
    const QVariant text = table(tableName).value(key);
    if (!text.isValid())
        return fallback;
    const QByteArray source = text.toString().toUtf8();
    // The table's text serves as the source text, so it comes back unchanged where no translation
    // is installed.
    return QCoreApplication::translate(tableName, source.constData());
}

QString StringTable::commandName(const char* key)
{
    const QString name = QString::fromUtf8(key);
    return string(kCommandNames, name, name);
}

void StringTable::clearCache()
{
    tables().clear();
}

} // namespace pf
