/*
 * Keeps pictures under the fully encoded text of their query, the same key for storing and
 * finding. A fetch looks in the cache first and calls the loader only on a miss.
 */
#include "collections/col_ThumbnailCache.h"

#include <cstdint>

#include "foundation/cf_Failure.h"

QImage col_ThumbnailCache::imageForQuery(const QUrl& query) const
{
    const cf_AutoRef<QVariant> cached = mImages.ItemForKey(query.toString(QUrl::FullyEncoded));
    return cached ? cached->value<QImage>() : QImage();
}

// The cost of an entry is its size in bytes: 128 by 128 pixels at 4 bytes each count 512 x 128 =
// 65536.
void col_ThumbnailCache::store(const QImage& image, const QUrl& query)
{
    if (!image.isNull())
        mImages.AddItem(query.toString(QUrl::FullyEncoded), QVariant::fromValue(image),
                        std::uint32_t(image.bytesPerLine()) * std::uint32_t(image.height()));
}

QImage col_ThumbnailCache::fetch(const QUrl& query, const std::function<QImage(const QUrl&)>& load)
{
    return CF_GUARDED(QImage(), [&] {
        if (QImage cached = imageForQuery(query); !cached.isNull())
            return cached;
        const QImage image = load(query);
        // Failing before the store keeps a null picture out of the cache, so the next fetch of
        // this query loads again.
        CF_FAIL_IF(image.isNull());
        store(image, query);
        return image;
    });
}
