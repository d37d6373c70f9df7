#pragma once

#include <QString>
#include <QVariant>

#include "foundation/cf_AutoRef.h"

namespace pf {
class Bundle;
}

// Property lists stored as resources ("<name>.plist") of the application bundle.
class cf_Resourcer
{
public:
    // A missing, unreadable or malformed resource is reported and gives an empty holder.
    static cf_AutoRef<QVariant> CreatePropertyList(const QString& name);
    static cf_AutoRef<QVariant> CreatePropertyList(const QString& name, const pf::Bundle& bundle);
    // Replaces an existing resource atomically; a resource that does not exist yet, or a value that
    // cannot be written, is reported and gives false.
    static bool SavePropertyList(const QString& name, const QVariant& propertyList);
    static bool SavePropertyList(const QString& name, const QVariant& propertyList, const pf::Bundle& bundle);
};
