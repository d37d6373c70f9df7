#pragma once

#include "model/dm_MWModelSign.h"

// Label sheets and business cards: one label designed, printed many times over a sheet.
class dm_MWModelLabel : public dm_MWModelSign
{
public:
    dm_MWModelLabel(const ModelSpec& spec, long creationValue, const QString& creationText)
        : dm_MWModelSign(spec, creationValue, creationText)
    {}

    [[nodiscard]] bool CanStretch() const override { return false; }
    [[nodiscard]] bool UsesPrintMargins() const override { return false; }
    [[nodiscard]] bool UsesLabelInfo() const override { return true; }
};
