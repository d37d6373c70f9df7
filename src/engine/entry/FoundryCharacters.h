#pragma once

#include <array>
#include <cstdint>
#include <utility>

// The character tables of text messages: message text comes in the Mac character set and the glyph
// source takes Unicode characters.

// One pair per Mac character the glyph source can show: {Mac character, foundry character}, sorted by
// the Mac character.
extern const std::array<std::pair<uint16_t, uint16_t>, 222> theAscii2Foundry;
// Bit (c mod 8), from the high bit, of byte c / 8 is set for a foundry character c that kerns by at
// most half its width.
extern const std::array<uint8_t, 1032> halfKerningBitArray;

// The foundry character of a Mac character; 0 when the table has none.
uint16_t Mac2Foundry(uint16_t code);
// Converts the characters in place.
void Mac2FoundryString(uint16_t* text, uint16_t length);
bool FoundryCharacterHalfKerns(uint16_t character);
