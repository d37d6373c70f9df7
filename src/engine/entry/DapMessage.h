#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "engine/core/Placement.h"
#include "engine/effects/EffectData.h"
#include "engine/outline/ShapeData.h"
#include "engine/type/Typemessage.h"

class SPolyFont;

// A text message as the caller gives it: Mac-character text set in a TrueType font, or in a Dap font
// when foundryData holds one, into a placement with one effect.
struct DapMessage
{
    Placement placement;
    uint16_t textLength = 0;
    const uint8_t* text = nullptr; // Mac character set
    const SPolyFont* font = nullptr;
    std::span<const uint8_t> foundryData; // a Dap font, which the caller keeps for the call
    uint16_t pointSize = 0;
    uint16_t lineSpacing = 1024;
    int16_t letterGap = 0;
    int16_t wordSpace = 1024;
    uint16_t fontStretch = 0;
    uint16_t rotation = 0;
    uint16_t outlineWidth = 0;
    uint16_t style = 0;
    uint8_t alignment = 0;
    EffectData recipe;
    ShapeData shape;
    ShapeData backgroundShape;
    const uint32_t* colours = nullptr; // 23 colour words by surface
    std::optional<MessageChart> chart; // the layout kept between calls
    uint16_t progress = Typemessage::kRechart;
};
