/*
 * Compares the drawing library's colour tables, code conversions and nearest-colour searches with
 * the colour registry and with fixed numbers, then checks the fill state. The library and the fill
 * state are global, so the fixture prepares both again before each test. The registry is the
 * reference for the palette, and the searches go the other way, from channel values back to a
 * code. One test also opens a drawing device, because a code turns grey when it is set for
 * drawing.
 */
#include <gtest/gtest.h>

#include "engine/catalogues/colorRegistry.h"
#include "engine/device/DrawColors.h"
#include "engine/device/DrawLibrary.h"
#include "engine/device/SCDraw.h"

namespace {

class DrawColorsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeDrawLibrary();
        SCDraw_ResetFillState();
    }
};

TEST_F(DrawColorsTest, PaletteComesFromTheCatalogue)
{
    const colorRegistry* registry = colorRegistry::sharedInstance();
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(GetDrawLibColor(uint8_t(code)), registry->rgbColorCode(uint8_t(code)));
        // The printer word is 0 at both ends, codes 0 and 255, so the registry is not asked for
        // those two.
        EXPECT_EQ(DapcolorPrinterCMYK(uint32_t(code)),
                  code == 0 || code == 255 ? 0u : registry->icmykColorCode(uint8_t(code)).packed());
        // The built-in tables agree with the catalogue they were generated with.
        EXPECT_EQ(InvertDrawingColor(uint8_t(code)), registry->invertColorCode(uint8_t(code)));
        if (code < registry->swatchCount()) {
            EXPECT_EQ(GetSwatchIndex(code), registry->colorCodeForSwatchIndex(code));
        }
    }
    // Entry 5 is overwritten through the palette pointer and read back by its code, so both reach
    // the same table; loading the default brings the registry's colour back.
    RGBColor* palette = EnginePalette();
    EXPECT_EQ(SetDrawLibColor(palette, 5, {1, 2, 3}), (RGBColor{1, 2, 3}));
    EXPECT_EQ(GetDrawLibColor(5), (RGBColor{1, 2, 3}));
    SetDapPaletteAsDefault();
    EXPECT_EQ(GetDrawLibColor(5), registry->rgbColorCode(5));
    EXPECT_EQ(GetColorChartArray(0), nullptr);
    EXPECT_EQ(GetColorChartArray(1)[18], 21);
}

TEST_F(DrawColorsTest, CodeConversions)
{
    EXPECT_EQ(DapcolorPrinterRGB(0x1234), 0x34u);
    EXPECT_EQ(DapcolorScreenRGB(255), 0u);
    EXPECT_EQ(DapcolorScreenRGB(254), 254u);
    EXPECT_EQ(DapcolorPrinterCMYK(255), 0u);
    // Cyan sits in the lowest byte and magenta in the next, so 98 and 71 make 98 + 71 * 256 =
    // 18274.
    EXPECT_EQ(DapcolorPrinterCMYK(22), 98u | 71u << 8);

    // The bytes start at 9, so the zeros expected below must have been written by the call.
    uint8_t out[4] = {9, 9, 9, 9};
    EXPECT_EQ(rgb_to_icmyk({65535, 65535, 65535}, out), 0);
    EXPECT_EQ((std::array<uint8_t, 4>{out[0], out[1], out[2], out[3]}), (std::array<uint8_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(rgb_to_icmyk({0, 0, 0}, out), 100);
    EXPECT_EQ((std::array<uint8_t, 4>{out[0], out[1], out[2], out[3]}),
              (std::array<uint8_t, 4>{0, 0, 0, 100}));
    // Green at 32768 is half of the full range, which leaves magenta at 50, while blue at 0 gives
    // yellow its full 100.
    EXPECT_EQ(rgb_to_icmyk({65535, 32768, 0}, out), 0);
    EXPECT_EQ(out[1], 50);
    EXPECT_EQ(out[2], 100);
}

TEST_F(DrawColorsTest, NearestCodeSearches)
{
    struct Case
    {
        uint8_t c, m, y, k;
        uint16_t flags;
        uint8_t expected;
    };
    // In the grey search cyan weighs 2 and magenta 4 out of 7: 98 * 2 = 196 and 71 * 4 = 284, and
    // integer division cuts 480 / 7 to 68.
    const Case cases[] = {
        {0, 0, 0, 50, 0, 9},                     // exact grey of the ramp
        {0, 0, 0, 52, 0, 9},                     // nearest grey
        {0, 0, 0, 100, 0, 17},                   // black
        {98, 71, 0, 0, kDapcolorGreySearch, 12}, // as a grey: (0 + 196 + 284) / 7 = 68, nearest 69
        {0, 0, 6, 0, kDapcolorWideGreys, 18},    // ivory is a candidate only with the wide greys
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.c) << " " << int(c.m) << " " << int(c.y) << " " << int(c.k));
        EXPECT_EQ(CMYKDapcolor(c.c, c.m, c.y, c.k, c.flags), c.expected);
    }
    EXPECT_EQ(MonochromizeDapcolor(0), 0);
    EXPECT_EQ(MonochromizeDapcolor(9), 9);
    // Codes 1 and 9 map to one less than themselves but 17 maps to 15, so the mapping is no plain
    // subtraction.
    EXPECT_EQ(MonoMapDapcolor(1), 0);
    EXPECT_EQ(MonoMapDapcolor(17), 15);
    EXPECT_EQ(MonoMapDapcolor(9), 8);

    // The search compares 8-bit channels, so this callback drops the low byte of each 16-bit one
    // and packs red lowest and blue highest.
    const RGBOfCodeFunction rgbOfCode = [](uint8_t code) {
        const RGBColor rgb = GetDrawLibColor(code);
        return uint32_t(rgb.red >> 8) | uint32_t(rgb.green >> 8) << 8 | uint32_t(rgb.blue >> 8) << 16;
    };
    EXPECT_EQ(RGBDapcolor(0, 0, 0, rgbOfCode, 0), 17);
    EXPECT_EQ(RGBDapcolor(255, 255, 255, rgbOfCode, 0), 1);
    // The basic colours 18..34 are no candidates: their colours go to the nearest family code.
    const RGBColor teal = GetDrawLibColor(140);
    EXPECT_EQ(
        RGBDapcolor(uint8_t(teal.red >> 8), uint8_t(teal.green >> 8), uint8_t(teal.blue >> 8), rgbOfCode, 0),
        140);
    const uint32_t tealCMYK = DapcolorPrinterCMYK(140);
    EXPECT_EQ(CMYKDapcolor(uint8_t(tealCMYK), uint8_t(tealCMYK >> 8), uint8_t(tealCMYK >> 16),
                           uint8_t(tealCMYK >> 24), 0),
              140);
    // Code 22 holds just cyan and magenta, so the other two bytes are passed as 0.
    const uint32_t blueCMYK = DapcolorPrinterCMYK(22);
    EXPECT_GE(CMYKDapcolor(uint8_t(blueCMYK), uint8_t(blueCMYK >> 8), 0, 0, 0), 35);
}

