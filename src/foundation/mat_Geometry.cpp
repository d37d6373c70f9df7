/*
 * Converts angles between radians and 65536ths of a turn, and computes the scale that fits one
 * size into another. Results bound for an integer pass through clampedInteger, since converting an
 * out-of-range double to an integer is undefined.
 */
#include "foundation/mat_Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kAnglesPerTurn = 65536.0;
// Beyond this many turns the angle is first reduced in one step, so normalising always ends.
constexpr double kMaxStepwiseTurns = 1024.0;

template <class Integer> Integer clampedInteger(double value)
{
    if (std::isnan(value))
        return 0;
    // Values at or past the bounds are clamped; everything between converts without overflow.
    constexpr double kLow = double(std::numeric_limits<Integer>::lowest());
    // For 64 bits this bound rounds up to 2^63, one more than the type holds, so the comparison
    // below must include equality.
    constexpr double kHigh = double(std::numeric_limits<Integer>::max());
    if (value <= kLow)
        return std::numeric_limits<Integer>::lowest();
    if (value >= kHigh)
        return std::numeric_limits<Integer>::max();
    return static_cast<Integer>(value);
}

template <class Real> Real uniformScale(Real width, Real height, Real targetWidth, Real targetHeight)
{
    // Written as negated comparisons so that a NaN size also gives 1.
    if (!(width > 0) || !(height > 0))
        return 1;
    // The smaller ratio keeps both sides within the target: 200 × 100 into 100 × 100 gives
    // min(0.5, 1) = 0.5.
    return std::min(targetWidth / width, targetHeight / height);
}

} // namespace

static_assert(kTwoPi == 2 * std::numbers::pi);

double mat_Geometry::FixedPointAngleToRadians(std::uint32_t angle)
{
    return angle * kTwoPi / kAnglesPerTurn;
}

double mat_Geometry::NormalizeRadians(double radians)
{
    if (!std::isfinite(radians))
        return std::numeric_limits<double>::quiet_NaN();
    // fmod keeps the sign, so a negative remainder still needs the loop below.
    if (std::fabs(radians) > kMaxStepwiseTurns * kTwoPi)
        radians = std::fmod(radians, kTwoPi);
    while (radians < 0)
        radians += kTwoPi;
    while (radians > kTwoPi)
        radians -= kTwoPi;
    return radians;
}

std::uint32_t mat_Geometry::RadiansToFixedPointAngle(double radians)
{
    // For example, -1 radian becomes about 5.2832 and gives 55105.
    return clampedInteger<std::uint32_t>(std::trunc(NormalizeRadians(radians) * kAnglesPerTurn / kTwoPi));
}

std::int64_t mat_Geometry::RadiansToFixedPointAngle(double radians,
                                                    const std::function<double(double)>& rounding)
{
    // A negative angle stays negative here: -1 radian with std::floor gives -10431, whose low 16
    // bits are 55105.
    return clampedInteger<std::int64_t>(rounding(kAnglesPerTurn * radians / kTwoPi));
}

float mat_Geometry::UniformScalef(float width, float height, float targetWidth, float targetHeight)
{
    return uniformScale(width, height, targetWidth, targetHeight);
}

double mat_Geometry::UniformScaled(double width, double height, double targetWidth, double targetHeight)
{
    return uniformScale(width, height, targetWidth, targetHeight);
}
