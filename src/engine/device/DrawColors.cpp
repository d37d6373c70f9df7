/*
 * Holds the palette and the CMYK list that the engine draws with, and converts colours between
 * palette codes, RGB, CMYK and greys. SetDapPaletteAsDefault fills both tables from the catalogue;
 * until then palette lookups answer white and the CMYK searches use the built-in list. The CMYK
 * and RGB searches share one nearest-code routine and differ in the distance function they hand
 * it. For drawing, StdDrawColoring stores the colour word in the main device block, and
 * SetRGBColorsAndPattern turns that word into stroke and fill colours on the current context.
 */
#include "engine/device/DrawColors.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <new>

#include <QColor>

#include "engine/catalogues/colorRegistry.h"
#include "engine/catalogues/s_IntCMYK.h"
#include "engine/device/DrawColorTables.h"
#include "engine/device/DrawLibrary.h"
#include "engine/device/GContext.h"
#include "engine/device/SCDraw.h"
#include "engine/device/d_Quartz.h"

namespace {

using Palette = std::array<RGBColor, 256>;

// Null until SetDapPaletteAsDefault first succeeds in allocating it, so readers go through
// EnginePalette and test the result.
std::unique_ptr<Palette>& the256DefaultPalette()
{
    static std::unique_ptr<Palette> palette;
    return palette;
}

// One CMYK list serves the screen and the printer searches; it starts with the built-in values and is
// rebuilt from the catalogue with the palette, so the monochrome searches follow the catalogue.
std::array<uint32_t, 256>& theCMYKList()
{
    static std::array<uint32_t, 256> list = DrawColorTables::theBuiltInCMYKList;
    return list;
}

s_IntCMYK cmykOf(uint8_t code)
{
    return s_IntCMYK::fromPacked(theCMYKList()[code]);
}

// Starting value of a search and the answer of RGBDapcolor without a lookup function. A search
// that runs replaces it with code 1 at the first step.
constexpr uint8_t kNoneFound = 17;

int greyCandidates(uint16_t flags)
{
    return (flags & kDapcolorWideGreys) ? 19 : 17;
}

// The nearest code by a distance function over the grey candidates, then (colour search) codes
// 35..255; an exact match ends the search, otherwise the first smallest wins.
template <class Distance> uint8_t nearestCode(uint16_t flags, bool colourSearch, Distance distance)
{
    uint8_t best = kNoneFound;
    int bestDistance = -1;
    const auto consider = [&](int code) {
        const int d = distance(uint8_t(code));
        // A negative bestDistance means nothing has been measured yet. The strict comparison keeps
        // the lower code on a tie: distances 5, 3, 3 for codes 1, 2, 3 give code 2.
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = uint8_t(code);
        }
        return d == 0;
    };
    for (int code = 1; code <= greyCandidates(flags); ++code) {
        if (consider(code))
            return best;
    }
    if (colourSearch) {
        // Codes between the last grey candidate and 35 are not examined, so neither search returns
        // them.
        for (int code = 35; code <= 255; ++code) {
            if (consider(code))
                return best;
        }
    }
    return best;
}

RGBColor white()
{
    return {65535, 65535, 65535};
}

QColor toQColor(RGBColor rgb, float alpha)
{
    // Dividing by 65535 maps the full channel value to exactly 1.0, the top of the range that
    // fromRgbF expects.
    return QColor::fromRgbF(float(rgb.red / 65535.0), float(rgb.green / 65535.0), float(rgb.blue / 65535.0),
                            alpha);
}

} // namespace

void SetDapPaletteAsDefault()
{
    // The block is kept across rebuilds so pointers to it stay valid.
    std::unique_ptr<Palette>& palette = the256DefaultPalette();
    if (!palette)
        palette.reset(new (std::nothrow) Palette());
    // When the allocation fails, the CMYK list is left alone too, so both tables keep the state
    // they had before the call.
    if (!palette)
        return;
    for (int code = 0; code < 256; ++code) {
        (*palette)[size_t(code)] = RGBColorCode(uint8_t(code));
        theCMYKList()[size_t(code)] = CMYKColorCode(uint8_t(code));
    }
}

RGBColor* EnginePalette()
{
    const std::unique_ptr<Palette>& palette = the256DefaultPalette();
    return palette ? palette->data() : nullptr;
}

RGBColor GetDrawLibColor(uint8_t code)
{
    const RGBColor* palette = EnginePalette();
    return palette ? palette[code] : white();
}

RGBColor MatchDefaultIndexToColorPalette(uint8_t code)
{
    return GetDrawLibColor(code);
}