TEST_F(DrawColorsTest, PaletteMatchAndItsMonochromeForm)
{
    const RGBColor deepTeal = GetDrawLibColor(140);
    EXPECT_EQ(MatchPaletteColorToDefaultIndex(deepTeal), 140);
    EXPECT_EQ(MatchPaletteColorToDefaultIndex({65535, 65535, 65535}), 1);
    // Family colours become the grey the catalogue names for that very code.
    EXPECT_EQ(MatchColorToMonochromeDefaultIndex(deepTeal), MonoColorCode(140));
    EXPECT_EQ(MatchColorToMonochromeDefaultIndex(GetDrawLibColor(22)), 22);
}

TEST_F(DrawColorsTest, FillStateAngles)
{
    struct Case
    {
        int16_t angle, rotation;
        int32_t expected;
    };
    // Whole turns are taken off the sum but its sign stays: 300 + 90 = 390 gives 30, -30 - 350 =
    // -380 gives -20, and -300 is left alone.
    const Case cases[] = {{300, 90, 30}, {45, 0, 45}, {-300, 0, -300}, {-30, -350, -20}};
    for (const Case& c : cases) {
        SCDraw_Set_GradientAngle(c.angle);
        SCDraw_SetPrintingRotation(c.rotation);
        EXPECT_EQ(SCDraw_GradientAngle(), c.expected);
    }
    EXPECT_EQ(SCDraw_Set_Monochrome(1), 1);
    int16_t h = 0, v = 0;
    SCDraw_RadialCenter(&h, &v);
    EXPECT_EQ(h, 50);
    EXPECT_EQ(SCDraw_GradientOutline(), (RGBColor{65535, 0, 0}));
}

TEST_F(DrawColorsTest, MonochromeColouringTurnsCodesGrey)
{
    InitDrawDevice(kQuartzDrawDevice, nullptr);
    SCDraw_Set_Monochrome(1);
    DrawWithDrawingColor(22);
    const uint8_t grey = uint8_t(GetDrawingColor());
    EXPECT_GE(grey, 1);
    EXPECT_LE(grey, 19);
    EXPECT_EQ(grey, MonochromizeDapcolor(22));
    // The monochrome switch is global, so it is turned off again before the device closes.
    SCDraw_Set_Monochrome(0);
    FinisDrawDevice();
}

} // namespace
