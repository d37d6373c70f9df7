#pragma once

#include <cstdint>

// A CMYK colour in whole percent (0..100 per channel). Packed into one 32-bit word cyan is the low
// byte, then magenta, yellow and black in the high byte.
struct s_IntCMYK
{
    uint8_t cyan = 0;
    uint8_t magenta = 0;
    uint8_t yellow = 0;
    uint8_t black = 0;

    friend bool operator==(const s_IntCMYK&, const s_IntCMYK&) = default;

    uint32_t packed() const
    {
        return uint32_t(cyan) | uint32_t(magenta) << 8 | uint32_t(yellow) << 16 | uint32_t(black) << 24;
    }
    static s_IntCMYK fromPacked(uint32_t word)
    {
        return {uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)};
    }
};
