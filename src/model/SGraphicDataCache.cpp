#include "model/SGraphicDataCache.h"

#include <mutex>
#include <QUrl>

#include "engine/epsdap/mw_EPSDapGraphicConverter.h"
#include "engine/graphics/cf_Image.h"
#include "engine/graphics/cf_PdfDrawing.h"

namespace {

// Cost in bytes, at least 1 so that empty results are kept too (a failed conversion is not retried).
qsizetype CostOf(qsizetype bytes)
{
    return std::max<qsizetype>(1, bytes);
}

// What a decoded picture costs: its pixels, and an eighth of the bytes it was decoded from. Those are the
// graphic's own, shared by the key; counted whole, a page of large photos would not fit beside their
// pictures and each decode would push out another. The eighth bounds what keys keep alive once their
// graphics are gone.
qsizetype DecodedCost(const QByteArray& encoded, const QImage& image)
{
    return CostOf(encoded.size() / 8 + image.sizeInBytes());
}

} // namespace

SGraphicDataCache::SGraphicDataCache(qsizetype maxBytes)
    : mFiles(maxBytes), mConverted(maxBytes), mDecoded(maxBytes), mReduced(maxBytes)
{}

SGraphicDataCache& SGraphicDataCache::Shared()
{
    static SGraphicDataCache cache;
    return cache;
}

mw_Graphic::ImageData SGraphicDataCache::ImageForPath(const QString& path)
{
    {
        const std::lock_guard locker(mLock);
        if (const mw_Graphic::ImageData* cached = mFiles.object(path))
            return *cached;
    }
    mw_Graphic::ImageData data;
    if (std::unique_ptr<mw_Graphic> graphic = mw_Graphic::CreateResource(QUrl::fromLocalFile(path), nullptr))
        data = graphic->GetImageData();
    const qsizetype cost = CostOf(data.data.size());
    const std::lock_guard locker(mLock);
    mFiles.insert(path, new mw_Graphic::ImageData(data), cost);
    return data;
}

QByteArray SGraphicDataCache::DapForEPS(const QByteArray& eps)
{
    {
        const std::lock_guard locker(mLock);
        if (const QByteArray* cached = mConverted.object(eps))
            return *cached;
    }
    ++mConversions;
    const QByteArray dap = mw_EPSDapGraphicConverter::ConvertEPS(eps, QString(), 0);
    const std::lock_guard locker(mLock);
    mConverted.insert(eps, new QByteArray(dap), CostOf(eps.size() + dap.size()));
    return dap;
}

QImage SGraphicDataCache::ImageForData(const QByteArray& encoded)
{
    {
        const std::lock_guard locker(mLock);
        if (const QImage* cached = mDecoded.object(encoded))
            return *cached;
    }
    ++mDecodes;
    const QImage image = cf_Image::CreateImage(encoded, QString());
    {
        const std::lock_guard locker(mLock);
        mDecoded.insert(encoded, new QImage(image), DecodedCost(encoded, image));
    }
    KeepReducedCopy(encoded, image);
    return image;
}

void SGraphicDataCache::KeepReducedCopy(const QByteArray& encoded, const QImage& whole)
{
    if (whole.isNull() || cf_Image::ReductionFor(encoded, QSize(1, 1)) != kKeptReduction)
        return;
    std::pair<QByteArray, int> key(encoded, kKeptReduction);
    {
        const std::lock_guard locker(mLock);
        if (mReduced.contains(key))
            return;
    }
    // The same pixels a decode at that reduction gives: a drawing then does not depend on what the cache
    // held.
    const QImage reduced = cf_Image::ReducedLikeDecode(encoded, whole, kKeptReduction);
    if (reduced.isNull())
        return;
    const std::lock_guard locker(mLock);
    mReduced.insert(std::move(key), new QImage(reduced), DecodedCost(encoded, reduced));
}

std::optional<QImage> SGraphicDataCache::Kept(const QByteArray& encoded, int reduction) const
{
    // A reduced request is answered by its reduction alone, never by the whole image: pictures drawn from
    // either differ slightly, and what a drawing shows must not depend on what the cache held.
    if (reduction > 1) {
        if (const QImage* cached = mReduced.object(std::pair<QByteArray, int>(encoded, reduction)))
            return *cached;
        return std::nullopt;
    }
    if (const QImage* whole = mDecoded.object(encoded))
        return *whole;
    return std::nullopt;
}

QImage SGraphicDataCache::ImageForData(const QByteArray& encoded, const QSize& minimum)
{
    const int reduction = cf_Image::ReductionFor(encoded, minimum);
    {
        const std::lock_guard locker(mLock);
        if (std::optional<QImage> kept = Kept(encoded, reduction))
            return *std::move(kept);
    }
    if (reduction <= 1)
        return ImageForData(encoded);
    ++mDecodes;
    const QImage image = cf_Image::CreateReducedImage(encoded, reduction);
    const std::lock_guard locker(mLock);
    mReduced.insert({encoded, reduction}, new QImage(image), DecodedCost(encoded, image));
    return image;
}

std::optional<QImage> SGraphicDataCache::KeptImageForData(const QByteArray& encoded, const QSize& minimum)
{
    const int reduction = cf_Image::ReductionFor(encoded, minimum);
    const std::lock_guard locker(mLock);
    return Kept(encoded, reduction);
}

bool SGraphicDataCache::DecodeSoon(const QByteArray& encoded, const QSize& minimum)
{
    // Bytes that point into a record going with its document are copied for the work; bytes of their own
    // are shared with it: a page of large photos would otherwise hold each one twice while it waits.
    QByteArray owned = encoded;
    if (!owned.data_ptr().isMutable())
        owned = QByteArray(encoded.constData(), encoded.size());
    const QByteArray key = "bitmap:" + QByteArray::number(qHash(owned)) + ':' +
                           QByteArray::number(owned.size()) + ':' + QByteArray::number(minimum.width()) +
                           'x' + QByteArray::number(minimum.height());
    return cf_PdfDrawing::DrawSoon(key,
                                   [this, owned, minimum] { return !ImageForData(owned, minimum).isNull(); });
}

void SGraphicDataCache::Clear()
{
    const std::lock_guard locker(mLock);
    mFiles.clear();
    mConverted.clear();
    mDecoded.clear();
    mReduced.clear();
    mConversions = mDecodes = 0;
}
