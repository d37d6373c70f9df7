#include "app/vt_PlacementAngleToDegree.h"

#include "platform/NumberValue.h"

namespace {

constexpr float kUnitsPerTurn = 65536.0f;
constexpr float kDegreesPerTurn = 360.0f;

} // namespace

QVariant vt_PlacementAngleToDegree::transformedValue(const QVariant& value) const
{
    if (!pf::NumberValue::isNumber(value))
        return value;
    return forward(value.toFloat());
}

QVariant vt_PlacementAngleToDegree::reverseTransformedValue(const QVariant& value) const
{
    if (!pf::NumberValue::isNumber(value))
        return value;
    return reverse(value.toFloat());
}

float vt_PlacementAngleToDegree::forward(float angle) const
{
    const float degrees = (1.0f - angle / kUnitsPerTurn) * kDegreesPerTurn;
    return degrees >= kDegreesPerTurn / 2 ? degrees - kDegreesPerTurn : degrees;
}

float vt_PlacementAngleToDegree::reverse(float degrees) const
{
    return (1.0f - degrees / kDegreesPerTurn) * kUnitsPerTurn;
}

// Subtracting from +0 keeps a zero angle from showing as "-0".
float vt_PlacementAngleToDegreeNegate::forward(float angle) const
{
    return 0.0f - vt_PlacementAngleToDegree::forward(angle);
}

float vt_PlacementAngleToDegreeNegate::reverse(float degrees) const
{
    return 0.0f - vt_PlacementAngleToDegree::reverse(degrees);
}
