#pragma once

#include "model/dm_MWModelSign.h"

// Calendars.
class dm_MWModelCalendar : public dm_MWModelSign
{
public:
    dm_MWModelCalendar(const ModelSpec& spec, long creationValue, const QString& creationText)
        : dm_MWModelSign(spec, creationValue, creationText)
    {}
};
