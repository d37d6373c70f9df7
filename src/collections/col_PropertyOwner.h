#pragma once

#include <mutex>

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "platform/KeyValue.h"

// What collections and items share: the bag of extensible properties and the monitor lock.
//
// Loader threads write an item's load status while the interface reads it, so the bag has a lock of
// its own, held only for the store or the read. The monitor lock (recursive) serialises longer steps
// on one object: the population of a collection's lists, the scheduling of an item's thumbnail load.
// propertyChanged is emitted on the thread that stored the value, after the store and with no lock
// held; receivers on another thread get it queued.
class col_PropertyOwner : public QObject, public kv::UndefinedKeys
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName)
public:
    // The stored value; an invalid variant when the key is absent. A key set to nothing reads as the
    // null object: a valid variant of type std::nullptr_t.
    [[nodiscard]] QVariant propertyForKey(const QString& key) const;
    [[nodiscard]] bool hasProperty(const QString& key) const;
    // An invalid value is stored as the null object, so the key then reads as present.
    void setProperty(const QString& key, const QVariant& value);
    // Removes the entry without announcing it.
    void removePropertyForKey(const QString& key);

    // Bindings read any property and write only those present in the bag.
    [[nodiscard]] QVariant valueForUndefinedKey(const QString& key) const override;
    bool setValueForUndefinedKey(const QString& key, const QVariant& value) override;

    std::recursive_mutex& monitor() const { return mMonitor; }

    // The object's display name.
    [[nodiscard]] QString name() const;
    void setName(const QString& name);
    // The name, as the description of a collection or an item.
    [[nodiscard]] QString description() const { return name(); }

    // The null object stored for a property set to nothing.
    static QVariant nullObject();
    static bool isNullObject(const QVariant& value);

signals:
    void propertyChanged(const QString& key);

protected:
    col_PropertyOwner() = default;

private:
    mutable std::mutex mBagLock;
    mutable std::recursive_mutex mMonitor;
    QVariantMap mExtensibleProperties;
    QString mName = QStringLiteral("");
};
