#pragma once

#include <cstdint>

#include <QByteArray>
#include <QImage>

#include "foundation/GlobalMemory.h"
#include "foundation/HORef.h"
#include "foundation/SHGlobal.h"
#include "foundation/cf_Thumbnail.h"
#include "model/STaggedDataList.h"

// One entry of a legacy resource container: its name, the numbers of its directory entry, its raw
// bytes and its tagged data, where thumbnails are kept as pictures ("PICT") or as stored-thumbnail
// records ("THMB"), each under the thumbnail's id.
class SDapResourceModelData
{
public:
    static constexpr OSType kPictureTag = 0x50494354;   // 'PICT'
    static constexpr OSType kThumbnailTag = 0x54484D42; // 'THMB'
    // The quality stored thumbnails are written at.
    static constexpr cf_Thumbnail::THUMBNAIL_QUALITY kThumbnailQuality = 512;

    SDapResourceModelData() = default;
    SDapResourceModelData(const SDapResourceModelData&) = delete;
    SDapResourceModelData& operator=(const SDapResourceModelData&) = delete;
    virtual ~SDapResourceModelData();

    // Without the file extension.
    [[nodiscard]] const QByteArray& GetName() const { return mName; }
    void SetName(const QByteArray& name) { mName = name; }

    [[nodiscard]] std::uint16_t GetFirstNumber() const { return mFirstNumber; }
    [[nodiscard]] std::uint16_t GetSecondNumber() const { return mSecondNumber; }
    [[nodiscard]] std::uint32_t GetThirdNumber() const { return mThirdNumber; }
    void SetNumbers(std::uint16_t first, std::uint16_t second, std::uint32_t third);

    // The raw bytes, shared; an empty holder for a new record.
    [[nodiscard]] const HORef<SHGlobal>& GetData() const { return mData; }
    void SetData(const HORef<SHGlobal>& data) { mData = data; }
    // Takes the handle over.
    void SetData(HGLOBAL handle);
    // A copy of the raw bytes; empty when there are none.
    [[nodiscard]] QByteArray GetDataBytes() const;

    [[nodiscard]] STaggedDataList& GetTaggedData() { return mTaggedData; }
    [[nodiscard]] const STaggedDataList& GetTaggedData() const { return mTaggedData; }

    // Takes the picture handle over, replacing the picture filed under the id.
    void SetThumbnail(std::int16_t id, HGLOBAL picture);
    // The picture filed under the id; an empty holder when there is none.
    [[nodiscard]] HORef<SHGlobal> GetThumbnail(std::int16_t id) const;

    // Files the image as a stored-thumbnail record in the format, replacing the record under the id.
    // An image that cannot be encoded is reported and files nothing; false then.
    bool SetCGThumbnail(std::int16_t id, const QImage& image, cf_Thumbnail::THUMBNAIL_FORMAT format);
    // The image of the record filed under the id; a null image (reported) when there is none or it
    // cannot be read.
    [[nodiscard]] QImage GetCGThumbnail(std::int16_t id) const;

private:
    QByteArray mName;
    std::uint16_t mFirstNumber = 0;
    std::uint16_t mSecondNumber = 0;
    std::uint32_t mThirdNumber = 0;
    HORef<SHGlobal> mData;
    STaggedDataList mTaggedData;
};
