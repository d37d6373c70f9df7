#pragma once

#include <gtest/gtest.h>

#include "engine/device/GRecordingContext.h"

namespace devicetest {

// Opens the drawing device on a recording context for each test and closes it afterwards, with the
// fill state at its start values.
class RecordingDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    GRecordingContext context;
};

} // namespace devicetest
