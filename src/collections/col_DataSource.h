#pragma once

#include <array>
#include <functional>
#include <memory>

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QVariantMap>

class col_Collection;
class col_Item;

// What a collection or an item asks of the source that made it. Every request is optional: the
// defaults answer nothing, so a collection whose source fills neither list never populates, and an
// item whose source makes no images shows none. Sources are held through std::shared_ptr by what
// they make; they hold nothing they made beyond handing it out.
class col_DataSource : public std::enable_shared_from_this<col_DataSource>
{
public:
    virtual ~col_DataSource();

    // Collections: fill the collection's lists on first use.
    virtual void populateSubcollectionsFor(col_Collection& collection);
    virtual void populateItemsFor(col_Collection& collection);
    // The folder a collection of this source stands for; empty when it has none.
    [[nodiscard]] virtual QString pathForCollection(const col_Collection& collection) const;

    // Items: images (null when there is none) and making items for the sources that delegate it.
    virtual QImage imageForItem(col_Item& item, const QSizeF& size);
    // The cached image a query names (see imageQueryFor), loaded and kept when missing. It reads no
    // item: a worker may ask it with a query made on the main thread. Null by default.
    virtual QImage imageForQuery(const QUrl& query);
    virtual QImage uncachedImageForItem(col_Item& item, const QSizeF& size);
    // The cached image, or null after scheduling a load; the caller asks again when the item's
    // load status reaches complete.
    virtual QImage asyncImageForItem(col_Item& item, const QSizeF& size);
    virtual QImage imageForItem(col_Item& item, const QVariantMap& parameters);
    [[nodiscard]] virtual bool shouldCreateItemForPath(const QString& path) const;
    [[nodiscard]] virtual std::shared_ptr<col_Item> createItemForPath(const QString& path);

    // Levels of detail: thumbnails are made and cached at the first of these sizes (the bound of
    // the larger side) that is at least the size asked for.
    static constexpr std::array<int, 3> sLODDimensions{128, 256, 512};
    [[nodiscard]] static int lodIndexForSize(const QSizeF& size);
    // The square size of an index; an index out of range is reported and gives an empty size.
    [[nodiscard]] static QSizeF sizeForLODIndex(int index);

    // The query naming one cached thumbnail: the item URL's text, "?" and the level of detail.
    [[nodiscard]] static QUrl imageQueryFor(const col_Item& item, const QSizeF& size);
    // The level of detail of a query; 0 when it has no query.
    [[nodiscard]] static int lodIndexFromQuery(const QUrl& query);

protected:
    // The one population rule of the tree-building sources: under the collection's monitor lock,
    // and only while its status under statusKey is "not loaded", mark it pending and run load
    // (which sets "loading", stores the list and sets "complete"). A list is built at most once,
    // and a collection made without a status never loads.
    static void populateOnce(col_Collection& collection, const char* statusKey,
                             const std::function<void()>& load);
};
