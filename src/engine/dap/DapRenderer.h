#pragma once

#include <cstdint>
#include <span>

#include "engine/core/Rect.h"
#include "engine/dap/DapGraphic.h"
#include "engine/dap/GraphicData.h"

// Drawing vector graphics (Dap, and Psd through its own item reader) inside their placement, in any
// of their colour sets, through the draw device. Entry points clear the engine result on entry and
// return it; they never throw.

uint16_t DaptypeDrawGraphic(DapGraphic* graphic, const void* region = nullptr) noexcept;
uint16_t DaptypeBoundGraphic(Rect* rect, const DapGraphic* graphic) noexcept;
// Stores the redraw level between two records into the old one's progress word.
uint16_t DaptypeUpdateGraphic(DapGraphic* oldGraphic, const DapGraphic* newGraphic) noexcept;
uint16_t DaptypeGetGraphicData(GraphicData* data, std::span<const uint8_t> graphic, uint16_t typeId,
                               int16_t colourSet, bool scan) noexcept;

// The header (and with scan the colour mask) through the reader the type id selects; bitmaps give
// an empty header.
uint16_t GetGraphicData(GraphicData* data, std::span<const uint8_t> graphic, uint16_t typeId,
                        int16_t colourSet, bool scan);
// The colour-set class of a graphic, for its default colours.
int16_t GetGraphicClass(std::span<const uint8_t> graphic, uint16_t typeId);
