#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/GlobalMemory.h"
#include "foundation/HORef.h"
#include "foundation/SHGlobal.h"
#include "foundation/cf_String.h"

// One blob of a tagged-data list, filed under a four-character tag and a numeric id. The blob is a
// memory handle shared through a counted holder, so a reader can keep it after the entry lets go.
class STaggedData
{
public:
    // Takes the handle over.
    STaggedData(OSType tag, std::int32_t id, HGLOBAL handle);
    STaggedData(const STaggedData&) = delete;
    STaggedData& operator=(const STaggedData&) = delete;

    // Takes the new handle over; the old one goes with the last holder that shares it.
    void SetData(HGLOBAL handle);

    [[nodiscard]] OSType Tag() const { return mTag; }
    [[nodiscard]] std::int32_t Id() const { return mId; }
    // Valid while the entry holds it; null when the entry has no blob.
    [[nodiscard]] HGLOBAL DataHandle() const;
    [[nodiscard]] const HORef<SHGlobal>& Data() const { return mData; }
    [[nodiscard]] std::size_t Size() const { return GlobalSize(DataHandle()); }

private:
    OSType mTag;
    std::int32_t mId;
    HORef<SHGlobal> mData;
};
