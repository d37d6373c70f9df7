#include "platform/ProcessHeap.h"

#include <algorithm>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <unistd.h>
#endif

namespace pf::ProcessHeap {

namespace {

// glibc's largest mapping threshold; a block over it (a big photo) is mapped on its own and returned
// when freed.
constexpr int kLargestHeapBlock = 32 << 20;
// Free memory at the top of the heap kept before it is handed back.
constexpr int kKeptFreeMemory = 64 << 20;

bool gKeepingLargeBlocks = false;

} // namespace

bool keepLargeBlocks()
{
#if defined(__GLIBC__)
    gKeepingLargeBlocks = mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock) == 1 &&
                          mallopt(M_TRIM_THRESHOLD, kKeptFreeMemory) == 1;
#endif
    return gKeepingLargeBlocks;
}

void warm(std::size_t bytes)
{
#if defined(__GLIBC__)
    if (!gKeepingLargeBlocks)
        return;
    bytes = std::min<std::size_t>(bytes, kLargestHeapBlock - 1);
    auto* block = static_cast<volatile char*>(std::malloc(bytes));
    if (!block)
        return;
    const auto page = std::size_t(sysconf(_SC_PAGESIZE));
    for (std::size_t offset = 0; offset < bytes; offset += page)
        block[offset] = 0;
    std::free(const_cast<char*>(block));
#else
    (void)bytes;
#endif
}

} // namespace pf::ProcessHeap
