#pragma once

#include <optional>

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "foundation/ns_IndexPathExt.h"

// Defaults domains that live only while the program runs: the browse windows keep their selections
// there, per root collection. Main thread only.
namespace col_VolatileDefaults {

[[nodiscard]] bool hasDomain(const QString& name);
[[nodiscard]] QVariantMap domain(const QString& name);
// Replaces the domain (removed, then set anew).
void setDomain(const QString& name, const QVariantMap& values);
void removeDomain(const QString& name);

// An index path as a stored value, and back; an unreadable value gives nullopt.
[[nodiscard]] QVariant archiveIndexPath(const ns_IndexPathExt::IndexPath& path);
[[nodiscard]] std::optional<ns_IndexPathExt::IndexPath> unarchiveIndexPath(const QVariant& value);

} // namespace col_VolatileDefaults
