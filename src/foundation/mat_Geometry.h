#pragma once

#include <cstdint>
#include <functional>

// Fixed-point angles (65536 to a full turn, 16384 a right angle) to and from radians, and the uniform
// scale that fits one size into another.
class mat_Geometry
{
public:
    // angle × 2π / 65536; 65536 and more give more than one turn.
    static double FixedPointAngleToRadians(std::uint32_t angle);
    // Into 0 … 2π (2π itself is kept). A non-finite angle gives NaN.
    static double NormalizeRadians(double radians);
    // The normalised angle × 65536 / 2π, truncated toward zero: 0 … 65536 (2π gives 65536, not 0).
    // NaN gives 0.
    static std::uint32_t RadiansToFixedPointAngle(double radians);
    // The rounding applied to 65536 × radians / 2π, without normalising; callers keep the low 16 bits.
    // NaN gives 0; values beyond 64 bits are clamped.
    static std::int64_t RadiansToFixedPointAngle(double radians,
                                                 const std::function<double(double)>& rounding);

    // The smaller of targetWidth / width and targetHeight / height; 1 when width or height is not
    // greater than 0.
    static float UniformScalef(float width, float height, float targetWidth, float targetHeight);
    static double UniformScaled(double width, double height, double targetWidth, double targetHeight);
};
