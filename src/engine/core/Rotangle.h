#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/Rect.h"

// A destination frame: a rectangle turned by quarter turns and optionally mirrored horizontally.
struct Rotangle
{
    Rect rect;
    uint8_t quarterTurns = 0; // 0..3, clockwise as seen
    uint8_t mirror = 0;       // non-zero mirrors horizontally

    friend bool operator==(const Rotangle&, const Rotangle&) = default;
};

static_assert(sizeof(Rotangle) == 10);
static_assert(offsetof(Rotangle, quarterTurns) == 8 && offsetof(Rotangle, mirror) == 9);
