/*
 * Fills a Placement for tests from the few values a test varies, leaving the remaining fields at
 * their defaults.
 */
#pragma once

#include "engine/core/CalclibPlacement.h"
#include "engine/core/Placement.h"

namespace pwtest {

inline Placement RectanglePlacement(uint16_t length, uint16_t breadth, APoint pivot = {},
                                    Calclib::Angle angle = 0, Calclib::Angle skew = 0)
{
    Placement p;
    p.length = length;
    p.breadth = breadth;
    p.pivot = pivot;
    p.baselineAngle = angle;
    p.skew = skew;
    return p;
}

inline Placement ArcPlacement(uint8_t type, uint16_t radius, uint16_t breadth, Calclib::Angle range,
                              Calclib::Angle angle = 0, APoint pivot = {})
{
    Placement p;
    p.type = type;
    p.breadth = breadth;
    p.angleRange = range;
    p.baselineAngle = angle;
    p.pivot = pivot;
    // The length is derived last, so the helper gets a placement whose type, breadth and span are
    // already set.
    Calclib::SetArcPlacementLength(&p, radius);
    return p;
}

} // namespace pwtest
