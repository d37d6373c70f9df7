/*
 * Checks the conversions between radians and fixed-point angles, where 65536 units make one full
 * turn, and the uniform scale that fits one size into another. Without a rounding function, an
 * angle is first brought into the range of one turn and then truncated. With one, it is converted
 * as it stands, sign and extra turns included, into a 64-bit number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "foundation/mat_Geometry.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Passed as a rounding function to RadiansToFixedPointAngle, which selects the form that does not
// normalise.
double roundToNearest(double value)
{
    return std::round(value);
}

} // namespace

TEST(mat_Geometry, FixedPointAnglesToRadians)
{
    // Radians are angle * 2 pi / 65536, so 16384 is a quarter turn. Angles above one turn are not
    // reduced: 131072 gives 4 pi.
    const struct
    {
        std::uint32_t angle;
        double radians;
    } cases[] = {{0, 0},           {16384, kPi / 2}, {32768, kPi}, {49152, 3 * kPi / 2},
                 {65536, 2 * kPi}, {131072, 4 * kPi}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(mat_Geometry::FixedPointAngleToRadians(c.angle), c.radians) << c.angle;
}

TEST(mat_Geometry, RadiansToNormalisedFixedPointAngles)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Normalising adds or removes whole turns: -pi / 2 becomes 3 pi / 2, hence 49152, and 7 pi / 2
    // lands on the same value. A positive full turn stays 65536 while a negative one becomes 0.
    // Values that are not finite give 0.
    const struct
    {
        double radians;
        std::uint32_t angle;
    } cases[] = {
        {0, 0},
        {kPi / 2, 16384},
        {kPi, 32768},
        {3 * kPi / 2, 49152},
        {2 * kPi, 65536},
        {-kPi / 2, 49152},
        {-kPi, 32768},
        {-2 * kPi, 0},
        {7 * kPi / 2, 49152},
        {nan, 0},
        {inf, 0},
        {-inf, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mat_Geometry::RadiansToFixedPointAngle(c.radians), c.angle) << c.radians;

    EXPECT_NEAR(mat_Geometry::NormalizeRadians(7 * kPi / 2), 3 * kPi / 2, 1e-12);
    // The range is closed at its upper end. Folding 2 pi down to 0 would turn the 65536 case above
    // into 0.
    EXPECT_EQ(mat_Geometry::NormalizeRadians(2 * kPi), 2 * kPi);
    EXPECT_NEAR(mat_Geometry::NormalizeRadians(-0.25), 2 * kPi - 0.25, 1e-12);
    // Far-off angles end in range instead of looping for ever.
    const double far = mat_Geometry::NormalizeRadians(1e300);
    // Neighbouring doubles near 1e300 lie far more than one turn apart, so no particular angle is
    // right and only the range can be checked.
    EXPECT_TRUE(far >= 0 && far <= 2 * kPi);
    EXPECT_LE(mat_Geometry::RadiansToFixedPointAngle(-1e18), 65536u);
}

TEST(mat_Geometry, AnglesRoundTripAtQuadrantBoundaries)
{
    for (const std::uint32_t angle : {0u, 16384u, 32768u, 49152u, 65536u}) {
        const double radians = mat_Geometry::FixedPointAngleToRadians(angle);
        EXPECT_EQ(mat_Geometry::RadiansToFixedPointAngle(radians), angle);
        EXPECT_EQ(mat_Geometry::RadiansToFixedPointAngle(radians, roundToNearest), std::int64_t{angle});
        // Negative turns keep their low 16 bits.
        const std::int64_t negative = mat_Geometry::RadiansToFixedPointAngle(-radians, roundToNearest);
        // For 16384 the negative result is -16384, whose low 16 bits are 49152, the same as 65536
        // - 16384. For 0 and 65536 both casts wrap to 0.
        EXPECT_EQ(static_cast<std::uint16_t>(negative), static_cast<std::uint16_t>(65536 - angle));
    }
    // Rounding to nearest brings every stored angle back; truncation may fall one short between
    // the boundaries.
    for (std::uint32_t angle = 0; angle < 65536; ++angle) {
        const double radians = mat_Geometry::FixedPointAngleToRadians(angle);
        // ASSERT ends the test at the first miss, where EXPECT could print up to 65536 failures.
        ASSERT_EQ(mat_Geometry::RadiansToFixedPointAngle(radians, roundToNearest), std::int64_t{angle});
    }
    // 1000000 * 65536 / (2 pi) is about 10430378350.47. The result shows that whole turns are kept
    // and that it needs more than 32 bits.
    EXPECT_EQ(mat_Geometry::RadiansToFixedPointAngle(1e6, roundToNearest), 10430378350);
    EXPECT_EQ(mat_Geometry::RadiansToFixedPointAngle(std::nan(""), roundToNearest), 0);
}

TEST(mat_Geometry, UniformScaleFitsTheSmallerRatio)
{
    // The scale is the smaller of the two ratios, so the result fits both ways: 200 by 100 into
    // 100 by 100 gives min(0.5, 1) = 0.5, and 100 by 50 into 300 by 300 gives min(3, 6) = 3, so
    // enlarging is allowed. A zero or negative source size gives 1 instead of a division that
    // makes no sense.
    const struct
    {
        float width, height, targetWidth, targetHeight, scale;
    } cases[] = {
        {200, 100, 100, 100, 0.5f}, {100, 50, 300, 300, 3}, {100, 100, 50, 50, 0.5f},
        {0, 100, 100, 100, 1},      {100, -1, 100, 100, 1},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(mat_Geometry::UniformScalef(c.width, c.height, c.targetWidth, c.targetHeight),
                        c.scale);
        EXPECT_DOUBLE_EQ(mat_Geometry::UniformScaled(c.width, c.height, c.targetWidth, c.targetHeight),
                         c.scale);
    }
}
