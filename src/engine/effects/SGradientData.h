#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/catalogues/RGBColor.h"

// The gradient fill of an effect.
struct SGradientData
{
    int16_t style = 0; // 0 none, 1 linear, 2 radial, 4 the third extended style
    RGBColor color1;
    RGBColor color2;
    RGBColor outlineColor;
    int16_t outlineWidth = 0;
    int16_t angle = 0;   // degrees
    int16_t centerX = 0; // percent of the item
    int16_t centerY = 0;

    friend bool operator==(const SGradientData&, const SGradientData&) = default;
};

static_assert(sizeof(SGradientData) == 28);
static_assert(offsetof(SGradientData, color1) == 2 && offsetof(SGradientData, color2) == 8 &&
              offsetof(SGradientData, outlineColor) == 14 && offsetof(SGradientData, outlineWidth) == 20 &&
              offsetof(SGradientData, angle) == 22 && offsetof(SGradientData, centerX) == 24 &&
              offsetof(SGradientData, centerY) == 26);
