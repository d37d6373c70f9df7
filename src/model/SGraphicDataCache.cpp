#include "model/SGraphicDataCache.h"

#include <QUrl>

#include "engine/epsdap/mw_EPSDapGraphicConverter.h"
#include "engine/graphics/cf_Image.h"

namespace {

// Cost in bytes, at least 1 so that empty results are kept too (a failed conversion is not retried).
qsizetype CostOf(qsizetype bytes)
{
    return std::max<qsizetype>(1, bytes);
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
    if (const mw_Graphic::ImageData* cached = mFiles.object(path))
        return *cached;
    mw_Graphic::ImageData data;
    if (std::unique_ptr<mw_Graphic> graphic = mw_Graphic::CreateResource(QUrl::fromLocalFile(path), nullptr))
        data = graphic->GetImageData();
    const qsizetype cost = CostOf(data.data.size());
    mFiles.insert(path, new mw_Graphic::ImageData(data), cost);
    return data;
}

QByteArray SGraphicDataCache::DapForEPS(const QByteArray& eps)
{
    if (const QByteArray* cached = mConverted.object(eps))
        return *cached;
    ++mConversions;
    const QByteArray dap = mw_EPSDapGraphicConverter::ConvertEPS(eps, QString(), 0);
    mConverted.insert(eps, new QByteArray(dap), CostOf(eps.size() + dap.size()));
    return dap;
}

QImage SGraphicDataCache::ImageForData(const QByteArray& encoded)
{
    if (const QImage* cached = mDecoded.object(encoded))
        return *cached;
    ++mDecodes;
    const QImage image = cf_Image::CreateImage(encoded, QString());
    mDecoded.insert(encoded, new QImage(image), CostOf(encoded.size() + image.sizeInBytes()));
    KeepReducedCopy(encoded, image);
    return image;
}

void SGraphicDataCache::KeepReducedCopy(const QByteArray& encoded, const QImage& whole)
{
    // Averaging the whole image costs a fraction of decoding the bytes again: a reduced decode still
    // reads the whole stream.
    if (whole.isNull() || cf_Image::ReductionFor(encoded, QSize(1, 1)) != kKeptReduction)
        return;
    std::pair<QByteArray, int> key(encoded, kKeptReduction);
    if (mReduced.contains(key))
        return;
    const QImage reduced = cf_Image::ReducedCopy(whole, kKeptReduction);
    if (!reduced.isNull())
        mReduced.insert(std::move(key), new QImage(reduced), CostOf(encoded.size() + reduced.sizeInBytes()));
}

QImage SGraphicDataCache::ImageForData(const QByteArray& encoded, const QSize& minimum)
{
    if (const QImage* whole = mDecoded.object(encoded))
        return *whole;
    const int reduction = cf_Image::ReductionFor(encoded, minimum);
    if (reduction <= 1)
        return ImageForData(encoded);
    const std::pair<QByteArray, int> key(encoded, reduction);
    if (const QImage* cached = mReduced.object(key))
        return *cached;
    ++mDecodes;
    const QImage image = cf_Image::CreateReducedImage(encoded, reduction);
    mReduced.insert(key, new QImage(image), CostOf(encoded.size() + image.sizeInBytes()));
    return image;
}

void SGraphicDataCache::Clear()
{
    mFiles.clear();
    mConverted.clear();
    mDecoded.clear();
    mReduced.clear();
    mConversions = mDecodes = 0;
}
