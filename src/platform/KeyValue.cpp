/*
 * Resolves a dotted property path through Qt's meta-object system, then reads or writes the
 * property at its end. Both entry points first walk to the object that owns the last component.
 * There a declared property takes precedence, and UndefinedKeys is asked only when the owner
 * declares none of that name.
 */
#include "platform/KeyValue.h"

#include <QMetaProperty>
#include <QObject>

namespace kv {

namespace {

// The object the path's last component belongs to, or null; `key` receives that component.
QObject* ownerOfLastKey(const QObject* object, QStringView keyPath, QString* key)
{
    const QList<QStringView> keys = keyPath.split(u'.');
    QObject* current = const_cast<QObject*>(object);
    for (qsizetype i = 0; current && i + 1 < keys.size(); ++i) {
        const QByteArray name = keys[i].toLatin1();
        // property() would also answer for dynamic properties; this test admits declared ones
        // only.
        if (current->metaObject()->indexOfProperty(name.constData()) < 0)
            return nullptr;
        // A null pointer, or a value that is no QObject pointer, ends the loop and makes the whole
        // lookup fail.
        current = current->property(name.constData()).value<QObject*>();
    }
    *key = keys.isEmpty() ? QString() : keys.back().toString();
    return key->isEmpty() ? nullptr : current;
}

} // namespace

QVariant value(const QObject* object, QStringView keyPath)
{
    QString key;
    const QObject* owner = ownerOfLastKey(object, keyPath, &key);
    if (!owner)
        return {};
    const QByteArray name = key.toLatin1();
    if (owner->metaObject()->indexOfProperty(name.constData()) >= 0)
        return owner->property(name.constData());
    if (const auto* undefined = dynamic_cast<const UndefinedKeys*>(owner))
        return undefined->valueForUndefinedKey(key);
    return {};
}

bool setValue(QObject* object, QStringView keyPath, const QVariant& value)
{
    QString key;
    QObject* owner = ownerOfLastKey(object, keyPath, &key);
    if (!owner)
        return false;
    const QByteArray name = key.toLatin1();
    const int index = owner->metaObject()->indexOfProperty(name.constData());
    if (index >= 0) {
        const QMetaProperty property = owner->metaObject()->property(index);
        // A declared but read-only property is refused here, without asking UndefinedKeys.
        return property.isWritable() && property.write(owner, value);
    }
    if (auto* undefined = dynamic_cast<UndefinedKeys*>(owner))
        return undefined->setValueForUndefinedKey(key, value);
    return false;
}

} // namespace kv
