#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/core/APoint.h"

// The engine's 16-bit fixed-point arithmetic. Every function has a fixed result width and a fixed rule
// for overflow and division by zero: results that do not fit saturate to the largest value of the
// result type (by the sign of the true result) instead of wrapping, unless a function says otherwise.
namespace Calclib {

// Number forms.
using Coordinate = int16_t;    // 1/256 inch
using Uncoordinate = uint16_t; // 0..65535 across the unit square
using Angle = uint16_t;        // 65536 to a turn, clockwise as seen (y grows downwards)
using Factor14 = int16_t;      // 2.14: 16384 is 1.0
using Stretch = int16_t;       // 4096 is 1.0

constexpr Angle kQuarterTurn = 0x4000;
constexpr Angle kHalfTurn = 0x8000;
constexpr Factor14 kOne14 = 16384;

// Clamps a wide intermediate to a 16-bit result.
constexpr int16_t SaturateSigned(int64_t v)
{
    return int16_t(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}
constexpr uint16_t SaturateUnsigned(int64_t v)
{
    return uint16_t(std::clamp<int64_t>(v, 0, UINT16_MAX));
}

// Multiplication, division and scaling.

constexpr uint32_t MultiplyUnsigned(uint16_t a, uint16_t b)
{
    return uint32_t(a) * b;
}
constexpr int32_t MultiplySigned(int16_t a, int16_t b)
{
    return int32_t(a) * b;
}
constexpr uint32_t MultiplyUnsignedLong(uint32_t a, uint16_t b)
{
    return a * b;
}

constexpr uint16_t DivideUnsigned(uint32_t a, uint16_t b)
{
    if ((a >> 16) >= b)
        return 0xFFFF;
    return uint16_t(a / b);
}
// Keeps the low 16 bits of the quotient.
constexpr int16_t DivideSigned(int32_t a, int16_t b)
{
    if (b == 0)
        return 0;
    return int16_t(uint16_t(uint64_t(int64_t(a) / b)));
}
constexpr uint32_t DivideUnsignedLong(uint32_t a, uint16_t b)
{
    return b == 0 ? 0 : a / b;
}
constexpr int32_t DivideSignedLong(int32_t a, int16_t b)
{
    return b == 0 ? 0 : int32_t(uint32_t(uint64_t(int64_t(a) / b)));
}
constexpr uint32_t DivideUnsignedRoundedLong(uint32_t a, uint16_t b)
{
    return b == 0 ? 0 : uint32_t((uint64_t(a) + b / 2) / b);
}
// Rounds half away from zero.
constexpr int32_t DivideSignedRoundedLong(int32_t a, int16_t b)
{
    if (b == 0)
        return 0;
    const uint64_t magnitudeA = a < 0 ? uint64_t(-int64_t(a)) : uint64_t(a);
    const uint64_t magnitudeB = b < 0 ? uint64_t(-int32_t(b)) : uint64_t(b);
    const int64_t q = int64_t((magnitudeA + magnitudeB / 2) / magnitudeB);
    return int32_t(uint32_t(uint64_t(((a < 0) != (b < 0)) ? -q : q)));
}

constexpr uint16_t ScaleUnsigned(uint16_t a, uint16_t b, uint16_t c)
{
    const uint32_t p = MultiplyUnsigned(a, b);
    if ((p >> 16) >= c)
        return 0xFFFF;
    return uint16_t(p / c);
}
constexpr uint16_t ScaleUnsignedRounded(uint16_t a, uint16_t b, uint16_t c)
{
    const uint32_t p = MultiplyUnsigned(a, b);
    if ((p >> 16) >= c)
        return 0xFFFF;
    return SaturateUnsigned((uint64_t(p) + c / 2) / c);
}
constexpr uint32_t ScaleUnsignedRoundedLong(uint32_t a, uint16_t b, uint16_t c)
{
    if (c == 0)
        return 0;
    return uint32_t(std::min<uint64_t>((uint64_t(a) * b + c / 2) / c, UINT32_MAX));
}

namespace detail {
// Signed a × b / c on the magnitude, saturating by sign when the quotient does not fit.
constexpr int16_t ScaleSignedImpl(int16_t a, int16_t b, uint16_t c, bool rounded)
{
    const int32_t product = MultiplySigned(a, b);
    const bool negative = product < 0;
    const uint32_t magnitude = negative ? uint32_t(-int64_t(product)) : uint32_t(product);
    if ((magnitude >> 16) >= c)
        return negative ? INT16_MIN : INT16_MAX;
    const int64_t q = (int64_t(magnitude) + (rounded ? c / 2 : 0)) / c;
    return SaturateSigned(negative ? -q : q);
}
} // namespace detail

// Truncates toward zero.
constexpr int16_t ScaleSigned(int16_t a, int16_t b, uint16_t c)
{
    return detail::ScaleSignedImpl(a, b, c, false);
}
// Rounds half away from zero.
constexpr int16_t ScaleSignedRounded(int16_t a, int16_t b, uint16_t c)
{
    return detail::ScaleSignedImpl(a, b, c, true);
}

constexpr uint16_t Scale14Unsigned(uint16_t a, uint16_t b)
{
    const uint32_t p = MultiplyUnsigned(a, b);
    return p >= 0x40000000u ? uint16_t(0xFFFF) : uint16_t(p >> 14);
}
// Truncates toward zero.
constexpr int16_t Scale14Signed(int16_t a, int16_t b)
{
    return SaturateSigned(MultiplySigned(a, b) / 16384);
}

constexpr uint16_t Normalize14Unsigned(uint16_t a, uint16_t b)
{
    if ((a >> 2) >= b)
        return 0xFFFF;
    return uint16_t((uint32_t(a) << 14) / b);
}
constexpr int16_t Normalize14Signed(int16_t a, int16_t b)
{
    return b == 0 ? int16_t(0) : SaturateSigned(int64_t(a) * 16384 / b);
}
constexpr uint16_t Normalize8Unsigned(uint16_t a, uint16_t b)
{
    if ((a >> 8) >= b)
        return 0xFFFF;
    return uint16_t((uint32_t(a) << 8) / b);
}
constexpr int16_t Normalize8Signed(int16_t a, int16_t b)
{
    return b == 0 ? int16_t(0) : SaturateSigned(int64_t(a) * 256 / b);
}

// Arithmetic shift: -3 and 0 average to -2.
constexpr int16_t AverageSigned(int16_t a, int16_t b)
{
    return int16_t((int32_t(a) + b) >> 1);
}
constexpr uint16_t AverageUnsigned(uint16_t a, uint16_t b)
{
    return uint16_t((uint32_t(a) + b) >> 1);
}

// Small helpers.

constexpr int16_t MaxSigned(int16_t a, int16_t b)
{
    return std::max(a, b);
}
constexpr int16_t MinSigned(int16_t a, int16_t b)
{
    return std::min(a, b);
}
constexpr uint16_t MaxUnsigned(uint16_t a, uint16_t b)
{
    return std::max(a, b);
}
constexpr uint16_t MinUnsigned(uint16_t a, uint16_t b)
{
    return std::min(a, b);
}
constexpr uint16_t Abs(int16_t a)
{
    return a < 0 ? uint16_t(-int32_t(a)) : uint16_t(a);
}
constexpr int16_t SignOf(int16_t a)
{
    return a < 0 ? -1 : 1;
}
constexpr int16_t ChangeSign(int16_t a, int16_t s)
{
    if (s == 0)
        return 0;
    return SaturateSigned(s < 0 ? -int32_t(Abs(a)) : int32_t(Abs(a)));
}
constexpr int16_t CrementSigned(int16_t a, int16_t d)
{
    return SaturateSigned(int32_t(a) + d);
}
constexpr uint16_t IncrementUnsigned(uint16_t a, uint16_t d)
{
    return SaturateUnsigned(int32_t(a) + d);
}
constexpr uint16_t DecrementUnsigned(uint16_t a, uint16_t d)
{
    return d > a ? uint16_t(0) : uint16_t(a - d);
}
constexpr uint16_t CrementUnsigned(uint16_t a, int16_t d)
{
    return SaturateUnsigned(int32_t(a) + d);
}
constexpr uint16_t TruncateToWord(int32_t a)
{
    return SaturateUnsigned(a);
}
void Exchange(void* p, void* q, std::size_t n);

// Snaps to g/2 + k·g; a grid of 0 or 1 leaves the value alone.
constexpr uint16_t GridUnsigned(uint16_t a, uint16_t g)
{
    if (g == 0)
        return a;
    return SaturateUnsigned(int32_t(a) - int32_t((uint32_t(a) + g / 2) % g));
}
constexpr int16_t GridSigned(int16_t a, uint16_t g)
{
    if (g == 0)
        return a;
    if (a >= 0)
        return int16_t(a - int16_t((uint32_t(a) + g / 2) % g));
    return int16_t(a + int16_t((uint32_t(-int32_t(a)) + g / 2) % g));
}
// Like the grid, but never gives less than q.
constexpr uint16_t QuantizeUnsigned(uint16_t a, uint16_t q)
{
    if (q == 0)
        return a;
    const uint16_t r = uint16_t((uint32_t(a) + q / 2) % q);
    return r >= a ? q : uint16_t(a - r);
}
constexpr int16_t QuantizeSigned(int16_t a, uint16_t q)
{
    const uint16_t magnitude = QuantizeUnsigned(Abs(a), q);
    return SaturateSigned(a < 0 ? -int32_t(magnitude) : int32_t(magnitude));
}

// Constant tables.

extern const std::array<uint16_t, 257> sinTable;
extern const std::array<uint16_t, 257> arctanTable;
// Pairs of Bezier blending weights (1-t)^3 and 3t(1-t)^2; index i-1 holds pair i.
extern const std::array<std::array<uint16_t, 2>, 360> blendingFunctionTable;    // t = i/360
extern const std::array<std::array<uint16_t, 2>, 256> bezierPointBlendingTable; // t = i/256
extern const std::array<uint16_t, 24> pointCountTable;

// Trigonometry.

// Linear interpolation in 64 steps between sinTable entries, truncated.
inline Factor14 Sin(Angle angle)
{
    const Angle quadrant = angle & 0xC000;
    uint16_t b = angle & 0x3FFF;
    if (quadrant == 0x4000 || quadrant == 0xC000)
        b = uint16_t(0x4000 - b);
    const unsigned i = b >> 6;
    const unsigned f = b & 63;
    // At a quarter turn i is the last entry and there is nothing to interpolate towards.
    const uint16_t magnitude =
        f == 0 ? sinTable[i] : uint16_t(sinTable[i] + Scale14Unsigned(sinTable[i + 1] - sinTable[i], f << 8));
    return (quadrant & 0x8000) ? Factor14(-magnitude) : Factor14(magnitude);
}
inline Factor14 Cos(Angle angle)
{
    return Sin(Angle(angle + kQuarterTurn));
}
Angle Arctan(int16_t x, int16_t y);
// An angle in -0x4000..0x4000, as a wrapped angle word.
Angle Arcsin(Factor14 v);
Angle Arccos(Factor14 v);
uint16_t XYtoPolar(Angle* angle, int16_t x, int16_t y);

// Vertex arrays, processed in place.

void OffsetUncoordinates(uint16_t* p, std::size_t n, uint16_t d);
void Scale16Uncoordinates(uint16_t* p, std::size_t n, uint16_t s);
void Normalize16Uncoordinates(uint16_t* p, std::size_t n, uint16_t s);
void InvertUncoordinates(uint16_t* p, std::size_t n);
void FlipVerticesClockwise(uint16_t* x, uint16_t* y, std::size_t n);
void FlipVerticesCounterclockwise(uint16_t* x, uint16_t* y, std::size_t n);
uint16_t BoundUncoordinates(uint16_t* min, const uint16_t* p, std::size_t n);
int16_t BoundCoordinates(int16_t* min, const int16_t* p, std::size_t n);
void ScaleCoordinates(int16_t* p, std::size_t n, int16_t num, int16_t den, int16_t centre);
void ScaleVerticesTowardsPoint(int16_t* x, int16_t* y, std::size_t n, Factor14 f, int16_t cx, int16_t cy);
void ItalicizeVertices(int16_t* x, const int16_t* y, std::size_t n, int16_t base, uint16_t slant);
void SkewVertices(int16_t* x, int16_t* y, std::size_t n, Factor14 s, Factor14 c, int16_t base);
void RotateVerticesTrig(int16_t* x, int16_t* y, std::size_t n, Factor14 cos, Factor14 sin, int16_t cx,
                        int16_t cy);
void RotateVertices(int16_t* x, int16_t* y, std::size_t n, Angle angle, int16_t cx, int16_t cy);
void RotateStretchedVertices(int16_t* x, int16_t* y, std::size_t n, Angle angle, int16_t cx, int16_t cy,
                             int16_t stretchNum, int16_t stretchDen);
void RotateAndScale(int16_t* x, int16_t* y, std::size_t n, Angle angle, Factor14 f, int16_t cx, int16_t cy);
// A null centre means (0, 0).
void RotatePoint(APoint* point, Angle angle, const APoint* centre);
void ExpandPathVertices(uint16_t* x, uint16_t* y, std::size_t n, const uint8_t* packed);
void FillAPointArray(APoint* points, const int16_t* x, const int16_t* y, std::size_t n);

// Bezier curves.

// The point at t/256 of the cubic curve through the four control points.
void PlotBezierPoint(APoint* point, int t, const APoint curve[4]);
// The smallest valid point count (n - 1 divides 360) that is at least n; at most 361.
uint16_t CalculateBezierPoints(uint16_t n);
void PlotBezierCurve(int16_t* x, int16_t* y, std::size_t n, int16_t x0, int16_t y0, int16_t x1, int16_t y1,
                     int16_t x2, int16_t y2, int16_t x3, int16_t y3);

} // namespace Calclib
