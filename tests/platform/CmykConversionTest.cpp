#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/CmykConversion.h"

using pf::CmykConversion;

namespace {

// Profiles from an empty folder for the life of the scope.
struct WithoutProfiles
{
    WithoutProfiles() : saved(CmykConversion::profileFolders())
    {
        CmykConversion::setProfileFolders({empty.path()});
    }
    ~WithoutProfiles() { CmykConversion::setProfileFolders(saved); }
    QTemporaryDir empty;
    QStringList saved;
};

} // namespace

// With the interpreter's profiles no ink is paper white and the process colours keep their hue; without
// them the uncalibrated formula of PostScript is used, for colours and for pictures alike.
TEST(CmykConversionTest, ProfilesWhenInstalledElseTheUncalibratedFormula)
{
    ASSERT_TRUE(CmykConversion::isManaged());
    const auto white = CmykConversion::toRgb(0, 0, 0, 0);
    for (double channel : white)
        EXPECT_NEAR(channel, 1.0, 0.01);
    const auto cyan = CmykConversion::toRgb(1, 0, 0, 0);
    EXPECT_LT(cyan[0], 0.2);
    EXPECT_GT(cyan[2], 0.8);
    // The managed cyan is not the uncalibrated pure (0, 1, 1).
    EXPECT_GT(cyan[0] + (1 - cyan[1]), 0.05);

    const WithoutProfiles without;
    EXPECT_FALSE(CmykConversion::isManaged());
    const auto rgb = CmykConversion::toRgb(0.2, 0.5, 0.0, 0.3);
    EXPECT_DOUBLE_EQ(rgb[0], 0.5);
    EXPECT_DOUBLE_EQ(rgb[1], 0.2);
    EXPECT_DOUBLE_EQ(rgb[2], 0.7);
    // Inverted pixels: 255 is no ink.
    const uchar pixel[4] = {255 - 51, 255 - 128, 255, 255 - 77};
    const QImage image = CmykConversion::imageFromCmyk(pixel, 1, 1, 4, true);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(0, 0), QColor(127, 50, 178));
    EXPECT_TRUE(CmykConversion::imageFromCmyk(pixel, 2, 1, 4, true).isNull());
}
