#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <queue>
#include <unordered_map>
#include <vector>

#include <QString>
#include <QVariant>

#include "foundation/cf_AutoRef.h"
#include "foundation/cf_CacheEntry.h"

// Keeps values (decoded images, graphic records) under string keys (queries, URLs) within a byte
// budget, evicting the least recently used entries when a new one would not fit. Loader threads and
// the main thread share a cache, so every call takes the cache's own lock.
//
// Eviction is lazy: a lookup only stamps its entry; the min-heap of (entry, stamp) records is put
// right when a stale record reaches the top, where it is pushed back with the entry's current stamp.
class cf_ItemCache
{
public:
    explicit cf_ItemCache(unsigned long capacity);
    ~cf_ItemCache();

    cf_ItemCache(const cf_ItemCache&) = delete;
    cf_ItemCache& operator=(const cf_ItemCache&) = delete;

    // Adds the value unless the key is present (a present entry is left untouched). An entry larger
    // than the budget empties the cache and is held alone, over budget, until later additions evict it.
    void AddItem(const QString& key, const QVariant& value, std::uint32_t size);
    // The cached value, marked used now; empty on a miss.
    cf_AutoRef<QVariant> ItemForKey(const QString& key) const;
    // Drops every entry and restarts the stamps; the hit and miss counts are kept.
    void Clear();

    // Percentages of lookups; 100 and 0 before any lookup.
    double CacheHitRate() const;
    double CacheMissRate() const;
    void ResetPerformanceMetrics();

    std::uint32_t TotalSize() const;
    std::size_t Count() const;

private:
    struct PriorityEntry
    {
        cf_CacheEntry* mEntry;
        std::uint32_t mStamp;
        bool operator>(const PriorityEntry& other) const { return mStamp > other.mStamp; }
    };

    void PerformEvictionPolicy(std::uint64_t needed);
    void RemoveEntry(cf_CacheEntry* entry);

    mutable std::mutex mLock;
    std::unordered_map<QString, std::unique_ptr<cf_CacheEntry>> mTable;
    std::priority_queue<PriorityEntry, std::vector<PriorityEntry>, std::greater<PriorityEntry>> mQueue;
    mutable std::uint32_t mUseCounter = 0;
    std::uint32_t mTotalSize = 0;
    const std::uint32_t mCapacity;
    mutable std::uint32_t cacheHit = 0;
    mutable std::uint32_t cacheMiss = 0;
};
