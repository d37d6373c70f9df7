#pragma once

#include <array>
#include <cstdint>

#include "engine/catalogues/RGBColor.h"

// The engine's built-in colour tables, generated with the bundle's colour catalogue from one table.
namespace DrawColorTables {

// The palette stored with the program (the catalogue's RGB map carries the same values).
extern const std::array<RGBColor, 256> theDapPalette;
// Packed CMYK words (cyan in the low byte), the values of the catalogue's CMYK map.
extern const std::array<uint32_t, 256> theBuiltInCMYKList;
// Swatch index -> colour code.
extern const std::array<uint32_t, 256> theSwatchMap;
// The 242 codes of the colour chart, padded with zeros.
extern const std::array<uint8_t, 256> colorChartList;
// Colour code -> inverted colour code.
extern const std::array<uint8_t, 256> Invert_Colorset_Data;

} // namespace DrawColorTables
