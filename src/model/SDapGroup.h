#pragma once

#include "model/SDapGraphic.h"

// The drawing element of group sites: bounds of the group's placement, nothing to draw.
class SDapGroup : public SDapGraphic
{
public:
    // Groups always redraw everything, whatever the request.
    static constexpr uint16_t kGroupDrawFlags = 0x2000;

    explicit SDapGroup(SSite& site);
    void Draw(const Mapping&) override {}
};
