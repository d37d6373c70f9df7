#pragma once

#include "app/vt_NumberTransformer.h"

// The editing zoom (percent) to the zoom slider's position and back to a whole percentage.
class vt_ZoomSliderTrans : public vt_NumberTransformer
{
protected:
    [[nodiscard]] QVariant forward(double zoom) const override;
    [[nodiscard]] QVariant reverse(double position) const override;
};
