#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <QByteArrayView>

#include "model/STaggedData.h"

// A small set of blobs, each filed under a (tag, id) pair that occurs once in the list, kept in
// the order they were first set. Lookups scan in that order.
class STaggedDataList
{
public:
    STaggedDataList() = default;
    STaggedDataList(const STaggedDataList&) = delete;
    STaggedDataList& operator=(const STaggedDataList&) = delete;
    ~STaggedDataList();

    // Takes the handle over: replaces the blob of an existing pair in place, else appends an entry.
    void Set(OSType tag, std::int32_t id, HGLOBAL handle);

    // A holder sharing the pair's blob, or an empty holder.
    [[nodiscard]] HORef<SHGlobal> Data(OSType tag, std::int32_t id) const;
    // The pair's handle, valid until its entry is replaced or the list goes; null when absent.
    [[nodiscard]] HGLOBAL DataHandle(OSType tag, std::int32_t id) const;
    // The pair's size in bytes, 0 when absent.
    [[nodiscard]] std::size_t Size(OSType tag, std::int32_t id) const;
    [[nodiscard]] std::size_t TotalSize() const;

    // Files the items of a legacy container's tagged-data block, given as the bytes from the
    // block's start to the end of the container: a little-endian u32 item count, then per item a
    // u32 tag, a u32 parameter (the id), an i32 size and that many bytes; size -1 marks an item
    // without bytes, which is skipped. The whole block is checked first: a count or size that runs
    // past the end, or a size below -1, refuses the block (reported, list unchanged, false).
    [[nodiscard]] bool ReadTaggedBlock(QByteArrayView block);

private:
    void CleanUp();
    STaggedData* Find(OSType tag, std::int32_t id) const;

    std::vector<std::unique_ptr<STaggedData>> mEntries;
};
