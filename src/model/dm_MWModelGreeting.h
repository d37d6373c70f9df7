#pragma once

#include "model/dm_MWModelSign.h"

// Folded cards of one to four faces: greeting cards, invitations and photo greeting cards.
class dm_MWModelGreeting : public dm_MWModelSign
{
public:
    dm_MWModelGreeting(const ModelSpec& spec, long creationValue, const QString& creationText)
        : dm_MWModelSign(spec, creationValue, creationText)
    {}

    [[nodiscard]] bool CanStretch() const override { return false; }
    [[nodiscard]] bool HasSentiments() const override { return true; }
    [[nodiscard]] bool UsesPrintMargins() const override { return false; }
};
