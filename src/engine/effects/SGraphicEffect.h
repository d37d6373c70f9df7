#pragma once

#include <cstdint>

// The extra effect record of vector-graphic items.
struct SGraphicEffect
{
    int8_t bBitmap = 0;
    uint16_t wCategory = 0;
    uint16_t wGraphicColor = 0;
    uint16_t wGraphicMonoColor = 0;

    friend bool operator==(const SGraphicEffect&, const SGraphicEffect&) = default;
};
