#pragma once

#include "model/dm_MWModelSign.h"

// Envelopes: printed at their own size, edge to edge.
class dm_MWModelEnvelope : public dm_MWModelSign
{
public:
    dm_MWModelEnvelope(const ModelSpec& spec, long creationValue, const QString& creationText)
        : dm_MWModelSign(spec, creationValue, creationText)
    {}

    [[nodiscard]] bool CanStretch() const override { return false; }
    [[nodiscard]] bool UsesPrintMargins() const override { return false; }
};
