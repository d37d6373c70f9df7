#pragma once

#include <QRgb>
#include <array>
#include <cstdint>
#include <vector>

#include "engine/effects/EffectData.h"
#include "engine/shapes/DapBasicShape.h"
#include "engine/type/Typemessage.h"

// Shapes, recipes and colours shared by the effect drawing tests.
namespace renderfixtures {

// Distinct palette codes by surface.
inline constexpr std::array<uint32_t, 23> kColours = {0,  0,  12, 2,  20, 28, 36, 44, 52, 60, 68, 76,
                                                      84, 92, 14, 22, 30, 38, 46, 54, 62, 70, 78};

// The star's corners (x, y pairs) in its 1000 x 1000 box.
inline constexpr std::array<int16_t, 20> kStar = {500, 0,   618, 360, 1000, 360, 690, 590, 810, 950,
                                                  500, 730, 190, 950, 310,  590, 0,   360, 382, 360};

QRgb Palette(uint32_t code);
// A five-pointed star, and a square, in a 1000 x 1000 box.
const std::vector<uint8_t>& Star();
const std::vector<uint8_t>& Square();

EffectData Recipe(uint8_t family, uint16_t stages, uint16_t depth = 0, uint16_t direction = 0,
                  uint8_t style = 0);
// A basic shape of the graphic, size x size with its top left corner at (size / 2, size / 2).
DapBasicShape ShapeOf(const std::vector<uint8_t>& graphic, const EffectData& recipe, const uint32_t* colours,
                      uint16_t size = 400);
// A message of count characters from the foundry in a length x breadth rectangle, its left edge at 100
// and its middle at 600.
Typemessage Message(Foundry* foundry, uint16_t count, uint16_t length, uint16_t breadth,
                    const uint32_t* colours);

} // namespace renderfixtures
