#include <gtest/gtest.h>

#include "export/js_JPEGSettings.h"
#include "export/js_JPEGSettingsTrans.h"
#include "foundation/ErrorLogCapture.h"

TEST(js_JPEGSettings, PresetsAndDefaults)
{
    ErrorLogCapture log;
    const js_JPEGSettings standard = js_JPEGSettings::settings();
    EXPECT_EQ(standard.pixWidth, 800);
    EXPECT_EQ(standard.pixHeight, 600);
    EXPECT_EQ(standard.enResolution, 72);
    EXPECT_EQ(standard.quality, 2);
    EXPECT_FLOAT_EQ(standard.compressionFactor(), 0.6f);
    EXPECT_EQ(standard.format, 0);
    EXPECT_TRUE(standard.saveAllFaces);
    EXPECT_EQ(standard.depth, 32);

    const struct
    {
        int index;
        float width, height;
    } presets[] = {{0, 640, 480}, {1, 800, 600}, {2, 1024, 768}, {3, 0, 0}, {-1, 0, 0}};
    for (const auto& p : presets) {
        const js_JPEGSettings settings = js_JPEGSettings::settingsWithScreenSize(p.index);
        EXPECT_EQ(settings.pixWidth, p.width) << p.index;
        EXPECT_EQ(settings.pixHeight, p.height) << p.index;
    }
    EXPECT_EQ(log.take(), 2u);

    // The keyed form reads back; missing keys take the defaults.
    EXPECT_EQ(js_JPEGSettings(standard.archive()), standard);
    const js_JPEGSettings empty{QVariantMap()};
    EXPECT_EQ(empty.format, -1);
    EXPECT_EQ(empty.quality, -1);
    EXPECT_EQ(empty.depth, 32);
    EXPECT_EQ(empty.enResolution, 72);
    EXPECT_TRUE(empty.saveAllFaces);
    EXPECT_EQ(standard.description(),
              "JPEG Settings: format:0  quality:2  depth:32 save all faces:1  pixWidth:800.00 "
              "pixHeight:600.00 en resolution:72.00 ");
}

TEST(js_JPEGSettingsTrans, ShowsSizesInTheChosenUnits)
{
    ErrorLogCapture log;
    js_JPEGSettingsTrans trans;
    EXPECT_DOUBLE_EQ(trans.width(), 800.0 / 72);
    trans.setUnitWidth(js_JPEGSettingsTrans::Centimetres);
    EXPECT_NEAR(trans.width(), 28.222, 0.001);
    EXPECT_NEAR(trans.minWidth(), 2.54, 1e-9);
    trans.setUnitHeight(js_JPEGSettingsTrans::Centimetres);
    EXPECT_NEAR(trans.maxHeight(), 254, 1e-9);
    trans.setResolutionUnit(js_JPEGSettingsTrans::PerCentimetre);
    EXPECT_NEAR(trans.resolution(), 28.346, 0.001);
    EXPECT_EQ(trans.minResolution(), 28);
    EXPECT_EQ(trans.maxResolution(), 945);

    // A resolution set per centimetre is kept per inch; the pixel size stays.
    trans.setResolution(100);
    EXPECT_NEAR(trans.settings().enResolution, 254, 1e-3);
    EXPECT_EQ(trans.settings().pixWidth, 800);
    EXPECT_NEAR(trans.width(), 8.0, 1e-4);

    trans.setUnitWidth(js_JPEGSettingsTrans::Pixels);
    trans.setWidth(400);
    EXPECT_EQ(trans.settings().pixHeight, 600) << "the aspect ratio is free";
    trans.setWidth(800);
    trans.setMaintainAspectRatio(true);
    trans.setWidth(400);
    EXPECT_EQ(trans.settings().pixHeight, 300);
    EXPECT_EQ(log.take(), 0u);

    // Failures answer the value unchanged.
    EXPECT_EQ(trans.transformToPixels(5, 9), 5);
    EXPECT_EQ(js_JPEGSettingsTrans::transformFromEnResolution(72, 7), 72);
    trans.setResolutionUnit(5);
    EXPECT_EQ(trans.minResolution(), 72);
    EXPECT_EQ(trans.maxResolution(), 945);
    js_JPEGSettings zero;
    js_JPEGSettingsTrans broken(zero);
    EXPECT_EQ(broken.transformFromPixels(640, js_JPEGSettingsTrans::Inches), 640);
    EXPECT_EQ(log.take(), 5u);
}
