#include "app/vt_LayoutToPhysicalUnits.h"

#include <cmath>
#include <limits>

#include "app/PreferencesDefaultsKeys.h"
#include "foundation/cf_Failure.h"

namespace {

constexpr double kUnitsPerInch = 256;
constexpr double kCentimetresPerInch = 2.54;

enum MeasurementUnit
{
    kInches = 0,
    kCentimetres = 1
};

} // namespace

vt_LayoutToPhysicalUnits::vt_LayoutToPhysicalUnits(const PreferencesDefaultsKeys& preferences)
    : mPreferences(preferences)
{}

QVariant vt_LayoutToPhysicalUnits::forward(double layoutUnits) const
{
    return CF_GUARDED(0.0, [&] {
        const int unit = mPreferences.measurementUnit();
        CF_FAIL_IF(unit != kInches && unit != kCentimetres);
        const double inches = layoutUnits / kUnitsPerInch;
        return unit == kInches ? inches : inches * kCentimetresPerInch;
    });
}

QVariant vt_LayoutToPhysicalUnits::reverse(double physical) const
{
    return CF_GUARDED(0, [&] {
        const int unit = mPreferences.measurementUnit();
        CF_FAIL_IF(unit != kInches && unit != kCentimetres);
        const double inches = unit == kInches ? physical : physical / kCentimetresPerInch;
        const double units = std::round(inches * kUnitsPerInch);
        // Out of range (or not a number) has no integer form.
        CF_FAIL_IF(!(std::abs(units) <= std::numeric_limits<int>::max()));
        return static_cast<int>(units);
    });
}
