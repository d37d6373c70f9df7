#pragma once

#include <cstdint>
#include <span>

#include "engine/type/Foundry.h"

// The glyph source of a basic shape: one character whose outline is the graphic's paths (or the unit
// square), squeezed to the graphic's aspect.
class BasicShapeFoundry : public Foundry
{
public:
    static constexpr uint16_t kEmTop = 8;
    static constexpr uint16_t kEmBottom = 65528;

    BasicShapeFoundry(std::span<const uint8_t> graphic, uint16_t aspectX, uint16_t aspectY, bool specialFill);

    uint16_t Forge(uint16_t command, void* data, int16_t a, int16_t b, uint16_t xScale,
                   uint16_t yScale) override;

private:
    std::span<const uint8_t> mGraphic;
    uint16_t mAspectX;
    uint16_t mAspectY;
    bool mSpecialFill;
};
