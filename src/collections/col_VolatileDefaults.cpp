/*
 * Holds named value maps in one table in memory, and turns index paths into plain lists that such
 * a map can hold and back again.
 */
#include "collections/col_VolatileDefaults.h"

#include <QHash>

namespace col_VolatileDefaults {

namespace {

QHash<QString, QVariantMap>& domains()
{
    static QHash<QString, QVariantMap> all;
    return all;
}

} // namespace

bool hasDomain(const QString& name)
{
    return domains().contains(name);
}

// An unknown name gives an empty map, just as a domain stored empty does; hasDomain tells the two
// apart.
QVariantMap domain(const QString& name)
{
    return domains().value(name);
}

void setDomain(const QString& name, const QVariantMap& values)
{
    domains().remove(name);
    domains().insert(name, values);
}

void removeDomain(const QString& name)
{
    domains().remove(name);
}

QVariant archiveIndexPath(const ns_IndexPathExt::IndexPath& path)
{
    QVariantList list;
    for (const qsizetype index : path)
        list.append(qlonglong(index));
    return list;
}

// The path {2, 0} is stored as the list 2, 0. One negative or non-numeric entry rejects the whole
// path, while an empty list is valid and gives an empty path.
std::optional<ns_IndexPathExt::IndexPath> unarchiveIndexPath(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    ns_IndexPathExt::IndexPath path;
    for (const QVariant& entry : value.toList()) {
        bool ok = false;
        const qlonglong index = entry.toLongLong(&ok);
        if (!ok || index < 0)
            return std::nullopt;
        path.append(qsizetype(index));
    }
    return path;
}

} // namespace col_VolatileDefaults
