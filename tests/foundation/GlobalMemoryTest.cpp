#include <gtest/gtest.h>

#include <cstring>

#include "ErrorLogCapture.h"
#include "foundation/GlobalMemory.h"
#include "foundation/HORef.h"
#include "foundation/SAGlobal.h"
#include "foundation/SNewHGlobal.h"

namespace {

constexpr std::size_t kTooLarge = mem::kMaxBlockSize + 1;

bool isLocked(HGLOBAL handle)
{
    return GlobalFlags(handle) & mem::kLockedBit;
}

} // namespace

TEST(GlobalMemory, AllocLockAndFlagsWord)
{
    HGLOBAL handle = GlobalAlloc(0, 8);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(GlobalSize(handle), 8u);
    EXPECT_EQ(GlobalFlags(handle), 0);

    char* bytes = GlobalLock(handle);
    ASSERT_EQ(bytes, *handle);
    EXPECT_EQ(std::memcmp(bytes, "\0\0\0\0\0\0\0\0", 8), 0);
    GlobalLock(handle);
    const std::uint16_t locked = GlobalFlags(handle);
    EXPECT_GE(locked, 0xFF80);
    EXPECT_EQ(locked & 0xFF00, 0xFF00);

    // No lock counts: one unlock clears the bit however often it was locked.
    GlobalUnlock(handle);
    EXPECT_EQ(GlobalFlags(handle), 0);
    GlobalSetFlags(handle, locked);
    EXPECT_TRUE(isLocked(handle));
    GlobalSetFlags(handle, 0x0040); // only the low byte counts
    EXPECT_EQ(GlobalFlags(handle), 0x0040);
    GlobalFree(handle);
}

TEST(GlobalMemory, NullHandleIsHarmless)
{
    GlobalFree(nullptr);
    GlobalUnlock(nullptr);
    GlobalSetFlags(nullptr, 0xFF80);
    EXPECT_EQ(GlobalLock(nullptr), nullptr);
    EXPECT_EQ(GlobalFlags(nullptr), 0);
    EXPECT_EQ(GlobalSize(nullptr), 0u);
    EXPECT_EQ(GlobalReAlloc(nullptr, 4), nullptr);
    EXPECT_EQ(GlobalAlloc(0, kTooLarge), nullptr);
}

TEST(GlobalMemory, ReAllocKeepsBytesAndNeverShrinksBehindTheCaller)
{
    HGLOBAL handle = GlobalAlloc(0, 4);
    std::memcpy(*handle, "abcd", 4);

    EXPECT_EQ(GlobalReAlloc(handle, 2), handle);
    EXPECT_EQ(GlobalSize(handle), 2u);
    ASSERT_EQ(GlobalReAlloc(handle, 4096), handle);
    EXPECT_EQ(GlobalSize(handle), 4096u);
    EXPECT_EQ(std::memcmp(*handle, "ab\0\0", 4), 0); // bytes past the old size come back zeroed

    // A failed resize answers null and leaves the block whole, so nobody writes past it.
    EXPECT_EQ(GlobalReAlloc(handle, kTooLarge), nullptr);
    EXPECT_EQ(GlobalSize(handle), 4096u);
    EXPECT_EQ(std::memcmp(*handle, "ab", 2), 0);

    // A locked block stays where it is: it may shrink, but cannot grow past its room.
    char* pinned = GlobalLock(handle);
    EXPECT_EQ(GlobalReAlloc(handle, 16), handle);
    EXPECT_EQ(GlobalReAlloc(handle, 4096), handle); // the room it had is still there
    EXPECT_EQ(GlobalReAlloc(handle, 1 << 20), nullptr);
    EXPECT_EQ(*handle, pinned);
    EXPECT_EQ(GlobalSize(handle), 4096u);
    GlobalUnlock(handle);
    EXPECT_EQ(GlobalReAlloc(handle, 1 << 20), handle);
    EXPECT_EQ(GlobalSize(handle), std::size_t{1} << 20);
    GlobalFree(handle);
}

TEST(SNewHGlobal, OwnsItsHandleAndReportsAFailedAllocation)
{
    ErrorLogCapture reports;
    {
        SNewHGlobal empty(0, 0);
        ASSERT_NE(empty.mHandle, nullptr);
        EXPECT_EQ(GlobalSize(empty.mHandle), 0u);
        EXPECT_NE(GlobalLock(empty.mHandle), nullptr);
    }
    EXPECT_EQ(reports.count(), 0u);

    SNewHGlobal failed(0, 0x80000000u);
    EXPECT_EQ(failed.mHandle, nullptr);
    ASSERT_EQ(reports.count(), 1u);
    EXPECT_TRUE(reports.lines()[0].ends_with(":Error number = 0\r\n")) << reports.lines()[0];

    // Handing the handle on: read it and clear the member, so the owner frees nothing.
    HGLOBAL taken = nullptr;
    {
        SNewHGlobal owner(0, 3);
        taken = owner.mHandle;
        owner.mHandle = nullptr;
    }
    EXPECT_EQ(GlobalSize(taken), 3u);

    // Shared ownership deletes through the base, which frees the handle (the leak check sees it).
    HORef<SHGlobal> shared(new SNewHGlobal(taken));
    HORef<SHGlobal> other = shared;
}

TEST(SAGlobal, RestoresTheStateItFound)
{
    SNewHGlobal global(0, 4);
    {
        SAGlobal<char> outer(global);
        ASSERT_EQ(outer.Data(), *global.mHandle);
        std::memcpy(outer.Data(), "wxyz", 4);
        {
            SAGlobal<char> inner(global);
            EXPECT_EQ(inner.Data(), outer.Data());
        }
        EXPECT_TRUE(isLocked(global.mHandle)) << "an inner scope must not unlock the outer one";
    }
    EXPECT_FALSE(isLocked(global.mHandle));

    GlobalLock(global.mHandle);
    {
        SAGlobal<char> access(global);
        EXPECT_EQ(std::memcmp(access.Data(), "wxyz", 4), 0);
    }
    EXPECT_TRUE(isLocked(global.mHandle));

    SHGlobal none;
    SAGlobal<char> nothing(none);
    EXPECT_EQ(nothing.Data(), nullptr);
}
