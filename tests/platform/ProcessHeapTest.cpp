#include <gtest/gtest.h>

#include <cstdlib>

#include <sys/resource.h>
#include <unistd.h>

#include "platform/ProcessHeap.h"

namespace {

long minorFaultsOfThisThread()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

TEST(ProcessHeap, LargeBlocksAfterWarmingTouchNoFreshPages)
{
    if (!pf::ProcessHeap::keepLargeBlocks())
        GTEST_SKIP() << "this allocator keeps no large blocks";
    constexpr std::size_t kBytes = 8 << 20;
    const auto page = std::size_t(sysconf(_SC_PAGESIZE));
    pf::ProcessHeap::warm(kBytes);

    const long before = minorFaultsOfThisThread();
    auto* block = static_cast<volatile char*>(std::malloc(kBytes / 2));
    ASSERT_NE(block, nullptr);
    for (std::size_t offset = 0; offset < kBytes / 2; offset += page)
        block[offset] = 1;
    const long faults = minorFaultsOfThisThread() - before;
    std::free(const_cast<char*>(block));
    // Fresh memory would fault once per page: over a thousand.
    EXPECT_LT(faults, 32);
}

} // namespace
