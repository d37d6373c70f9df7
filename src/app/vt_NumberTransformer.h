#pragma once

#include "platform/ValueTransformer.h"

// Input handling shared by the numeric transformers: no value and the selection markers pass through
// unchanged; numbers, booleans and numeric text are read as a double; anything else is reported and
// gives no value.
class vt_NumberTransformer : public pf::ValueTransformer
{
public:
    [[nodiscard]] QMetaType transformedValueType() const override { return QMetaType::fromType<double>(); }
    [[nodiscard]] QVariant transformedValue(const QVariant& value) const final;
    [[nodiscard]] QVariant reverseTransformedValue(const QVariant& value) const final;

protected:
    [[nodiscard]] virtual QVariant forward(double value) const = 0;
    [[nodiscard]] virtual QVariant reverse(double value) const = 0;
};
