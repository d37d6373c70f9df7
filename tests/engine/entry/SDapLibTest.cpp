/*
 * Covers the engine's entry and exit bookkeeping and the opening and closing of draw devices
 * through SDapLib. Much of the state is global: the registered library, the current context, the
 * main device and the invocation count. Each test therefore closes the devices it opened or resets
 * the context, as later tests in the same process would see what is left.
 */
#include <gtest/gtest.h>

#include "engine/device/DrawLibrary.h"
#include "engine/device/GRecordingContext.h"
#include "engine/device/d_Quartz.h"
#include "engine/entry/DaptypePrivate.h"
#include "engine/entry/SDapLib.h"
#include "engine/entry/TypeResult.h"

namespace {

// An entry point in the engine's shape that fails with the given result.
uint16_t entryPointFailingWith(uint16_t result)
{
    DaptypeEnter();
    DaptypeSetResult(result);
    return DaptypeExit();
}

TEST(DaptypeTest, ResultIsClearedOnEntry)
{
    EXPECT_EQ(entryPointFailingWith(TYPERESULT_DATA_INVALID), TYPERESULT_DATA_INVALID);
    // Follows a failed call, so the earlier error must not carry over.
    EXPECT_EQ(entryPointFailingWith(TYPERESULT_OK), TYPERESULT_OK);
}

TEST(DaptypeTest, OpenAndCloseBalanceTheInvocationCount)
{
    // Counts are compared with the starting value, as the counter is shared by the whole process.
    const int16_t before = DaptypePrivate::invocationCount;
    EXPECT_EQ(DaptypeOpen(), 768);
    EXPECT_EQ(DaptypePrivate::invocationCount, before + 1);
    EXPECT_EQ(DaptypeClose(), 0);
    EXPECT_EQ(DaptypePrivate::invocationCount, before);
}

TEST(SDapLibTest, LibraryIsTheRegisteredInstance)
{
    EXPECT_EQ(SDapLib::Library(), nullptr);
    {
        SDapLib library;
        EXPECT_EQ(SDapLib::Library(), &library);
        // The newest instance takes over the registration. At the end of the block other is
        // destroyed before library, and nothing stays registered.
        SDapLib other;
        EXPECT_EQ(SDapLib::Library(), &other);
    }
    EXPECT_EQ(SDapLib::Library(), nullptr);
}

TEST(SDapLibTest, ContextDeviceSavesAndRestoresTheGraphicsState)
{
    using Kind = GRecordingContext::Operation::Kind;
    GRecordingContext context;
    SDapLib::InitContextDrawDevice(&context);
    EXPECT_EQ(d_Quartz::theContext, &context);
    EXPECT_EQ(SDapLib::ownContext, 0);
    EXPECT_EQ(theMainDevice().deviceNumber, kQuartzDrawDevice);
    EXPECT_EQ(DrawPathQuery(), 2);
    // Changed after the save, so the width returns to 1 only if closing restores the saved state.
    context.setLineWidth(9);
    SDapLib::CloseDrawDevice();
    EXPECT_EQ(context.lineWidth(), 1);
    ASSERT_EQ(context.operations().size(), 2u);
    EXPECT_EQ(context.operations()[0].kind, Kind::Save);
    EXPECT_EQ(context.operations()[1].kind, Kind::Restore);
    EXPECT_EQ(d_Quartz::theContext, nullptr);
    EXPECT_EQ(theMainDevice().deviceNumber, DrawDeviceBlock::kNoDevice);

    // Closing without a context only finishes the device.
    SDapLib::CloseDrawDevice();
    EXPECT_EQ(theMainDevice().deviceNumber, DrawDeviceBlock::kNoDevice);
}

TEST(SDapLibTest, OwnDevicesAndSavedContexts)
{
    SDapLib::InitOffscreenDevice(false);
    EXPECT_EQ(SDapLib::ownContext, 1);
    EXPECT_EQ(theMainDevice().deviceNumber, kOffscreenDrawDevice);
    EXPECT_EQ(DrawPathQuery(), 0); // nothing fills the off-screen record
    SDapLib::InitPostScriptDevice(true, Rect{}, 300);
    EXPECT_EQ(theMainDevice().deviceNumber, kPostScriptDrawDevice);
    EXPECT_EQ(theDeviceParameters().words[1], 8u);
    EXPECT_EQ(theDeviceParameters().words[2], 300u);
    FinisDrawDevice();

    GRecordingContext first;
    SDapLib library;
    d_Quartz::theContext = &first;
    SDapLib::SaveTheContext();
    d_Quartz::theContext = nullptr;
    SDapLib::RestoreTheContext();
    EXPECT_EQ(d_Quartz::theContext, &first);
    // first is about to go out of scope, and the global pointer must not outlive it.
    d_Quartz::theContext = nullptr;
}

} // namespace
