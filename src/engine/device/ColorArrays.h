#pragma once

#include <cstdint>

// The 23 colour slots of an effect (one code per surface) and the numbered colour sets that fill them.
// A colour-set number is 8 x (set index + 1) plus transform bits: 1 sets slots 0 and 1 to 3 and 0,
// 2 reverses the transform slots, 4 lightens them. Class indexes are 0..43; others change nothing.

constexpr int kColorSlots = 23;
// The custom id that marks a numbered (not custom) colour set.
constexpr int16_t kNumberedColorsetId = -99;

enum : uint16_t
{
    kColorsetBlackBackground = 1,
    kColorsetReversed = 2,
    kColorsetLightened = 4,
};

// Transforms over a class's transform slots.
void RotateDrawingColors(uint8_t* colours, int16_t classIndex);
void InvertDrawingColors(uint8_t* colours, int16_t classIndex);
void MonoDrawingColors(uint8_t* colours, int16_t classIndex);
void LightenDrawingColors(uint8_t* colours, int16_t classIndex);
void ReverseDrawingColors(uint8_t* colours, int16_t classIndex);

// Loads colour set number + 8 (callers pass the number minus 8); returns the slots loaded.
uint16_t LoadNumberedColorset(uint8_t* colours, uint16_t number, int16_t classIndex);
// A numbered set (custom id -99) or the custom colours with the number's transform bits.
void LoadColorset(uint8_t* colours, int16_t classIndex, uint16_t number, const uint8_t* customColours,
                  int16_t customId);
// The colour-set number (with transform bits) that gives these colours, the transform bits that give
// them from the custom colours, or 0 after taking them as the new custom colours.
uint16_t IdentifyColorset(const uint8_t* colours, int16_t classIndex, uint8_t* customColours,
                          int16_t* customId);
// The transform bits that turn source into target (0 when none does).
uint16_t DecipherCustomBits(const uint8_t* target, const uint8_t* source, int16_t classIndex);
uint16_t ColorsetSurfaceCount(int16_t classIndex);
