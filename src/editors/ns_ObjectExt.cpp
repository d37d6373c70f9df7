#include "editors/ns_ObjectExt.h"

#include <QVariant>

namespace ns_ObjectExt {

QObject* unwrapControllerProxyForClass(QObject* object, const QMetaObject& cls)
{
    if (!object || object->metaObject()->inherits(&cls))
        return object;
    // An object without the property gives an invalid QVariant, whose value here is a null
    // pointer.
    auto* held = object->property("self").value<QObject*>();
    if (held && held->metaObject()->inherits(&cls))
        return held;
    return object;
}

} // namespace ns_ObjectExt
