/*
 * Keeps blobs in a vector of owned entries and fills it from single calls or from a stored block.
 * Lookups by pair go through Find, and Set uses it too, which is what keeps a pair from occurring
 * twice. ReadTaggedBlock works in three passes: it checks the whole block, copies the bytes into
 * new handles, then files them through Set.
 */
#include "model/STaggedDataList.h"

#include <cstring>

#include <QtEndian>

#include "foundation/SAGlobal.h"
#include "foundation/SNewHGlobal.h"
#include "foundation/cf_Failure.h"

namespace {

constexpr qsizetype kCountSize = 4;
constexpr qsizetype kItemHeaderSize = 12;
constexpr std::int32_t kItemWithoutBytes = -1;

// Where one item's bytes lie inside a checked block.
struct TaggedItem
{
    OSType tag;
    std::int32_t id;
    qsizetype offset;
    qsizetype size;
};

} // namespace

STaggedDataList::~STaggedDataList()
{
    CleanUp();
}

void STaggedDataList::CleanUp()
{
    // Blobs that a reader still shares through Data outlive their entries.
    mEntries.clear();
}

STaggedData* STaggedDataList::Find(OSType tag, std::int32_t id) const
{
    for (const std::unique_ptr<STaggedData>& entry : mEntries) {
        if (entry->Tag() == tag && entry->Id() == id)
            return entry.get();
    }
    return nullptr;
}

void STaggedDataList::Set(OSType tag, std::int32_t id, HGLOBAL handle)
{
    CF_GUARDED_VOID([&] {
        if (STaggedData* entry = Find(tag, id)) {
            // Replacing in place keeps the entry's position, and holders given out earlier keep
            // the old blob.
            entry->SetData(handle);
            return;
        }
        std::unique_ptr<STaggedData> entry;
        try {
            entry = std::make_unique<STaggedData>(tag, id, handle);
        } catch (...) {
            GlobalFree(handle); // the entry never took it over
            throw;
        }
        mEntries.push_back(std::move(entry));
    });
}

HORef<SHGlobal> STaggedDataList::Data(OSType tag, std::int32_t id) const
{
    const STaggedData* entry = Find(tag, id);
    return entry ? entry->Data() : HORef<SHGlobal>();
}

HGLOBAL STaggedDataList::DataHandle(OSType tag, std::int32_t id) const
{
    const STaggedData* entry = Find(tag, id);
    return entry ? entry->DataHandle() : nullptr;
}

std::size_t STaggedDataList::Size(OSType tag, std::int32_t id) const
{
    const STaggedData* entry = Find(tag, id);
    return entry ? entry->Size() : 0;
}

std::size_t STaggedDataList::TotalSize() const
{
    std::size_t total = 0;
    // Counts blob bytes only, without the 12-byte item headers of the stored form.
    for (const std::unique_ptr<STaggedData>& entry : mEntries)
        total += entry->Size();
    return total;
}

bool STaggedDataList::ReadTaggedBlock(QByteArrayView block)
{
    return CF_GUARDED(false, [&] {
        CF_FAIL_IF(block.size() < kCountSize);
        const quint32 count = qFromLittleEndian<quint32>(block.data());
        qsizetype position = kCountSize;
        std::vector<TaggedItem> items;
        // Every item takes at least its header from the block, so a false count ends the walk.
        for (quint32 index = 0; index < count; ++index) {
            // The position never passes the block's end, so the difference cannot be negative.
            CF_FAIL_IF(block.size() - position < kItemHeaderSize);
            const char* header = block.data() + position;
            const OSType tag = qFromLittleEndian<quint32>(header);
            const auto id = static_cast<std::int32_t>(qFromLittleEndian<quint32>(header + 4));
            const qint32 size = qFromLittleEndian<qint32>(header + 8);
            position += kItemHeaderSize;
            if (size == kItemWithoutBytes)
                continue;
            // Comparing with the bytes left avoids adding an unchecked size to the position. In a
            // 21-byte block with one item, the position is 16 after the header, so a size of 5
            // fits and 6 is refused.
            CF_FAIL_IF(size < 0 || size > block.size() - position);
            items.push_back({tag, id, position, size});
            position += size;
        }

        // Copy every blob before filing any, so that a shortage of memory leaves the list as it was.
        std::vector<std::unique_ptr<SNewHGlobal>> blobs;
        blobs.reserve(items.size());
        for (const TaggedItem& item : items) {
            auto blob = std::make_unique<SNewHGlobal>(0, static_cast<std::uint32_t>(item.size));
            CF_FAIL_IF(!blob->mHandle);
            // An item of size 0 has nothing to copy but is still filed, unlike one of size -1.
            if (item.size > 0) {
                const SAGlobal<char> bytes(*blob);
                std::memcpy(bytes.Data(), block.data() + item.offset, static_cast<std::size_t>(item.size));
            }
            blobs.push_back(std::move(blob));
        }
        // A pair that occurs twice in the block ends up with its later blob, since Set replaces
        // the earlier one.
        for (std::size_t i = 0; i < items.size(); ++i) {
            HGLOBAL handle = blobs[i]->mHandle;
            // The list takes the handle over, so the temporary owner must let go of it first or
            // both would free it.
            blobs[i]->mHandle = nullptr;
            Set(items[i].tag, items[i].id, handle);
        }
        return true;
    });
}
