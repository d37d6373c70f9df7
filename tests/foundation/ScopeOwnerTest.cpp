/*
 * Exercises the scope objects that own memory blocks, lock them or save their state, and looks at
 * the block itself before, inside and after each scope. Ownership moves through Adopt and Release,
 * while copying makes a separate block. Failures arrive as a thrown short, which a helper turns
 * into a return value so that it can be compared.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ErrorLogCapture.h"
#include "foundation/SAGlobal.h"
#include "foundation/StClearHandleBlock.h"
#include "foundation/StClearPointerBlock.h"
#include "foundation/StHandleLocker.h"
#include "foundation/StHandleState.h"
#include "foundation/StTempHandle.h"
#include "foundation/cf_Failure.h"

namespace {

// One byte past the limit makes an allocation fail at once, without using up real memory.
constexpr std::size_t kTooLarge = mem::kMaxBlockSize + 1;

bool isLocked(HGLOBAL handle)
{
    return GlobalFlags(handle) & mem::kLockedBit;
}

// Runs the body and returns the short it throws, or 0 if it throws nothing, so an expected code
// must not be 0. The handler matches short exactly; an exception of another type passes through
// and fails the test.
short raisedCode(auto&& body)
{
    try {
        body();
    } catch (short code) {
        return code;
    }
    return 0;
}

} // namespace

TEST(StHandleBlock, OwnsCopiesAndHandsOn)
{
    StHandleBlock block(4);
    ASSERT_NE(block.Get(), nullptr);
    EXPECT_TRUE(block.IsOwner());
    EXPECT_FALSE(block.IsAResource());
    std::memcpy(*block.Get(), "data", 4);

    StHandleBlock copy(block);
    // Two owners of one handle would both dispose of it, so the copy needs a block of its own.
    ASSERT_NE(copy.Get(), block.Get());
    EXPECT_EQ(std::memcmp(*copy.Get(), "data", 4), 0);

    const StHandleBlock& same = copy;
    copy = same; // self-assignment keeps the block
    EXPECT_EQ(GlobalSize(copy.Get()), 4u);
    StHandleBlock other(1);
    other = block;
    EXPECT_EQ(std::memcmp(*other.Get(), "data", 4), 0);

    // No owner holds the result of GetCopy yet; Adopt makes the block responsible for it.
    HGLOBAL duplicate = block.GetCopy();
    block.Adopt(duplicate); // the old handle goes; the leak check would see it stay
    EXPECT_EQ(block.Get(), duplicate);
    block.Adopt(duplicate); // adopting the held handle keeps it
    EXPECT_EQ(GlobalSize(block.Get()), 4u);

    HGLOBAL released = nullptr;
    {
        StTempHandle scoped(2);
        released = scoped.Release();
        EXPECT_FALSE(scoped.IsOwner());
    }
    EXPECT_EQ(GlobalSize(released), 2u); // still alive: the scope end disposed nothing
    {
        // Passing false borrows the handle, so Dispose leaves both the block and the stored handle
        // in place.
        StHandleBlock borrowed(released, false);
        EXPECT_FALSE(borrowed.IsOwner());
        borrowed.Dispose();
        EXPECT_EQ(borrowed.Get(), released);
    }
    // Nobody has owned the released handle since the scope above; this temporary owner ends its
    // life.
    StHandleBlock(released).Dispose();

    StClearHandleBlock cleared(3);
    EXPECT_EQ(std::memcmp(*cleared.Get(), "\0\0\0", 3), 0);
    EXPECT_EQ(StHandleBlock(nullptr).GetCopy(), nullptr);
}

TEST(StHandleBlock, FailuresRaiseTheErrorCode)
{
    EXPECT_EQ(raisedCode([] { StHandleBlock block(kTooLarge); }), mem::kMemFullErr);
    EXPECT_EQ(raisedCode([] { StClearHandleBlock block(kTooLarge); }), mem::kMemFullErr);
    EXPECT_EQ(raisedCode([] { StPointerBlock block(kTooLarge); }), mem::kMemFullErr);
    // With false as second argument a failed allocation doesn't throw; the null handle is then the
    // sign of failure.
    StHandleBlock quiet(kTooLarge, false);
    EXPECT_EQ(quiet.Get(), nullptr);
    EXPECT_FALSE(quiet.IsOwner());

    // No handler takes the code as such: the caller's catch-all reports its own line with 0.
    ErrorLogCapture reports;
    // The first argument is what the guarded call returns when its body throws.
    const HGLOBAL result = CF_GUARDED(HGLOBAL{}, [] { return StHandleBlock(kTooLarge).Release(); });
    EXPECT_EQ(result, nullptr);
    ASSERT_EQ(reports.count(), 1u);
    EXPECT_TRUE(reports.lines()[0].ends_with(":Error number = 0\r\n"));
}

TEST(StPointerBlock, OwnsAndCopiesPointerBlocks)
{
    StClearPointerBlock block(5);
    ASSERT_NE(block.Get(), nullptr);
    EXPECT_EQ(mem::pointerSize(block.Get()), 5u);
    std::memcpy(block.Get(), "hello", 5);

    StPointerBlock copy(block);
    ASSERT_NE(copy.Get(), block.Get());
    EXPECT_EQ(std::memcmp(copy.Get(), "hello", 5), 0);

    // The copy comes back without an owner, and Adopt below takes it on.
    char* loose = StPointerBlock::CopyPointerBlock(block.Get());
    copy.Adopt(loose);
    EXPECT_EQ(copy.Get(), loose);
    EXPECT_EQ(StPointerBlock::CopyPointerBlock(nullptr), nullptr);
    StPointerBlock quiet(kTooLarge, false);
    EXPECT_EQ(quiet.Get(), nullptr);
}

TEST(StHandleLocker, LocksOnlyWhatWasUnlocked)
{
    StHandleBlock block(4);
    HGLOBAL handle = block.Get();
    {
        StHandleLocker locker(handle);
        EXPECT_TRUE(isLocked(handle));
        {
            // Each of these finds the handle locked already and must not unlock it at the end of
            // its scope.
            StHandleLocker inner(handle);
            const SHGlobal wrapper(handle);
            SAGlobal<char> access(wrapper);
        }
        EXPECT_TRUE(isLocked(handle)) << "inner scopes must leave the outer lock alone";
    }
    EXPECT_FALSE(isLocked(handle));

    // Locked by hand before the locker exists, so the unlock after the check has to be done by
    // hand too.
    GlobalLock(handle);
    {
        StHandleLocker locker(handle);
    }
    EXPECT_TRUE(isLocked(handle)) << "a handle locked before stays locked";
    GlobalUnlock(handle);

    StHandleBlock second(2);
    // Declared after both blocks, the locker is destroyed before them, while their handles still
    // exist. Release and Adopt first put the held handle back to its earlier lock state; Adopt
    // then locks the new one.
    StHandleLocker locker(handle);
    EXPECT_EQ(locker.Release(), handle);
    EXPECT_FALSE(isLocked(handle));
    locker.Adopt(second.Get());
    EXPECT_TRUE(isLocked(second.Get()));
    locker.Adopt(handle);
    EXPECT_FALSE(isLocked(second.Get()));
    EXPECT_TRUE(isLocked(handle));
    locker.RestoreLockState();
    EXPECT_FALSE(isLocked(handle));

    EXPECT_EQ(raisedCode([] { StHandleLocker none(nullptr); }), mem::kNilHandleErr);
}

TEST(StHandleState, RestoresTheWholeStateByte)
{
    StHandleBlock block(1);
    HGLOBAL handle = block.Get();
    GlobalSetFlags(handle, mem::kPurgeableBit | mem::kLockedBit);
    {
        StHandleState saved(handle);
        // Both flags are cleared inside the scope, so finding them set afterwards proves that the
        // destructor wrote them back.
        GlobalUnlock(handle);
        GlobalSetFlags(handle, 0);
    }
    EXPECT_EQ(GlobalFlags(handle) & 0xFF, mem::kPurgeableBit | mem::kLockedBit);
    EXPECT_EQ(raisedCode([] { StHandleState none(nullptr); }), mem::kNilHandleErr);
}
