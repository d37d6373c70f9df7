/*
 * Resets the shared fill state before opening the device and again after closing it, so tests
 * begin alike.
 */
#include "support/DeviceTestSupport.h"

#include "engine/device/SCDraw.h"
#include "engine/entry/SDapLib.h"

namespace devicetest {

void RecordingDeviceTest::SetUp()
{
    SCDraw_ResetFillState();
    SDapLib::InitContextDrawDevice(&context);
}

void RecordingDeviceTest::TearDown()
{
    SDapLib::CloseDrawDevice();
    SCDraw_ResetFillState();
}

} // namespace devicetest
