/*
 * Holds values by key up to a total size and makes room when a new one is added. A lookup only
 * restamps its entry; the queue record keeps the older stamp, and eviction compares the two to
 * spot entries used since they were queued. AddItem holds the lock while the eviction helpers run,
 * so they take none themselves.
 */
#include "foundation/cf_ItemCache.h"

#include <algorithm>
#include <limits>
#include <mutex>

#include "foundation/cf_Failure.h"

// Clamped, not truncated: where unsigned long has 64 bits, 5000000000 becomes 4294967295.
cf_ItemCache::cf_ItemCache(unsigned long capacity)
    : mCapacity(static_cast<std::uint32_t>(
          std::min<unsigned long>(capacity, std::numeric_limits<std::uint32_t>::max())))
{}

cf_ItemCache::~cf_ItemCache()
{
    Clear();
}

void cf_ItemCache::AddItem(const QString& key, const QVariant& value, std::uint32_t size)
{
    const std::lock_guard locker(mLock);
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(key.isNull() || !value.isValid());
        if (mTable.contains(key))
            return;
        // The sum is 64-bit so that it cannot wrap. With capacity 100, total 90 and size 30,
        // needed is 120, and evicting an entry of 25 brings it to 95. An item larger than the
        // capacity empties the cache and is still stored.
        PerformEvictionPolicy(std::uint64_t{size} + mTotalSize);
        // The counter is not advanced: entries added between lookups share a stamp.
        auto entry = std::make_unique<cf_CacheEntry>(cf_CacheEntry{key, value, size, mUseCounter});
        const PriorityEntry record{entry.get(), entry->mStamp};
        const auto added = mTable.emplace(key, std::move(entry)).first;
        // Every entry needs its queue record to be evictable, so a failed push takes the entry out
        // again.
        try {
            mQueue.push(record);
        } catch (...) {
            mTable.erase(added);
            throw;
        }
        mTotalSize += size;
    });
}

cf_AutoRef<QVariant> cf_ItemCache::ItemForKey(const QString& key) const
{
    const std::lock_guard locker(mLock);
    const auto found = mTable.find(key);
    if (found == mTable.end()) {
        ++cacheMiss;
        return {};
    }
    ++cacheHit;
    found->second->mStamp = ++mUseCounter;
    return cf_AutoRef<QVariant>(found->second->mValue);
}

void cf_ItemCache::Clear()
{
    const std::lock_guard locker(mLock);
    // The queue points into entries the table owns, so it is emptied first.
    mQueue = {};
    mTable.clear();
    mTotalSize = 0;
    mUseCounter = 0;
}

double cf_ItemCache::CacheHitRate() const
{
    const std::lock_guard locker(mLock);
    const double lookups = double(cacheHit) + double(cacheMiss);
    // Three hits and one miss give 75; no lookups at all count as 100.
    return lookups > 0 ? cacheHit * 100.0 / lookups : 100.0;
}

double cf_ItemCache::CacheMissRate() const
{
    return 100.0 - CacheHitRate();
}

void cf_ItemCache::ResetPerformanceMetrics()
{
    const std::lock_guard locker(mLock);
    cacheHit = 0;
    cacheMiss = 0;
}

std::uint32_t cf_ItemCache::TotalSize() const
{
    const std::lock_guard locker(mLock);
    return mTotalSize;
}

std::size_t cf_ItemCache::Count() const
{
    const std::lock_guard locker(mLock);
    return mTable.size();
}

void cf_ItemCache::PerformEvictionPolicy(std::uint64_t needed)
{
    CF_GUARDED_VOID([&] {
        while (needed > mCapacity && !mQueue.empty()) {
            const PriorityEntry top = mQueue.top();
            mQueue.pop();
            if (top.mStamp == top.mEntry->mStamp) {
                needed -= top.mEntry->mSize;
                RemoveEntry(top.mEntry);
            } else {
                // Used since it was queued: queue it again under its current stamp.
                mQueue.push({top.mEntry, top.mEntry->mStamp});
            }
        }
    });
}

void cf_ItemCache::RemoveEntry(cf_CacheEntry* entry)
{
    mTotalSize -= entry->mSize;
    const QString key = entry->mKey; // the entry, and its key, go with the erase
    mTable.erase(key);
}
