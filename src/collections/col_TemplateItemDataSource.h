#pragma once

#include <memory>
#include <mutex>

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include "collections/col_DataSource.h"
#include "collections/col_ThumbnailCache.h"

// Makes the item of each template file and answers its thumbnails. A thumbnail is never rendered
// here: it is read from what the document stores (native, sibling or legacy format) at one of the
// three levels of detail and kept in an 8 MiB cache of this source, so each template tree has its own.
// A request for one panel's thumbnail (parameters) may generate the template's thumbnails once into
// a resource document in the user's caches folder. Any thread may ask; loads run without the cache's
// lock, and the first image stored for a query stays.
class col_TemplateItemDataSource : public col_DataSource
{
public:
    static constexpr unsigned long kImageCacheBudget = 8388608;
    // The extension of the cached resource documents, where the type table declares none.
    static constexpr char kResourceDocumentExtension[] = "plwr";

    // Templates lie in the bundle at bundleRoot (the main bundle's when empty); the disk cache of
    // generated thumbnails names them by their path relative to it.
    explicit col_TemplateItemDataSource(const QString& bundleRoot = QString());
    ~col_TemplateItemDataSource() override;

    // An existing file, no folder, of a document type the application opens.
    [[nodiscard]] bool shouldCreateItemForPath(const QString& path) const override;
    // Named by the file name without its extension, with its URL, its thumbnail not loaded.
    std::shared_ptr<col_Item> createItemForPath(const QString& path) override;

    QImage imageForItem(col_Item& item, const QSizeF& size) override;
    QImage imageForQuery(const QUrl& query) override;
    QImage uncachedImageForItem(col_Item& item, const QSizeF& size) override;
    QImage asyncImageForItem(col_Item& item, const QSizeF& size) override;
    QImage imageForItem(col_Item& item, const QVariantMap& parameters) override;

    // Schedules a load on the process's operation queue unless one is pending for the item.
    void asyncLoadImageForItem(col_Item& item, const QSizeF& size);
    // Loads the image for the size and caches it: the work of a load operation.
    void loadCacheWithImageForItem(col_Item& item, const QSizeF& size);

    using col_DataSource::imageQueryFor;
    // The item's URL with the parameters as its query; the plain URL without parameters. An item
    // without URL is reported and gives an empty URL.
    [[nodiscard]] static QUrl imageQueryFor(const col_Item& item, const QVariantMap& parameters);
    [[nodiscard]] QImage cachedImageForQuery(const QUrl& query) const;
    void cacheImage(const QImage& image, const QUrl& query);
    // The stored thumbnail of the query's size, or a larger stored one scaled down to it; null
    // (reported) when the file has none.
    [[nodiscard]] QImage loadImageForQuery(const QUrl& query);
    // The stored thumbnail the query's parameters name, from the document or the disk cache.
    [[nodiscard]] QImage loadImageForQueryEx(const QUrl& query);

    // The disk-cache file of a template in the bundle; empty (reported) outside the bundle. Its name
    // digests the template's relative path, size and modification time, so a changed template gets
    // new thumbnails.
    [[nodiscard]] QString resourceCachePathForPath(const QString& path) const;
    // The bytes of a resource document holding the template's thumbnails; empty (reported) when
    // the template cannot be read.
    [[nodiscard]] static QByteArray generateResourceDocumentDataForLayout(const QUrl& url);

    [[nodiscard]] const cf_ItemCache& imageCache() const { return mImageCache.images(); }

private:
    QImage readStoredThumbnail(const QString& path, const QString& type, int side);

    const QString mBundleRoot;
    // The cache locks itself; this lock keeps legacy containers parsed one at a time.
    std::mutex mLegacyParseLock;
    col_ThumbnailCache mImageCache;
};
