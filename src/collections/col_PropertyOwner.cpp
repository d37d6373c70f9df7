/*
 * Stores an object's name and its keyed properties behind one short lock. Invalid values become
 * the null object on the way in, which lets readers tell a key set to nothing from an absent one.
 */
#include "collections/col_PropertyOwner.h"

#include <mutex>

QVariant col_PropertyOwner::propertyForKey(const QString& key) const
{
    const std::lock_guard lock(mBagLock);
    return mExtensibleProperties.value(key);
}

bool col_PropertyOwner::hasProperty(const QString& key) const
{
    const std::lock_guard lock(mBagLock);
    return mExtensibleProperties.contains(key);
}

void col_PropertyOwner::setProperty(const QString& key, const QVariant& value)
{
    {
        const std::lock_guard lock(mBagLock);
        mExtensibleProperties.insert(key, value.isValid() ? value : nullObject());
    }
    // The lock's scope has ended by now. A directly connected receiver may read the bag at once,
    // and since mBagLock is not recursive, emitting under it would deadlock.
    emit propertyChanged(key);
}

void col_PropertyOwner::removePropertyForKey(const QString& key)
{
    const std::lock_guard lock(mBagLock);
    mExtensibleProperties.remove(key);
}

QVariant col_PropertyOwner::valueForUndefinedKey(const QString& key) const
{
    return propertyForKey(key);
}

bool col_PropertyOwner::setValueForUndefinedKey(const QString& key, const QVariant& value)
{
    // A key set to nothing is present and can be written; an absent key is refused.
    if (!hasProperty(key))
        return false;
    setProperty(key, value);
    return true;
}

QString col_PropertyOwner::name() const
{
    const std::lock_guard lock(mBagLock);
    return mName;
}

void col_PropertyOwner::setName(const QString& name)
{
    // The name lives outside the bag, so changing it emits no propertyChanged.
    const std::lock_guard lock(mBagLock);
    mName = name;
}

QVariant col_PropertyOwner::nullObject()
{
    return QVariant::fromValue(nullptr);
}

bool col_PropertyOwner::isNullObject(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<std::nullptr_t>();
}
