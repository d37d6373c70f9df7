/*
 * Groups an effect code, its surface colours and its gradient in a layout whose offsets match the
 * stored form.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/effects/SGradientData.h"

// An effect code with its colours by surface and its gradient.
struct SEffectData
{
    static constexpr int kSurfaceCount = 23;

    uint16_t effectId = 0;
    int16_t effectType = 0;
    int8_t isDefaultColor = 0;
    // With isDefaultColor this makes 24 bytes, so the gradient starts at the even offset 28 with
    // no gap.
    std::array<uint8_t, kSurfaceCount> colors{};
    SGradientData gradientData;

    friend bool operator==(const SEffectData&, const SEffectData&) = default;
};

// A field added or resized stops the build here: 28 bytes before the gradient plus its own 28.
static_assert(sizeof(SEffectData) == 56);
static_assert(offsetof(SEffectData, effectType) == 2 && offsetof(SEffectData, isDefaultColor) == 4 &&
              offsetof(SEffectData, colors) == 5 && offsetof(SEffectData, gradientData) == 28);
