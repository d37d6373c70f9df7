#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// 16.16 fixed-point numbers as font outlines use them.
using Fixed = int32_t;
inline constexpr Fixed kFixedOne = 0x10000;

namespace FixedMath {

inline Fixed Saturate(int64_t v)
{
    if (v > std::numeric_limits<Fixed>::max())
        return std::numeric_limits<Fixed>::max();
    if (v < std::numeric_limits<Fixed>::min())
        return std::numeric_limits<Fixed>::min();
    return Fixed(v);
}

// Rounded to nearest, halves away from zero.
inline int64_t RoundedShift16(int64_t v)
{
    return v >= 0 ? (v + 0x8000) >> 16 : -((-v + 0x8000) >> 16);
}

} // namespace FixedMath

inline Fixed FixMul(Fixed a, Fixed b)
{
    return FixedMath::Saturate(FixedMath::RoundedShift16(int64_t(a) * b));
}

// A zero divisor gives the largest value of the dividend's sign.
inline Fixed FixDiv(Fixed a, Fixed b)
{
    if (b == 0)
        return a >= 0 ? std::numeric_limits<Fixed>::max() : std::numeric_limits<Fixed>::min();
    return FixedMath::Saturate(std::llround(double(a) * 65536.0 / double(b)));
}
