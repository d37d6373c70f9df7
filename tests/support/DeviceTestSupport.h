#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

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

// Compares an image with tests/fixtures/engine/device/<name>.png, each channel within tolerance.
// A mismatch writes the actual image to failed-images/ beside the test program. With
// PW_WRITE_GOLDEN=1 in the environment a missing golden image is written instead.
::testing::AssertionResult matchesGolden(const QImage& actual, const QString& name, int tolerance);

} // namespace devicetest
