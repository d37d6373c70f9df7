#pragma once

#include "model/dm_MWModelSign.h"

// Photo cards.
class dm_MWModelPhotoCard : public dm_MWModelSign
{
public:
    dm_MWModelPhotoCard(const ModelSpec& spec, long creationValue, const QString& creationText)
        : dm_MWModelSign(spec, creationValue, creationText)
    {}
};
