#pragma once

#include "app/vt_NumberTransformer.h"

class PreferencesDefaultsKeys;

// Layout units (1/256 inch) to inches or centimetres, after the measurement-unit preference read at
// each conversion; back to whole layout units, halves away from zero.
class vt_LayoutToPhysicalUnits : public vt_NumberTransformer
{
public:
    // The preferences must outlive the transformer.
    explicit vt_LayoutToPhysicalUnits(const PreferencesDefaultsKeys& preferences);

protected:
    [[nodiscard]] QVariant forward(double layoutUnits) const override;
    [[nodiscard]] QVariant reverse(double physical) const override;

private:
    const PreferencesDefaultsKeys& mPreferences;
};
