/*
 * Gives the base answers of a data source, which are null, false or empty, and the helpers that
 * sources share. A wanted size becomes an index into sLODDimensions, which imageQueryFor appends
 * to the item's URL and lodIndexFromQuery reads back. populateOnce decides whether a source's
 * loader runs for a collection, going by the status stored on that collection.
 */
#include "collections/col_DataSource.h"

#include <algorithm>
#include <mutex>

#include "collections/col_Collection.h"
#include "collections/col_Item.h"
#include "collections/col_Property.h"
#include "foundation/cf_Failure.h"

col_DataSource::~col_DataSource() = default;

void col_DataSource::populateSubcollectionsFor(col_Collection&) {}

void col_DataSource::populateItemsFor(col_Collection&) {}

QString col_DataSource::pathForCollection(const col_Collection&) const
{
    return {};
}

QImage col_DataSource::imageForItem(col_Item&, const QSizeF&)
{
    return {};
}

QImage col_DataSource::imageForQuery(const QUrl&)
{
    return {};
}

QImage col_DataSource::uncachedImageForItem(col_Item&, const QSizeF&)
{
    return {};
}

QImage col_DataSource::asyncImageForItem(col_Item&, const QSizeF&)
{
    return {};
}

QImage col_DataSource::imageForItem(col_Item&, const QVariantMap&)
{
    return {};
}

bool col_DataSource::shouldCreateItemForPath(const QString&) const
{
    return false;
}

std::shared_ptr<col_Item> col_DataSource::createItemForPath(const QString&)
{
    return {};
}

int col_DataSource::lodIndexForSize(const QSizeF& size)
{
    // The larger side decides: 300 by 200 gives a bound of 300 and index 2 (512), while 128.9 is
    // cut to 128 and stays at index 0. The limits 0 and 1e9 keep the cast in range for negative
    // and huge sizes.
    const qreal larger = std::max<qreal>(0, std::max(size.width(), size.height()));
    // Truncated as an unsigned value; anything past the largest size gets the largest.
    const auto bound = static_cast<unsigned long>(std::min<qreal>(larger, 1e9));
    for (std::size_t index = 0; index < sLODDimensions.size(); ++index) {
        if (static_cast<unsigned long>(sLODDimensions[index]) >= bound)
            return int(index);
    }
    return int(sLODDimensions.size()) - 1;
}

QSizeF col_DataSource::sizeForLODIndex(int index)
{
    return CF_GUARDED(QSizeF(), [&] {
        CF_FAIL_IF(index < 0 || index >= int(sLODDimensions.size()));
        const int side = sLODDimensions[std::size_t(index)];
        return QSizeF(side, side);
    });
}

QUrl col_DataSource::imageQueryFor(const col_Item& item, const QSizeF& size)
{
    const QUrl url = item.propertyForKey(QString::fromLatin1(col_Property::kCEPNUrl)).toUrl();
    // A URL ending in a.png, asked for at 200 by 100, then ends in a.png?1.
    return QUrl(url.toString(QUrl::FullyEncoded) + QLatin1Char('?') + QString::number(lodIndexForSize(size)));
}

int col_DataSource::lodIndexFromQuery(const QUrl& query)
{
    // Text that is no number also gives 0, as toInt does on failure.
    return query.hasQuery() ? query.query().toInt() : 0;
}

void col_DataSource::populateOnce(col_Collection& collection, const char* statusKey,
                                  const std::function<void()>& load)
{
    const std::lock_guard lock(collection.monitor());
    const QString key = QString::fromLatin1(statusKey);
    if (collection.propertyForKey(key).toString() != QLatin1String(col_Property::kLoadStatusNotLoaded))
        return;
    // The status changes before load runs and under the same lock, so a thread that waited for the
    // monitor finds another status and returns.
    collection.setProperty(key, QString::fromLatin1(col_Property::kLoadStatusPendingLoad));
    load();
}
