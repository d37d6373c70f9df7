#pragma once

#include <cstdint>
#include <span>

#include "engine/core/Rect.h"
#include "engine/dap/GraphicData.h"
#include "engine/dap/GraphicItemData.h"
#include "engine/outline/Outline.h"

// Reading the Psd format: a little-endian opcode stream of polygons, boxes, packed polygons, pen widths
// and RGB colours, in signed coordinates with y pointing up. Each shape is one item of the Dap
// renderer. The reader never writes into the graphic: a box or colour mask not yet stored in the
// header is computed on the side.
namespace PsdReader {

constexpr std::size_t kHeaderSize = 18;
constexpr const char* psdMonoColorsetName = "B/W";
constexpr const char* psdPolyColorsetName = "Color";
// The item count the header reports: the items end when the reader has none left.
constexpr uint16_t kOpenItemCount = 0x7FFF;

// The graphic's box (origin at the bottom edge, height negative) and colour mask.
struct PsdInfo
{
    int16_t x = 0;
    int16_t y = 0;
    int16_t width = 0;
    int16_t height = 0;
    uint32_t colorMask = 0;
};

uint16_t PsdStudioFunction(GraphicData* data, GraphicItemData* item, Outline* outline,
                           std::span<const uint8_t> psd, int16_t colourSet, bool scan);
// Reads opcodes up to and including the next shape. colours receives its fill and outline codes,
// rect accumulates its bound, outline receives its path (each optional). An exhausted stream leaves
// the cursor empty and returns 0; an invalid opcode or command gives 7. A shape whose path cannot be
// built comes back empty (no fill, no outline) and the stream goes on after it.
uint16_t GetPsdItemData(GraphicItemData* item, uint8_t colours[2], Rect* rect, Outline* outline,
                        std::span<const uint8_t> psd, int16_t colourSet);
// The stored box and mask, or those computed from the shapes where the header has none.
uint16_t FinishPsdData(std::span<const uint8_t> psd, PsdInfo* info);

} // namespace PsdReader
