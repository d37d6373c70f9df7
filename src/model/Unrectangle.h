#pragma once

#include <cstddef>
#include <cstdint>

// Fractions cut off each side of a graphic, 65536 being its whole extent. Field order as stored.
struct Unrectangle
{
    uint16_t left = 0;
    uint16_t top = 0;
    uint16_t right = 0;
    uint16_t bottom = 0;

    friend bool operator==(const Unrectangle&, const Unrectangle&) = default;
};

static_assert(sizeof(Unrectangle) == 8);
static_assert(offsetof(Unrectangle, top) == 2 && offsetof(Unrectangle, right) == 4 &&
              offsetof(Unrectangle, bottom) == 6);
