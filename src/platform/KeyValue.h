#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>

class QObject;

// Reading and writing properties by string key path ("placement.xPos"), for the few places that name
// a property by text: alignment commands, select-all predicates, inspectors. Each component but the
// last must be a QObject-pointer property; the last is read or written with QObject::property /
// setProperty, so setters run (and register undo) as when called directly.
namespace kv {

// Keys an object answers beyond its declared properties (a site's extensible properties).
class UndefinedKeys
{
public:
    virtual ~UndefinedKeys() = default;
    // An invalid value when the object has none under the key.
    [[nodiscard]] virtual QVariant valueForUndefinedKey(const QString& key) const = 0;
    // An invalid value removes the key's value. False when the object takes no value under the key.
    virtual bool setValueForUndefinedKey(const QString& key, const QVariant& value) = 0;
};

// An invalid value when a component names nothing.
[[nodiscard]] QVariant value(const QObject* object, QStringView keyPath);
// False when a component names nothing or the value was refused.
bool setValue(QObject* object, QStringView keyPath, const QVariant& value);

} // namespace kv
