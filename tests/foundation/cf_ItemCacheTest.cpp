/*
 * Checks a size-limited cache: which items leave when room is needed, what lookups do to that
 * order and to the hit rate, and how it behaves under several threads. Each item brings its own
 * size, and adding one pushes out others until the total fits the capacity. Lookups change state,
 * so the order of the checks within a test matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ErrorLogCapture.h"
#include "foundation/cf_ItemCache.h"

namespace {

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

// Not a passive check: the lookup marks the item as recently used and counts as a hit or a miss.
bool holds(const cf_ItemCache& cache, const char* name)
{
    return !cache.ItemForKey(key(name)).isEmpty();
}

} // namespace

TEST(cf_ItemCache, EvictsLeastRecentlyUsedFirst)
{
    struct Case
    {
        const char* name;
        const char* lookedUpBeforeC;
        const char* evicted;
    };
    // A and B share stamp 0 and A stays on top of the heap; looking A up re-queues it behind B.
    for (const Case& c : {Case{"no lookup", nullptr, "A"}, Case{"A looked up", "A", "B"}}) {
        SCOPED_TRACE(c.name);
        cf_ItemCache cache(100);
        cache.AddItem(key("A"), 1, 40);
        cache.AddItem(key("B"), 2, 40);
        if (c.lookedUpBeforeC) {
            ASSERT_TRUE(holds(cache, c.lookedUpBeforeC));
        }
        // 40 + 40 + 40 would be 120 against a capacity of 100, so one item leaves and 80 remain.
        cache.AddItem(key("C"), 3, 40);
        EXPECT_EQ(cache.Count(), 2u);
        EXPECT_EQ(cache.TotalSize(), 80u);
        EXPECT_FALSE(holds(cache, c.evicted));
        EXPECT_TRUE(holds(cache, "C"));
    }

    // Over a longer run the order follows the last lookups.
    cf_ItemCache cache(3);
    for (const char* name : {"A", "B", "C"})
        cache.AddItem(key(name), name, 1);
    // B is looked up before A, so C is the oldest, then B, then A.
    ASSERT_TRUE(holds(cache, "B"));
    ASSERT_TRUE(holds(cache, "A"));
    cache.AddItem(key("D"), "D", 1); // C was never used
    EXPECT_FALSE(holds(cache, "C"));
    ASSERT_TRUE(holds(cache, "D"));
    cache.AddItem(key("E"), "E", 1); // B was used before A
    cache.AddItem(key("F"), "F", 1); // then A, and D was used after both
    EXPECT_EQ(cache.Count(), 3u);
    for (const char* gone : {"A", "B", "C"})
        EXPECT_FALSE(holds(cache, gone)) << gone;
    for (const char* kept : {"D", "E", "F"})
        EXPECT_TRUE(holds(cache, kept)) << kept;
}

TEST(cf_ItemCache, PresentKeyKeepsItsFirstValue)
{
    cf_ItemCache cache(100);
    cache.AddItem(key("k"), QStringLiteral("first"), 40);
    // The whole second call is ignored, size included: the total stays 40, not 10 or 50.
    cache.AddItem(key("k"), QStringLiteral("second"), 10);
    EXPECT_EQ(cache.TotalSize(), 40u);
    EXPECT_EQ(cache.ItemForKey(key("k"))->toString(), QStringLiteral("first"));
}

TEST(cf_ItemCache, OversizedItemIsHeldAloneOverBudget)
{
    cf_ItemCache cache(100);
    cache.AddItem(key("a"), 1, 30);
    cache.AddItem(key("b"), 2, 30);
    // 250 can never fit into 100. Everything else is pushed out and the item is still stored.
    cache.AddItem(key("huge"), 3, 250);
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_EQ(cache.TotalSize(), 250u);
    // The oversized item is the first to go at the next add, which brings the total back within
    // the capacity.
    cache.AddItem(key("c"), 4, 10);
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_TRUE(holds(cache, "c"));
}

TEST(cf_ItemCache, RatesAndClear)
{
    cf_ItemCache cache(100);
    // Before any lookup there is nothing to divide by, and the rate is defined as 100.
    EXPECT_DOUBLE_EQ(cache.CacheHitRate(), 100.0);
    EXPECT_DOUBLE_EQ(cache.CacheMissRate(), 0.0);

    cache.AddItem(key("x"), 1, 1);
    EXPECT_TRUE(holds(cache, "x"));
    for (const char* missing : {"p", "q", "r"})
        EXPECT_FALSE(holds(cache, missing));
    // One hit and three misses: 1 of 4 is 25 percent.
    EXPECT_DOUBLE_EQ(cache.CacheHitRate(), 25.0);
    EXPECT_DOUBLE_EQ(cache.CacheMissRate(), 75.0);

    cache.Clear(); // entries go, counts stay
    EXPECT_EQ(cache.Count(), 0u);
    EXPECT_EQ(cache.TotalSize(), 0u);
    EXPECT_DOUBLE_EQ(cache.CacheHitRate(), 25.0);
    // Follows the rate check because this miss would lower the rate to 1 of 5.
    EXPECT_FALSE(holds(cache, "x"));
    cache.ResetPerformanceMetrics();
    EXPECT_DOUBLE_EQ(cache.CacheHitRate(), 100.0);
}

TEST(cf_ItemCache, MissingKeyOrValueIsReported)
{
    ErrorLogCapture reports;
    cf_ItemCache cache(100);
    cache.AddItem(QString(), 1, 1);
    cache.AddItem(key("k"), QVariant(), 1);
    EXPECT_EQ(cache.Count(), 0u);
    EXPECT_EQ(reports.count(), 2u);
}

TEST(cf_ItemCache, SharedBetweenThreadsStaysWithinBudget)
{
    constexpr std::uint32_t kCapacity = 64;
    cf_ItemCache cache(kCapacity);
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&cache, t] {
            for (int i = 0; i < 2000; ++i) {
                // 7 and 97 share no factor, so each thread passes through all 97 keys. At a size
                // of at least 1 they cannot all fit into 64, which forces evictions.
                const QString k = QString::number((i * 7 + t) % 97);
                // Lookup and add are separate calls, so two threads may both miss a key; the later
                // add is then ignored.
                if (cache.ItemForKey(k).isEmpty())
                    cache.AddItem(k, i, 1 + i % 8);
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    // No item is larger than 8, so the exception for oversized items cannot apply.
    EXPECT_LE(cache.TotalSize(), kCapacity);
    EXPECT_GT(cache.Count(), 0u);
}
