#pragma once

#include <cstddef>
#include <cstdint>

// A half-open engine rectangle: the pixel (x, y) lies inside when left <= x < right and
// top <= y < bottom. The field order is fixed by the records that embed it; it is not a QRect.
struct Rect
{
    int16_t top = 0;
    int16_t left = 0;
    int16_t bottom = 0;
    int16_t right = 0;

    int32_t Width() const { return int32_t(right) - left; }
    int32_t Height() const { return int32_t(bottom) - top; }

    friend bool operator==(const Rect&, const Rect&) = default;
};

static_assert(sizeof(Rect) == 8);
static_assert(offsetof(Rect, top) == 0 && offsetof(Rect, left) == 2 && offsetof(Rect, bottom) == 4 &&
              offsetof(Rect, right) == 6);
