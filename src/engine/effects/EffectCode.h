#pragma once

#include <cstdint>

// An effect as catalogues carry it: the effect code and the gradient extension.
struct EffectCode
{
    uint16_t Code = 0;
    uint16_t Ext = 0;

    // The gradient style of an extension and back; values without a counterpart give 0.
    static int16_t GradientStyleFromExt(uint16_t ext);
    static uint16_t ExtFromGradientStyle(int16_t style);

    friend bool operator==(const EffectCode&, const EffectCode&) = default;
};

static_assert(sizeof(EffectCode) == 4);
