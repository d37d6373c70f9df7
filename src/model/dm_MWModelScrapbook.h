/*
 * Gives scrapbook projects a distinct class that inherits its parsing and formatting unchanged
 * from dm_MWModelSign.
 */
#pragma once

#include "model/dm_MWModelSign.h"

// Scrapbook pages.
class dm_MWModelScrapbook : public dm_MWModelSign
{
public:
    dm_MWModelScrapbook(const ModelSpec& spec, long creationValue, const QString& creationText)
        : dm_MWModelSign(spec, creationValue, creationText)
    {}
};
