#pragma once

#include <QUrl>

#include "collections/col_DataSource.h"
#include "collections/col_ThumbnailCache.h"

// Makes an item of every supported graphic file and draws its thumbnails at the level-of-detail sizes:
// EPS through the program's PostScript renderer, PDF through the PDF reader, bitmaps through image
// reading at the reduced size. Thumbnails are kept in an 8 MiB cache under their image query; loads
// run outside the cache's lock, so two threads may load one thumbnail and the first stored stays.
class col_GraphicItemDataSource : public col_DataSource
{
public:
    static constexpr unsigned long kImageCacheBudget = 8388608;

    [[nodiscard]] bool shouldCreateItemForPath(const QString& path) const override;
    [[nodiscard]] std::shared_ptr<col_Item> createItemForPath(const QString& path) override;

    QImage imageForItem(col_Item& item, const QSizeF& size) override;
    QImage imageForQuery(const QUrl& query) override;
    QImage uncachedImageForItem(col_Item& item, const QSizeF& size) override;
    // Graphic items have no named thumbnails: reported, none.
    QImage imageForItem(col_Item& item, const QVariantMap& parameters) override;

    [[nodiscard]] QImage cachedImageForQuery(const QUrl& query) const;
    void cacheImage(const QImage& image, const QUrl& query);
    // Draws the thumbnail the query names; null (reported) when the file gives none.
    [[nodiscard]] static QImage loadImageForQuery(const QUrl& query);

private:
    col_ThumbnailCache mImageCache{kImageCacheBudget};
};
