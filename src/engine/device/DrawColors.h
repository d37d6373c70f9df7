#pragma once

#include <cstdint>

#include "engine/catalogues/RGBColor.h"

// The engine's colours. A colour word is a palette code 0..255 (0 paints nothing) or, while direct
// colour is on, a 24-bit RGB value (red in bits 16-23). The palette and the CMYK list are rebuilt
// from the colour catalogue whenever the draw library starts. Main thread only.

// Palette.
void SetDapPaletteAsDefault();
// The engine palette; null when it could not be allocated.
RGBColor* EnginePalette();
RGBColor GetDrawLibColor(uint8_t code);
RGBColor MatchDefaultIndexToColorPalette(uint8_t code);
// Writes the entry and returns it; nothing when the palette is null.
RGBColor SetDrawLibColor(RGBColor* palette, uint8_t code, RGBColor rgb);
uint32_t GetSwatchIndex(int index);
RGBColor GetSwatchColor(int index);
// The chart's codes in order (242 of them, zero padded to 256); null when flag is 0.
const uint8_t* GetColorChartArray(int flag);
// Nearest palette code 1..255 by the sum of channel differences; the first smallest wins.
uint8_t MatchPaletteColorToDefaultIndex(RGBColor rgb);
uint8_t MatchColorToMonochromeDefaultIndex(RGBColor rgb);

// Code conversions.
uint32_t DapcolorPrinterRGB(uint32_t code);
uint32_t DapcolorScreenRGB(uint32_t code);
uint32_t DapcolorPrinterCMYK(uint32_t code);
// Search flags: value 1 widens the grey candidates to 1..19, value 2 forces the grey search.
enum : uint16_t
{
    kDapcolorWideGreys = 1,
    kDapcolorGreySearch = 2
};
uint8_t CMYKDapcolor(uint8_t cyan, uint8_t magenta, uint8_t yellow, uint8_t black, uint16_t flags);
// rgbOfCode gives a code's 8-bit RGB packed red in bits 0-7, green 8-15, blue 16-23.
using RGBOfCodeFunction = uint32_t (*)(uint8_t code);
uint8_t RGBDapcolor(uint8_t red, uint8_t green, uint8_t blue, RGBOfCodeFunction rgbOfCode, uint16_t flags);
uint8_t MonochromizeDapcolor(uint8_t code);
// A grey index 0..15.
uint8_t MonoMapDapcolor(uint8_t code);
uint8_t MonoviewDapcolor(uint8_t code);
uint8_t MonoviewDapcolor(unsigned long code);
uint8_t LightviewDapcolor(uint8_t code);
uint8_t InvertDapcolor(uint8_t code);
uint8_t InvertDrawingColor(uint8_t code);
// Stores cyan, magenta, yellow and black (percent) into out and returns black.
uint8_t rgb_to_icmyk(RGBColor rgb, uint8_t out[4]);

// The Quartz device's Coloring operation.
void StdDrawColoring(uint32_t word);
void SetRGBColorsAndPattern(int16_t pattern);
// The RGB of a direct colour word: each 8-bit channel c becomes c << 8.
RGBColor DirectColorRGB(uint32_t word);
