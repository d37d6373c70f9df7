#pragma once

#include <cstdint>

#include "engine/effects/EffectData.h"

// Effect codes: decoding into the engine's recipe and the colour-set class a code belongs to.
namespace CannedEffect {

// Variants of the decoder: basic shapes and text decode with 0, vector graphics with 3; perspectives
// also know 2.
constexpr int kShapeVariant = 0;
constexpr int kGraphicVariant = 3;

// The colour-set class of a code without one.
constexpr int16_t kNoClass = -1;

// Fills data for any code; false for an invalid code (family nibble 8 or more).
bool CannedEffectData(EffectData* data, uint16_t code, int variant);
int16_t CannedEffectClass(uint16_t code);

} // namespace CannedEffect
