/*
 * Holds a pair of signed 16-bit coordinates and pins their byte layout at compile time.
 */
#pragma once

#include <cstddef>
#include <cstdint>

// A layout position in 1/256 inch.
struct APoint
{
    int16_t x = 0;
    int16_t y = 0;

    friend bool operator==(const APoint&, const APoint&) = default;
};

static_assert(sizeof(APoint) == 4);
static_assert(offsetof(APoint, x) == 0 && offsetof(APoint, y) == 2);
