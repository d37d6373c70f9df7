/*
 * Folds an angular span of either sign into less than one turn before storing it.
 */
#include "foundation/mat_SemiAnnulus.h"

#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;

} // namespace

void mat_SemiAnnulus::SetAngleRange(double range)
{
    const double remainder = std::fmod(std::abs(range), kTwoPi);
    // fmod of an infinite or NaN range is NaN, which is stored as 0.
    mAngleRange = std::isfinite(remainder) ? remainder : 0;
}
