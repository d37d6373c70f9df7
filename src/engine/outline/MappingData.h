#pragma once

#include <cstdint>

// A rectangle of a mapping source (for a chart cell, chart units) and the size of the outline's box in
// the same units.
struct MappingData
{
    int16_t x = 0;
    int16_t y = 0;
    int16_t width = 0;
    int16_t height = 0;
    int16_t boxWidth = 0;
    int16_t boxHeight = 0;
};
