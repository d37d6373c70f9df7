/*
 * Gives shirt projects a distinct class whose reading and writing are those of dm_MWModelSign.
 */
#pragma once

#include "model/dm_MWModelSign.h"

// T-shirt transfers.
class dm_MWModelShirt : public dm_MWModelSign
{
public:
    dm_MWModelShirt(const ModelSpec& spec, long creationValue, const QString& creationText)
        : dm_MWModelSign(spec, creationValue, creationText)
    {}
};
