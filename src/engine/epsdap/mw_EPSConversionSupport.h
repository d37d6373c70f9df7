#pragma once

#include <array>
#include <cstdint>

// Matching of EPS CMYK colours to the engine palette's codes.
namespace mw_EPSConversionSupport {

using CMYK = std::array<double, 4>;

// The palette in CMYK (0..1 each). Entry 0 is unused; 1..17 are the grey ramp; 18 and 255 never match;
// 34, 100 and 254 keep the colours the artwork was made against.
const std::array<CMYK, 256>& CMYKColorTable();

// The code 1..255 nearest to the colour by the sum of absolute differences; the first of equals wins.
uint8_t MatchCMYtoPalette(double c, double m, double y, double k);

inline double Lum(double a, double b, double c)
{
    return a > b ? (a > c ? a : c) : (b > c ? b : c);
}

} // namespace mw_EPSConversionSupport
