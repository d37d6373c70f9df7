/*
 * Passes its construction arguments unchanged to dm_MWModelSign, which supplies the behaviour.
 */
#pragma once

#include "model/dm_MWModelSign.h"

// Postcards.
class dm_MWModelPostcard : public dm_MWModelSign
{
public:
    dm_MWModelPostcard(const ModelSpec& spec, long creationValue, const QString& creationText)
        : dm_MWModelSign(spec, creationValue, creationText)
    {}
};
