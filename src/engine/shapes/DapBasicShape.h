#pragma once

#include <cstdint>
#include <span>

#include "engine/core/Placement.h"
#include "engine/effects/EffectData.h"
#include "engine/outline/ShapeData.h"

// A basic shape as the document gives it: a plain rectangle, or the outline of a Dap graphic, drawn
// with an effect like a one-character message.
struct DapBasicShape
{
    Placement placement;
    std::span<const uint8_t> graphicData; // empty for a plain shape
    uint16_t unused = 0;
    uint16_t rotation = 0;
    uint16_t outlineWidth = 0;
    uint16_t style = 0;
    EffectData recipe;
    ShapeData shape;
    ShapeData backgroundShape;
    uint8_t alignment = 0;
    const uint32_t* colours = nullptr; // 23 colour words by surface
    int16_t progress = -1;
};
