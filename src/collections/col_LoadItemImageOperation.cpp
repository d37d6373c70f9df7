/*
 * Keeps the item and size of a thumbnail load behind one lock, and carries out the load for
 * template items. The work turns the weak item reference into a shared one first, so the item
 * lives until the work ends. No image is returned: it goes to the data source's cache, and the
 * item's status property tells observers how far the load is.
 */
#include "collections/col_LoadItemImageOperation.h"

#include <mutex>

#include <QDebug>

#include "collections/col_Item.h"
#include "collections/col_Property.h"
#include "collections/col_TemplateItemDataSource.h"

col_LoadItemImageOperation::col_LoadItemImageOperation(std::shared_ptr<col_Item> item, const QSizeF& size)
    : mItem(item), mSize(size)
{}

std::shared_ptr<col_Item> col_LoadItemImageOperation::item() const
{
    const std::lock_guard lock(mLock);
    return mItem.lock();
}

void col_LoadItemImageOperation::setItem(std::shared_ptr<col_Item> item)
{
    const std::lock_guard lock(mLock);
    mItem = item;
}

QSizeF col_LoadItemImageOperation::size() const
{
    const std::lock_guard lock(mLock);
    return mSize;
}

void col_LoadItemImageOperation::setSize(const QSizeF& size)
{
    const std::lock_guard lock(mLock);
    mSize = size;
}

void col_TemplateItemLoadImageOperation::main()
{
    const std::shared_ptr<col_Item> target = item();
    if (!target)
        return;
    const QString status = QString::fromLatin1(col_Property::kCEPImageLoadStatus);
    {
        // The monitor is held for the status change alone, so the load below does not block other
        // threads that need it.
        const std::lock_guard lock(target->monitor());
        target->setProperty(status, QString::fromLatin1(col_Property::kLoadStatusLoading));
    }
    // Without a source, or with one of another type, the cast gives null and only the status moves
    // on.
    if (const auto source = std::dynamic_pointer_cast<col_TemplateItemDataSource>(target->dataSource()))
        source->loadCacheWithImageForItem(*target, size());
    {
        const std::lock_guard lock(target->monitor());
        target->setProperty(status, QString::fromLatin1(col_Property::kLoadStatusLoadComplete));
    }
    qDebug().noquote() << QStringLiteral("LoadComplete: %1").arg(target->description());
}
