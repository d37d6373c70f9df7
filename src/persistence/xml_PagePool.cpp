#include "persistence/xml_PagePool.h"

#include <cstdlib>
#include <mutex>
#include <vector>

#include <pugixml.hpp>

namespace {

// pugixml asks for pages of 32 KiB plus a small header; requests between half and all of this size are
// served as one pooled block, smaller and larger ones straight from the system.
constexpr std::size_t kPageSize = 33 * 1024;

// In front of every block: its size, padded so the block keeps the strictest alignment.
struct alignas(std::max_align_t) BlockHeader
{
    std::size_t size;
};

class Pool
{
public:
    void* take()
    {
        std::lock_guard lock(mMutex);
        if (mFree.empty())
            return nullptr;
        void* block = mFree.back();
        mFree.pop_back();
        return block;
    }

    bool keep(void* block)
    {
        std::lock_guard lock(mMutex);
        if (mFree.size() >= xml_PagePool::kMaxCachedPages)
            return false;
        mFree.push_back(block);
        return true;
    }

private:
    std::mutex mMutex;
    std::vector<void*> mFree;
};

Pool& pool()
{
    // Never destroyed: pugixml documents in other static objects may free pages during exit.
    static Pool* instance = new Pool;
    return *instance;
}

} // namespace

void xml_PagePool::Install()
{
    static std::once_flag once;
    std::call_once(once, [] {
        pool();
        pugi::set_memory_management_functions(Allocate, Deallocate);
    });
}

void* xml_PagePool::Allocate(std::size_t size)
{
    const bool page = size > kPageSize / 2 && size <= kPageSize;
    void* block = page ? pool().take() : nullptr;
    if (!block) {
        const std::size_t blockSize = page ? kPageSize : size;
        block = std::malloc(sizeof(BlockHeader) + blockSize);
        if (!block)
            return nullptr;
        static_cast<BlockHeader*>(block)->size = blockSize;
    }
    return static_cast<BlockHeader*>(block) + 1;
}

void xml_PagePool::Deallocate(void* memory)
{
    if (!memory)
        return;
    void* block = static_cast<BlockHeader*>(memory) - 1;
    if (kKeepsPages && static_cast<BlockHeader*>(block)->size == kPageSize && pool().keep(block))
        return;
    std::free(block);
}
