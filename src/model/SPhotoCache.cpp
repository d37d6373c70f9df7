/*
 * Answers requests for a photo at a given box size from a chain of caches. The encoded bytes
 * become a digest, the digest finds the photo's size, the size and box give the fitted size, and
 * that picks the whole photo or a scaled rendition. Photo does the missing work itself, KnownPhoto
 * and KeptPhoto look without decoding or scaling, and PhotoSoon queues Photo as work for later.
 * The caches share one non-recursive lock, so a method that holds it must not call DigestOf or
 * Decoded.
 */
#include "model/SPhotoCache.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include <QCryptographicHash>

#include "engine/graphics/cf_Image.h"
#include "engine/graphics/cf_PdfDrawing.h"

namespace {

// Cost in bytes, at least 1.
qsizetype CostOf(qsizetype bytes)
{
    // QCache adds up the costs against its limit, so an entry of cost 0 would never push anything
    // out.
    return std::max<qsizetype>(1, bytes);
}

} // namespace

SPhotoCache& SPhotoCache::Shared()
{
    static SPhotoCache cache;
    return cache;
}

QByteArray SPhotoCache::DigestOf(const QByteArray& encoded)
{
    // Only an owned buffer stays at its address while an entry keeps it; raw data may not.
    QByteArray held = encoded; // shares the buffer
    const bool owned = held.data_ptr().isMutable();
    const quintptr address = quintptr(encoded.constData());
    if (owned) {
        // Sharing the buffer makes any later writer detach, so the bytes at a kept address cannot
        // change and a matching address and size need no new hash.
        const std::lock_guard locker(mLock);
        if (const Content* known = mContents.object(address);
            known && known->encoded.constData() == encoded.constData() &&
            known->encoded.size() == encoded.size())
            return known->digest;
    }
    const QByteArray digest = QCryptographicHash::hash(encoded, QCryptographicHash::Blake2b_256);
    if (owned) {
        const std::lock_guard locker(mLock);
        mContents.insert(address, new Content{held, digest}, CostOf(encoded.size()));
    }
    return digest;
}

QImage SPhotoCache::Decoded(const QByteArray& digest, const QByteArray& encoded)
{
    {
        const std::lock_guard locker(mLock);
        if (const QImage* kept = mDecoded.object(digest))
            return *kept;
    }
    ++mDecodes;
    const QImage image = cf_Image::CreateImage(encoded, QString());
    // The lock was free during the decode, so two threads may decode the same photo; the later
    // insert replaces the earlier one.
    const std::lock_guard locker(mLock);
    // A failed decode is recorded too, as 0 x 0: a valid but empty size, which lets Photo answer
    // null next time without decoding again.
    mSizes.insert(digest, new QSize(image.size()));
    if (!image.isNull())
        mDecoded.insert(digest, new QImage(image), CostOf(image.sizeInBytes()));
    return image;
}

QSize SPhotoCache::FittedSize(const QSize& size, const QSizeF& box)
{
    // The larger ratio covers the box: 4000 x 3000 in a 400 x 400 box gives max(0.1, 0.133), so
    // 533 x 400. The size must not be empty, which callers check first.
    const double scale = std::max(box.width() / size.width(), box.height() / size.height());
    if (box.isEmpty() || !(scale < 1.0))
        return size;
    // A very flat photo could round to nothing: 1000 x 1 at scale 0.1 has height 0.1, which is
    // raised to 1.
    return QSize(std::max(1, int(std::lround(size.width() * scale))),
                 std::max(1, int(std::lround(size.height() * scale))));
}

QImage SPhotoCache::Photo(const QByteArray& encoded, const QSizeF& box, const QString& source)
{
    if (encoded.isEmpty())
        return QImage();
    const QByteArray digest = DigestOf(encoded);
    QSize size;
    {
        const std::lock_guard locker(mLock);
        if (!source.isEmpty())
            mSources.insert(source, new QByteArray(digest));
        if (const QSize* known = mSizes.object(digest))
            size = *known;
    }
    // A default QSize is -1 x -1 and so invalid, which here means the size is not known yet.
    if (!size.isValid())
        size = Decoded(digest, encoded).size();
    if (size.isEmpty())
        return QImage();

    const QSize fitted = FittedSize(size, box);
    if (fitted == size)
        return Decoded(digest, encoded);
    const RenditionKey key{digest, fitted};
    {
        const std::lock_guard locker(mLock);
        if (const QImage* kept = mRenditions.object(key))
            return *kept;
    }
    const QImage whole = Decoded(digest, encoded);
    if (whole.isNull())
        return QImage();
    ++mScalings;
    // Kept in the painter's own format, so that drawing it converts nothing.
    const QImage rendition =
        whole.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(whole.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                     : QImage::Format_RGB32);
    const std::lock_guard locker(mLock);
    mRenditions.insert(key, new QImage(rendition), CostOf(rendition.sizeInBytes()));
    return rendition;
}

QImage SPhotoCache::KnownPhoto(const QString& source, const QSizeF& box)
{
    // Held to the end because the pointers lead into the caches, where another thread's insert
    // could delete them; a lookup also reorders the cache.
    const std::lock_guard locker(mLock);
    const QByteArray* digest = mSources.object(source);
    if (!digest)
        return QImage();
    const QSize* size = mSizes.object(*digest);
    if (!size || size->isEmpty())
        return QImage();
    const QSize fitted = FittedSize(*size, box);
    const QImage* kept =
        fitted == *size ? mDecoded.object(*digest) : mRenditions.object(RenditionKey{*digest, fitted});
    return kept ? *kept : QImage();
}

std::optional<QImage> SPhotoCache::KeptPhoto(const QByteArray& encoded, const QSizeF& box)
{
    if (encoded.isEmpty())
        return QImage();
    // Done before locking, since DigestOf takes the same lock.
    const QByteArray digest = DigestOf(encoded);
    const std::lock_guard locker(mLock);
    const QSize* size = mSizes.object(digest);
    if (!size)
        return std::nullopt;
    if (size->isEmpty())
        return QImage(); // known not to decode
    const QSize fitted = FittedSize(*size, box);
    const QImage* kept =
        fitted == *size ? mDecoded.object(digest) : mRenditions.object(RenditionKey{digest, fitted});
    return kept ? std::optional<QImage>(*kept) : std::nullopt;
}

bool SPhotoCache::PhotoSoon(const QByteArray& encoded, const QSizeF& box, const QString& source)
{
    // The bytes may point into a record that goes with its document: the work keeps a copy of its own.
    const QByteArray owned(encoded.constData(), encoded.size());
    // The key names content and box, so the same photo wanted at another size is separate work.
    const QByteArray key = "photo:" + DigestOf(encoded).toHex() + ':' + QByteArray::number(box.width()) +
                           'x' + QByteArray::number(box.height());
    return cf_PdfDrawing::DrawSoon(
        key, [this, owned, box, source] { return !Photo(owned, box, source).isNull(); });
}

void SPhotoCache::Clear()
{
    const std::lock_guard locker(mLock);
    mContents.clear();
    mDecoded.clear();
    mSizes.clear();
    mRenditions.clear();
    mSources.clear();
    mDecodes = mScalings = 0;
}
