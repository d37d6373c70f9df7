#pragma once

#include <functional>

#include <QImage>
#include <QUrl>

#include "foundation/cf_ItemCache.h"

// A data source's in-memory thumbnails, kept under their image query within a byte budget. The cache
// locks itself; loads run outside its lock, so two threads may load one thumbnail and the first stored
// stays.
class col_ThumbnailCache
{
public:
    explicit col_ThumbnailCache(unsigned long budget) : mImages(budget) {}

    [[nodiscard]] QImage imageForQuery(const QUrl& query) const;
    void store(const QImage& image, const QUrl& query);
    // The cached thumbnail of the query, else the one `load` gives, stored; null (reported) when it
    // gives none.
    [[nodiscard]] QImage fetch(const QUrl& query, const std::function<QImage(const QUrl&)>& load);

    [[nodiscard]] const cf_ItemCache& images() const { return mImages; }

private:
    cf_ItemCache mImages;
};
