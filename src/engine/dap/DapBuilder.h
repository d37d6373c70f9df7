#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// The engine's one-at-a-time writer of Dap graphics into a caller's block. Page coordinates are
// normalised by the current origin and extents; each item's path is built in the path workspace.
// Results: 6 the block is full (the build ends), 7 no graphic open, 13 the header does not fit,
// 15 a graphic is already being built, path results as for path building.
namespace DapBuilder {

using ColourEntry = std::array<uint8_t, 4>;
// The fill and outline code of one colour set.
using ColourPair = std::array<uint8_t, 2>;

uint16_t GraphicOpen(std::span<uint8_t> block, std::span<const ColourEntry> entries,
                     std::span<const std::string_view> colourSetNames, int16_t originX, int16_t originY,
                     int16_t extentX, int16_t extentY);
uint16_t GraphicSetOrigin(int16_t x, int16_t y);
uint16_t GraphicSetExtents(int16_t x, int16_t y);
uint16_t GraphicItemOpen();
uint16_t GraphicMoveTo(int16_t x, int16_t y);
uint16_t GraphicLineTo(int16_t x, int16_t y);
uint16_t GraphicCurveTo(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3);
uint16_t GraphicArcTo(int16_t cx, int16_t cy, int16_t rx, int16_t ry, uint16_t startAngle, uint16_t endAngle);
uint16_t GraphicPolygon(std::span<const int16_t> xy, uint16_t tolerance);
// Writes the item (nothing for a path of fewer than two vertices or without fill and outline); flags
// as in the format. outlineWidth is in page units, one colour pair per colour set.
uint16_t GraphicItemClose(uint8_t flags, uint16_t outlineWidth, std::span<const ColourPair> colours);
// Writes the header and ends the build; returns the graphic's length (0 when none was open).
uint32_t GraphicClose(uint16_t defaultWidth, uint16_t defaultHeight);
bool GraphicIsOpen();

} // namespace DapBuilder