RGBColor SetDrawLibColor(RGBColor* palette, uint8_t code, RGBColor rgb)
{
    if (!palette)
        return rgb;
    // The code can be anything up to 255, so the table passed in must have 256 entries.
    palette[code] = rgb;
    return rgb;
}

uint32_t GetSwatchIndex(int index)
{
    return index >= 0 && index < 256 ? DrawColorTables::theSwatchMap[size_t(index)] : 0;
}

RGBColor GetSwatchColor(int index)
{
    // An index outside 0..255 becomes code 0 and so gives the colour of palette entry 0.
    return GetDrawLibColor(uint8_t(GetSwatchIndex(index)));
}

const uint8_t* GetColorChartArray(int flag)
{
    return flag ? DrawColorTables::colorChartList.data() : nullptr;
}

uint8_t MatchPaletteColorToDefaultIndex(RGBColor rgb)
{
    // The search starts at 1 because code 0 paints nothing. Without a palette each entry reads as
    // white, the distances all tie, and the answer stays 1.
    uint8_t best = 1;
    int bestDistance = -1;
    for (int code = 1; code <= 255; ++code) {
        const RGBColor entry = GetDrawLibColor(uint8_t(code));
        const auto channel = [](uint16_t a, uint16_t b) { return std::abs(int(int16_t(uint16_t(a - b)))); };
        const int distance =
            channel(entry.red, rgb.red) + channel(entry.green, rgb.green) + channel(entry.blue, rgb.blue);
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = uint8_t(code);
        }
    }
    return best;
}

uint8_t MatchColorToMonochromeDefaultIndex(RGBColor rgb)
{
    // The catalogue's mono map is indexed by the code itself.
    const uint8_t code = MatchPaletteColorToDefaultIndex(rgb);
    // Codes below 35 are returned as found; the mono map is consulted from 35 up, the same place
    // where the colour part of nearestCode begins.
    return code >= 35 ? MonoColorCode(code) : code;
}

uint32_t DapcolorPrinterRGB(uint32_t code)
{
    return code & 0xFF;
}

uint32_t DapcolorScreenRGB(uint32_t code)
{
    // Code 255 becomes 0; other values pass through unmasked.
    return code == 255 ? 0 : code;
}

uint32_t DapcolorPrinterCMYK(uint32_t code)
{
    // Codes 0 and 255 answer with no ink, whatever the list holds for them.
    if (code == 0 || code == 255)
        return 0;
    return theCMYKList()[code & 0xFF];
}

uint8_t CMYKDapcolor(uint8_t cyan, uint8_t magenta, uint8_t yellow, uint8_t black, uint16_t flags)
{
    if ((flags & kDapcolorGreySearch) || (cyan == magenta && magenta == yellow)) {
        // The three inks are folded into one darkness with weights 2, 4 and 1 out of 7, then black
        // is added and the sum capped at 100. Cyan, magenta and yellow of 50 with black 20 give
        // 350 / 7 + 20 = 70. Candidates are then compared by their black component alone.
        const int target = std::min(100, black + (yellow + 2 * cyan + 4 * magenta) / 7);
        return nearestCode(flags, false, [&](uint8_t code) { return std::abs(cmykOf(code).black - target); });
    }
    return nearestCode(flags, true, [&](uint8_t code) {
        const s_IntCMYK entry = cmykOf(code);
        return std::abs(cyan - entry.cyan) + std::abs(magenta - entry.magenta) +
               std::abs(yellow - entry.yellow) + std::abs(black - entry.black);
    });
}

uint8_t RGBDapcolor(uint8_t red, uint8_t green, uint8_t blue, RGBOfCodeFunction rgbOfCode, uint16_t flags)
{
    if (!rgbOfCode)
        return kNoneFound;
    if ((flags & kDapcolorGreySearch) || (red == green && green == blue)) {
        // The target is the plain average, so 10, 20, 60 gives 30. Only the low byte, red, of a
        // candidate is compared, which stands for the whole entry as long as the grey codes have
        // equal channels.
        const int target = (red + green + blue) / 3;
        return nearestCode(flags, false,
                           [&](uint8_t code) { return std::abs(int(rgbOfCode(code) & 0xFF) - target); });
    }
    return nearestCode(flags, true, [&](uint8_t code) {
        const uint32_t entry = rgbOfCode(code);
        return std::abs(red - int(entry & 0xFF)) + std::abs(green - int((entry >> 8) & 0xFF)) +
               std::abs(blue - int((entry >> 16) & 0xFF));
    });
}

