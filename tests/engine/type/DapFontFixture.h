#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <vector>

#include "engine/type/Foundry.h"

// Dap fonts for tests, their glyph paths written with the engine's Dap builder.
namespace dapfont {

struct GlyphRecord
{
    FoundryCharMetrics metrics;
    std::vector<uint8_t> path; // empty: no ink
};

// The Dap path of one closed polygon (x, y pairs) in an em box of 1000 units.
std::vector<uint8_t> PolygonPath(std::initializer_list<int16_t> xy);

// A font of count glyphs with the given lines; glyph c uses records[uses[c]] when c is listed and
// records[0] otherwise.
std::vector<uint8_t> Build(uint16_t count, const std::vector<GlyphRecord>& records,
                           const std::map<uint16_t, std::size_t>& uses, uint16_t ascentLine = 6000,
                           uint16_t baseLine = 52000, uint16_t descentLine = 64000);

// Offset of glyph c's record as written in the font's offset table.
std::size_t RecordOffset(const std::vector<uint8_t>& font, uint16_t c);

} // namespace dapfont
