/*
 * Leaves construction and everything else to dm_MWModelSign; the one override makes CanPublish
 * answer true whatever the model's state.
 */
#pragma once

#include "model/dm_MWModelSign.h"

// E-mail greetings, which can be published.
class dm_MWModelEGreeting : public dm_MWModelSign
{
public:
    dm_MWModelEGreeting(const ModelSpec& spec, long creationValue, const QString& creationText)
        : dm_MWModelSign(spec, creationValue, creationText)
    {}

    [[nodiscard]] bool CanPublish() const override { return true; }
};
