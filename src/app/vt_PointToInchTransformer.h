#pragma once

#include "app/vt_NumberTransformer.h"

// Points to inches and back.
class vt_PointToInchTransformer : public vt_NumberTransformer
{
protected:
    [[nodiscard]] QVariant forward(double points) const override { return points / 72; }
    [[nodiscard]] QVariant reverse(double inches) const override { return 72 * inches; }
};
