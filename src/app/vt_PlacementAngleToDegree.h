#pragma once

#include "platform/ValueTransformer.h"

// A placement's angle (an unsigned fraction of a turn, 65536 a whole turn) to degrees in [-180, 180)
// and back; the reverse is not reduced (the placement keeps the low 16 bits). No value and anything
// but a number pass through unchanged. Single precision.
class vt_PlacementAngleToDegree : public pf::ValueTransformer
{
public:
    [[nodiscard]] QMetaType transformedValueType() const override { return QMetaType::fromType<float>(); }
    [[nodiscard]] QVariant transformedValue(const QVariant& value) const final;
    [[nodiscard]] QVariant reverseTransformedValue(const QVariant& value) const final;

protected:
    [[nodiscard]] virtual float forward(float angle) const;
    [[nodiscard]] virtual float reverse(float degrees) const;
};

// The angle shown counter to the placement's sense: both directions negated.
class vt_PlacementAngleToDegreeNegate : public vt_PlacementAngleToDegree
{
protected:
    [[nodiscard]] float forward(float angle) const override;
    [[nodiscard]] float reverse(float degrees) const override;
};

// Skews are fractions of a turn like angles.
class vt_PlacementSkewToDegree : public vt_PlacementAngleToDegree
{
};
