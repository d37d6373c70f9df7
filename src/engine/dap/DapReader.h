#pragma once

#include <cstdint>
#include <span>

#include "engine/dap/GraphicData.h"
#include "engine/dap/GraphicItemData.h"
#include "engine/outline/Outline.h"

// Reading the Dap format: a big-endian header, colour-set names and items, each a path with fill and
// outline flags, an outline width and colour codes per colour set. Every read is bounds-checked
// against the graphic's length; truncated or malformed data gives 7 (header, items) or 8 (paths).
namespace DapReader {

constexpr std::size_t kHeaderSize = 14;
constexpr uint8_t kFontMarker = 9;
// Colour codes above this are direct colours.
constexpr uint8_t kLastClassCode = 34;

// The reader's three calling forms: with data, decodes the header (and with scan the colour mask);
// with item, reads the next item (and its path into outline, when given); with only outline, decodes
// the paths of all items into it.
uint16_t DapStudioFunction(GraphicData* data, GraphicItemData* item, Outline* outline,
                           std::span<const uint8_t> graphic, int16_t colourSet, bool scan);
// A negative colour set decodes the header only; one not below the colour-set count gives 18.
uint16_t GetDapGraphicData(GraphicData* data, std::span<const uint8_t> graphic, int16_t colourSet, bool scan);
// A colour set not below the colour-set count reads set 0.
uint16_t GetDapItemData(GraphicItemData* item, Outline* outline, std::span<const uint8_t> graphic,
                        int16_t colourSet);
void BuildScanData(GraphicData* data, const GraphicItemData& item);
void BuildDapMonoMask(GraphicData* data, uint8_t code);
// The colour class a code counts for.
uint16_t ColourClassOfCode(uint8_t code);

} // namespace DapReader
