/*
 * Implements resizable handle blocks and fixed pointer blocks on top of the C heap. A handle leads
 * to a record holding the data pointer, size, capacity and state, so the bytes can move while the
 * handle stays the same. A pointer block has no such record and stores its size just in front of
 * its bytes.
 */
#include "foundation/MemoryBlocks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace mem {

namespace {

// The handle is the address of mData, the record's first member.
struct Block
{
    char* mData;
    std::size_t mSize;
    std::size_t mCapacity;
    std::uint8_t mState;
};
// blockOf casts a handle straight back to its record, which works only while mData is at offset 0.
static_assert(offsetof(Block, mData) == 0);

Block* blockOf(Handle handle)
{
    return reinterpret_cast<Block*>(handle);
}

// A zero-sized block still gets a byte, so a live handle always points at real memory.
char* allocateBytes(std::size_t size)
{
    return static_cast<char*>(std::calloc(std::max<std::size_t>(size, 1), 1));
}

// Pointer blocks keep their size in a header placed before the bytes.
struct alignas(std::max_align_t) PointerHeader
{
    // The alignment pads the header to a multiple of the strictest standard alignment, so the
    // bytes after it are suitably aligned too.
    std::size_t mSize;
};

PointerHeader* headerOf(const char* pointer)
{
    return reinterpret_cast<PointerHeader*>(const_cast<char*>(pointer)) - 1;
}

} // namespace

Handle newHandle(std::size_t size)
{
    if (size > kMaxBlockSize)
        return nullptr;
    // If the record cannot be allocated, its initializer is not run, so no bytes are left behind.
    // If only the bytes fail, the record is deleted below.
    auto* block = new (std::nothrow) Block{allocateBytes(size), size, size, 0};
    if (block && !block->mData) {
        delete block;
        return nullptr;
    }
    return block ? &block->mData : nullptr;
}

void disposeHandle(Handle handle)
{
    if (!handle)
        return;
    Block* block = blockOf(handle);
    std::free(block->mData);
    delete block;
}

std::size_t handleSize(Handle handle)
{
    return handle ? blockOf(handle)->mSize : 0;
}

bool setHandleSize(Handle handle, std::size_t size)
{
    if (!handle || size > kMaxBlockSize)
        return false;
    Block* block = blockOf(handle);
    // Capacity stays put on a shrink. A block of 100 cut to 40 and regrown to 80 stays in place,
    // even when locked, and bytes 40 to 79 are cleared again.
    if (size <= block->mCapacity) {
        // Fits where it is: shrinking or regrowing never moves the bytes.
        if (size > block->mSize)
            std::memset(block->mData + block->mSize, 0, size - block->mSize);
        block->mSize = size;
        return true;
    }
    if (block->mState & kLockedBit)
        return false;
    // On failure realloc leaves the old bytes alone, so the record is updated only after success.
    char* moved = static_cast<char*>(std::realloc(block->mData, size));
    if (!moved)
        return false;
    // Clearing starts at the old size, not the old capacity, because bytes beyond the size may be
    // left over from before a shrink.
    std::memset(moved + block->mSize, 0, size - block->mSize);
    block->mData = moved;
    block->mSize = size;
    block->mCapacity = size;
    return true;
}

Handle duplicateHandle(Handle handle)
{
    if (!handle)
        return nullptr;
    const std::size_t size = handleSize(handle);
    Handle copy = newHandle(size);
    if (copy)
        std::memcpy(*copy, *handle, size);
    return copy;
}

std::uint8_t handleState(Handle handle)
{
    return handle ? blockOf(handle)->mState : 0;
}

void setHandleState(Handle handle, std::uint8_t state)
{
    if (handle)
        blockOf(handle)->mState = state;
}

char* newPointer(std::size_t size)
{
    if (size > kMaxBlockSize)
        return nullptr;
    auto* header = static_cast<PointerHeader*>(std::calloc(1, sizeof(PointerHeader) + size));
    if (!header)
        return nullptr;
    header->mSize = size;
    return reinterpret_cast<char*>(header + 1);
}

void disposePointer(char* pointer)
{
    // The address freed is the header's, so only pointers from newPointer or duplicatePointer may
    // be passed.
    if (pointer)
        std::free(headerOf(pointer));
}

std::size_t pointerSize(const char* pointer)
{
    return pointer ? headerOf(pointer)->mSize : 0;
}

char* duplicatePointer(const char* pointer)
{
    if (!pointer)
        return nullptr;
    const std::size_t size = pointerSize(pointer);
    char* copy = newPointer(size);
    if (copy)
        std::memcpy(copy, pointer, size);
    return copy;
}

} // namespace mem
