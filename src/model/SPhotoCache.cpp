#include "model/SPhotoCache.h"

#include <algorithm>
#include <cmath>

#include <QCryptographicHash>

#include "engine/graphics/cf_Image.h"

namespace {

// Cost in bytes, at least 1.
qsizetype CostOf(qsizetype bytes)
{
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
        if (const Content* known = mContents.object(address);
            known && known->encoded.constData() == encoded.constData() &&
            known->encoded.size() == encoded.size())
            return known->digest;
    }
    const QByteArray digest = QCryptographicHash::hash(encoded, QCryptographicHash::Blake2b_256);
    if (owned)
        mContents.insert(address, new Content{held, digest}, CostOf(encoded.size()));
    return digest;
}

QImage SPhotoCache::Decoded(const QByteArray& digest, const QByteArray& encoded)
{
    if (const QImage* kept = mDecoded.object(digest))
        return *kept;
    ++mDecodes;
    const QImage image = cf_Image::CreateImage(encoded, QString());
    mSizes.insert(digest, new QSize(image.size()));
    if (!image.isNull())
        mDecoded.insert(digest, new QImage(image), CostOf(image.sizeInBytes()));
    return image;
}

QSize SPhotoCache::FittedSize(const QSize& size, const QSizeF& box)
{
    const double scale = std::min(box.width() / size.width(), box.height() / size.height());
    if (box.isEmpty() || !(scale < 1.0))
        return size;
    return QSize(std::max(1, int(std::lround(size.width() * scale))),
                 std::max(1, int(std::lround(size.height() * scale))));
}

QImage SPhotoCache::Photo(const QByteArray& encoded, const QSizeF& box, const QString& source)
{
    if (encoded.isEmpty())
        return QImage();
    const QByteArray digest = DigestOf(encoded);
    if (!source.isEmpty())
        mSources.insert(source, new QByteArray(digest));
    QSize size;
    if (const QSize* known = mSizes.object(digest))
        size = *known;
    else
        size = Decoded(digest, encoded).size();
    if (size.isEmpty())
        return QImage();

    const QSize fitted = FittedSize(size, box);
    if (fitted == size)
        return Decoded(digest, encoded);
    const RenditionKey key{digest, fitted};
    if (const QImage* kept = mRenditions.object(key))
        return *kept;
    const QImage whole = Decoded(digest, encoded);
    if (whole.isNull())
        return QImage();
    ++mScalings;
    // Kept in the painter's own format, so that drawing it converts nothing.
    const QImage rendition =
        whole.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(whole.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                     : QImage::Format_RGB32);
    mRenditions.insert(key, new QImage(rendition), CostOf(rendition.sizeInBytes()));
    return rendition;
}

QImage SPhotoCache::KnownPhoto(const QString& source, const QSizeF& box)
{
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

void SPhotoCache::Clear()
{
    mContents.clear();
    mDecoded.clear();
    mSizes.clear();
    mRenditions.clear();
    mSources.clear();
    mDecodes = mScalings = 0;
}
