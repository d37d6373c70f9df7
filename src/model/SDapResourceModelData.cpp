/*
 * Keeps one entry's raw bytes in a shared memory holder and its thumbnails in a tagged list, where
 * separate tags let a picture and an encoded record share an id.
 */
#include "model/SDapResourceModelData.h"

#include "foundation/SAGlobal.h"
#include "foundation/SNewHGlobal.h"
#include "foundation/cf_Failure.h"

SDapResourceModelData::~SDapResourceModelData() = default;

void SDapResourceModelData::SetNumbers(std::uint16_t first, std::uint16_t second, std::uint32_t third)
{
    mFirstNumber = first;
    mSecondNumber = second;
    mThirdNumber = third;
}

void SDapResourceModelData::SetData(HGLOBAL handle)
{
    // A new holder is made instead of changing the old one, so whoever shares the earlier data
    // keeps it.
    mData = HORef<SHGlobal>(new SNewHGlobal(handle));
}

QByteArray SDapResourceModelData::GetDataBytes() const
{
    const HGLOBAL handle = mData ? mData->mHandle : nullptr;
    // An empty holder, a null handle and a block of size zero all end in an empty array, before
    // the block is accessed.
    const std::size_t size = handle ? GlobalSize(handle) : 0;
    if (size == 0)
        return QByteArray();
    const SAGlobal<char> bytes(*mData);
    // The array copies the bytes and so outlives the access object.
    return QByteArray(bytes.Data(), qsizetype(size));
}

void SDapResourceModelData::SetThumbnail(std::int16_t id, HGLOBAL picture)
{
    mTaggedData.Set(kPictureTag, id, picture);
}

HORef<SHGlobal> SDapResourceModelData::GetThumbnail(std::int16_t id) const
{
    return mTaggedData.Data(kPictureTag, id);
}

bool SDapResourceModelData::SetCGThumbnail(std::int16_t id, const QImage& image,
                                           cf_Thumbnail::THUMBNAIL_FORMAT format)
{
    return CF_GUARDED(false, [&] {
        HGLOBAL record = cf_Thumbnail::CompressThumbnail(format, kThumbnailQuality, image);
        // Failing before Set leaves an earlier record under this id in place.
        CF_FAIL_IF(!record);
        mTaggedData.Set(kThumbnailTag, id, record);
        return true;
    });
}

QImage SDapResourceModelData::GetCGThumbnail(std::int16_t id) const
{
    return CF_GUARDED(QImage(), [&] {
        HGLOBAL record = mTaggedData.DataHandle(kThumbnailTag, id);
        CF_FAIL_IF(!record);
        return cf_Thumbnail::ExtractThumbnail(record);
    });
}
