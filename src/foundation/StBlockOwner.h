#pragma once

#include "foundation/MemoryBlocks.h"

// Scope owner of one memory block (a handle or a pointer block) with an ownership flag. Copies
// duplicate the bytes into a block of their own. Failures are raised as the 16-bit error code.
template <class Block, auto kDispose, auto kDuplicate> class StBlockOwner
{
public:
    // Owns the block when it is not null and isOwner is set.
    explicit StBlockOwner(Block block = nullptr, bool isOwner = true)
        : mBlock(block), mIsOwner(block && isOwner)
    {}
    StBlockOwner(const StBlockOwner& other) : StBlockOwner(Duplicate(other.mBlock)) {}
    StBlockOwner& operator=(const StBlockOwner& other)
    {
        if (this != &other)
            CopyAndAdopt(other.mBlock);
        return *this;
    }
    ~StBlockOwner() { Dispose(); }

    // Owns a copy of the source's bytes; the copy is made before anything held is let go.
    void CopyAndAdopt(Block source) { Adopt(Duplicate(source)); }

    // Disposes the held block (when owned and different) and owns the new one.
    void Adopt(Block block)
    {
        if (mIsOwner && block != mBlock)
            kDispose(mBlock);
        mBlock = block;
        mIsOwner = block != nullptr;
    }

    // Gives up ownership; the caller disposes the block.
    Block Release()
    {
        mIsOwner = false;
        return mBlock;
    }

    // Disposes an owned block and empties the owner; a block not owned is left as it is.
    void Dispose()
    {
        if (!mIsOwner || !mBlock)
            return;
        kDispose(mBlock);
        mBlock = nullptr;
        mIsOwner = false;
    }

    Block Get() const { return mBlock; }
    bool IsOwner() const { return mIsOwner; }

protected:
    // Null for null; raises memory full when the copy cannot be made.
    static Block Duplicate(Block source)
    {
        if (!source)
            return nullptr;
        Block copy = kDuplicate(source);
        if (!copy)
            throw mem::kMemFullErr;
        return copy;
    }

    static Block Allocated(Block block, bool throwFail)
    {
        if (!block && throwFail)
            throw mem::kMemFullErr;
        return block;
    }

private:
    Block mBlock;
    bool mIsOwner;
};
