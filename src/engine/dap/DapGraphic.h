#pragma once

#include <array>
#include <cstdint>
#include <span>

#include <QImage>

#include "engine/core/Placement.h"
#include "engine/outline/ShapeData.h"

// The caller's record of a vector graphic to draw. The graphic's bytes travel with their length and
// must stay valid for the whole call.
struct DapGraphic
{
    // Mirror flags.
    static constexpr uint16_t kMirrorHorizontal = 0x200;
    static constexpr uint16_t kMirrorVertical = 0x001;
    // Colour word: the low byte is the colour set to draw.
    static constexpr uint16_t kUsePresetColours = 0x0800;
    static constexpr uint16_t kRecordPresetColours = 0x1000;
    static constexpr uint16_t kInvert = 0x2000;
    static constexpr uint16_t kLighten = 0x4000;
    static constexpr uint16_t kMapThroughTable = 0x8000;
    // Progress word: draw every item.
    static constexpr uint16_t kDrawAll = 0xFFFF;

    using ColourTableEntry = std::array<uint8_t, 4>;

    Placement placement;
    std::span<const uint8_t> graphicData;
    uint16_t typeId = 0;
    uint16_t mirror = 0;
    std::array<uint8_t, 12> drawingParameters{}; // copied through
    uint16_t passWord = 0;                       // copied through
    ShapeData shape;
    uint8_t cell = 0; // high nibble horizontal, low nibble vertical alignment
    uint16_t colorWord = 0;
    // Indexed by colour class; each entry's first byte is a colour code. Preset colours are recorded here.
    std::span<ColourTableEntry> colorTable;
    uint16_t progress = kDrawAll;
    QImage image;

    int16_t ColourSet() const { return int16_t(colorWord & 0xFF); }
};
