#pragma once

#include <cstdint>
#include <memory>

#include <QByteArray>

#include "foundation/SNewHGlobal.h"
#include "model/STaggedDataList.h"

// One resource of a legacy resource container: its name, the three words of its directory entry, its
// data block and its tagged data items (a template's thumbnails, for one).
class SDapResourceModelData
{
public:
    SDapResourceModelData() = default;
    SDapResourceModelData(const SDapResourceModelData&) = delete;
    SDapResourceModelData& operator=(const SDapResourceModelData&) = delete;

    [[nodiscard]] const QByteArray& GetName() const { return mName; }
    void SetName(const QByteArray& name) { mName = name; }
    [[nodiscard]] uint16_t GetFirst() const { return mFirst; }
    void SetFirst(uint16_t value) { mFirst = value; }
    [[nodiscard]] uint16_t GetThird() const { return mThird; }
    void SetThird(uint16_t value) { mThird = value; }
    [[nodiscard]] uint32_t GetSecond() const { return mSecond; }
    void SetSecond(uint32_t value) { mSecond = value; }

    // The data block; null when it was not read.
    [[nodiscard]] HGLOBAL GetData() const { return mData ? mData->mHandle : nullptr; }
    // A copy of the data block's bytes.
    [[nodiscard]] QByteArray GetDataBytes() const;
    // Takes the handle over.
    void SetData(HGLOBAL handle) { mData = std::make_unique<SNewHGlobal>(handle); }

    [[nodiscard]] STaggedDataList& GetTaggedData() { return mTaggedData; }
    [[nodiscard]] const STaggedDataList& GetTaggedData() const { return mTaggedData; }

private:
    QByteArray mName;
    uint16_t mFirst = 0;
    uint16_t mThird = 0;
    uint32_t mSecond = 0;
    std::unique_ptr<SNewHGlobal> mData;
    STaggedDataList mTaggedData;
};
