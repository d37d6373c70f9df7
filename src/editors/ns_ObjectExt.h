#pragma once

#include <QMetaObject>
#include <QObject>

// What the editors add to every object.
namespace ns_ObjectExt {

// The object a binding handed over, as the class asked for: the object itself when it is of the class;
// else the object its "self" property holds (a stand-in for a controller's selection) when that one is;
// else the object unchanged.
[[nodiscard]] QObject* unwrapControllerProxyForClass(QObject* object, const QMetaObject& cls);

// Typed form: null unless the unwrapped object is a T.
template <class T> [[nodiscard]] T* unwrapControllerProxyForClass(QObject* object)
{
    return qobject_cast<T*>(unwrapControllerProxyForClass(object, T::staticMetaObject));
}

} // namespace ns_ObjectExt