uint8_t MonochromizeDapcolor(uint8_t code)
{
    if (code == 0)
        return 0;
    // The forced grey search reduces a coloured entry to its darkness, so the result is a code in
    // 1..19; code 0 was answered above because it must keep painting nothing.
    const s_IntCMYK cmyk = cmykOf(code);
    return CMYKDapcolor(cmyk.cyan, cmyk.magenta, cmyk.yellow, cmyk.black,
                        kDapcolorWideGreys | kDapcolorGreySearch);
}

uint8_t MonoMapDapcolor(uint8_t code)
{
    if (code == 0)
        return 0;
    const s_IntCMYK cmyk = cmykOf(code);
    uint8_t grey = CMYKDapcolor(cmyk.cyan, cmyk.magenta, cmyk.yellow, cmyk.black, kDapcolorGreySearch);
    // The narrow grey search returns 1..17, which becomes 0..16 here; the cap then folds grey
    // codes 16 and 17 into index 15.
    if (grey != 0)
        --grey;
    return std::min<uint8_t>(grey, 15);
}

uint8_t MonoviewDapcolor(uint8_t code)
{
    return MonochromizeDapcolor(code);
}

// Unlike the uint8_t overload, which searches the CMYK list, this one reads the catalogue's mono
// map, so the argument's type decides the method. A plain int argument would be ambiguous between
// the two.
uint8_t MonoviewDapcolor(unsigned long code)
{
    return MonoColorCode(uint8_t(code));
}

uint8_t LightviewDapcolor(uint8_t code)
{
    return LightenColorCode(code);
}

uint8_t InvertDapcolor(uint8_t code)
{
    return InvertColorCode(code);
}

uint8_t InvertDrawingColor(uint8_t code)
{
    // Reads the fixed built-in table, whereas InvertDapcolor asks InvertColorCode, so the two need
    // not agree.
    return DrawColorTables::Invert_Colorset_Data[code];
}

uint8_t rgb_to_icmyk(RGBColor rgb, uint8_t out[4])
{
    // Dividing by 655 turns 0..65535 into 0..100. The part common to the three inks then moves
    // into black: red 32768 with green and blue 0 gives 50, 100, 100, which is stored as 0, 50, 50
    // with black 50.
    const int cyan = 100 - rgb.red / 655;
    const int magenta = 100 - rgb.green / 655;
    const int yellow = 100 - rgb.blue / 655;
    const int black = std::min({cyan, magenta, yellow});
    out[0] = uint8_t(cyan - black);
    out[1] = uint8_t(magenta - black);
    out[2] = uint8_t(yellow - black);
    out[3] = uint8_t(black);
    return uint8_t(black);
}

RGBColor DirectColorRGB(uint32_t word)
{
    // Red sits in the high byte here, the reverse of the packing used by RGBOfCodeFunction. The
    // word 0xFF8000 gives red 0xFF00, green 0x8000 and blue 0.
    return {uint16_t(((word >> 16) & 0xFF) << 8), uint16_t(((word >> 8) & 0xFF) << 8),
            uint16_t((word & 0xFF) << 8)};
}

void StdDrawColoring(uint32_t word)
{
    DrawDeviceBlock& device = theMainDevice();
    // The word is stored before the suppression test, so GetDrawingColor and the zero-colour
    // checks see it even when the context is left untouched.
    device.drawingColor = word;
    if (device.coloringSuppressed)
        return;
    SetRGBColorsAndPattern(device.pattern);
}

void SetRGBColorsAndPattern(int16_t pattern)
{
    DrawDeviceBlock& device = theMainDevice();
    // In monochrome the stored word itself is replaced, so later reads of the drawing colour get
    // the grey code and not the one that was asked for.
    if (SCDraw_Monochrome())
        device.drawingColor = MonochromizeDapcolor(uint8_t(device.drawingColor & 0xFF));
    const uint32_t word = device.drawingColor;
    GContext* context = d_Quartz::theContext;
    if (SCDraw_DirectColor()) {
        const RGBColor rgb = device.paintInBlack ? RGBColor{0, 0, 0} : DirectColorRGB(word);
        if (context)
            context->setStrokeColor(toQColor(rgb, 1.0f));
        return;
    }
    // Palette colours reach the context here only with pattern 3; otherwise through PathStop.
    if (pattern != 3)
        return;
    const RGBColor rgb = device.paintInBlack ? RGBColor{0, 0, 0} : GetDrawLibColor(uint8_t(word & 0xFF));
    if (context) {
        // Word 0 becomes fully transparent. The alpha comes from the word and not from the RGB, so
        // this also holds while painting in black.
        const QColor color = toQColor(rgb, word != 0 ? 1.0f : 0.0f);
        context->setStrokeColor(color);
        context->setFillColor(color);
    }
}
