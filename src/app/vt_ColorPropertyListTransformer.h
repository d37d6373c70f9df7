#pragma once

#include "platform/ValueTransformer.h"

// A colour property list ("red", "green", "blue", "alpha") to a colour and back. No value and the
// selection markers pass through; a value of another type is reported and gives no value.
class vt_ColorPropertyListTransformer : public pf::ValueTransformer
{
public:
    [[nodiscard]] QMetaType transformedValueType() const override;
    [[nodiscard]] QVariant transformedValue(const QVariant& value) const override;
    [[nodiscard]] QVariant reverseTransformedValue(const QVariant& value) const override;
};
