#pragma once

#include <array>
#include <cstdint>

// The decoded header of a vector graphic.
struct GraphicData
{
    static constexpr int kMaxNameLength = 62;
    static constexpr uint32_t kDirectColourBit = 0x40000;

    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t itemCount = 0;
    uint16_t colorsetCount = 0;
    uint16_t firstDirectColorset = 0;                    // the sets from this index on use direct colours
    std::array<char, kMaxNameLength + 1> colorsetName{}; // of the selected colour set
    // Bit n: an item of the selected set uses colour class n (0..17); 0x40000: a direct colour.
    uint32_t colorMask = 0;
};
