#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// One colour-set class: how many surfaces its effects colour, where its numbered sets live and which
// slots the colour transforms (reverse, rotate, lighten, invert, mono) work on.
struct ColorsetClass
{
    uint8_t surfaces = 0;
    uint8_t stride = 0;
    std::span<const uint8_t> table;
    // Where set 0 starts in the table; -1 reads one byte before it (that slot is a fixed colour).
    int tableOffset = 0;
    uint8_t step = 1;
    uint8_t first = 0;
    uint8_t last = 0;
    // One code per loaded slot: up to 23 the set's colour; 24..45 the set's colour with 0 made 17;
    // 46..68 the set's colour with 1 made 0; 69 and above the fixed colour code - 69.
    std::vector<uint8_t> slotCodes;

    // The byte at index of the row of set (2 x set x stride from the start); 0 outside the table.
    uint8_t rowByte(int set, int index) const;
};

// The 48 class slots; entries 44 to 47 are null.
const ColorsetClass* ColorsetClassAt(int index);
