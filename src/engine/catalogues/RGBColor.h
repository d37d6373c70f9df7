#pragma once

#include <cstdint>

// A colour of three 16-bit channels (65535 = full).
struct RGBColor
{
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;

    friend bool operator==(const RGBColor&, const RGBColor&) = default;
};
