#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Placement.h"
#include "engine/effects/EffectData.h"
#include "engine/outline/ShapeData.h"

class Foundry;

// One character's place in the chart, in chart units (an em is 256 units high, y grows downward).
struct Chartcell
{
    uint16_t x = 0;
    uint16_t row = 0;
    uint16_t bottom = 0;     // largest ink y + 1, from the chart's origin
    uint16_t leftOffset = 0; // blank space left of the ink
    uint16_t width = 0;      // ink width; 0 for a blank character
};

struct ChartHeader
{
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t lastRow = 0;
    uint16_t widestCharacter = 0;
    uint16_t smallestInkY = 0;
    uint16_t largestBottom = 0;
    uint16_t originY = 0;
    uint16_t bottomLine = 0;
};

// The cached layout of a message, kept in the caller's record between operations.
struct MessageChart
{
    ChartHeader header;
    bool hasRawHeights = false;
    uint16_t rawSmallestY = 0;
    uint16_t rawLargestY = 0;
    std::vector<Chartcell> cells;
};

// A run of characters set into a placement with one effect.
struct Typemessage
{
    // Progress words (read unsigned).
    static constexpr uint16_t kRechart = 0xFFFF;
    static constexpr uint16_t kRedrawAll = 0xFFFE;
    static constexpr uint16_t kRedrawAllLowest = 0xFFFC;

    Placement placement;
    uint16_t charCount = 0;
    std::optional<MessageChart> chart;
    uint16_t pointSize = 0;      // 0: the rows fill the placement
    uint16_t lineSpacing = 1024; // 1024 = one row height
    int16_t letterGap = 0;       // 1024 = one space width
    int16_t wordSpace = 1024;
    uint16_t fontStretch = 0; // 1024 = 1.0; 0 reads as 1024
    uint16_t rotation = 0;
    uint16_t outlineWidth = 0;
    uint16_t style = 0;
    EffectData recipe;
    ShapeData shape;
    ShapeData backgroundShape;
    uint8_t alignment = 0;             // high nibble horizontal, low nibble vertical
    const uint32_t* colours = nullptr; // colour words by surface
    Foundry* foundry = nullptr;
    int16_t progress = int16_t(kRechart);

    uint16_t Progress() const { return uint16_t(progress); }
};

// Modifier bits of the style word that the layout reads.
namespace TypeStyle {
inline constexpr uint16_t kVerticalFlip = 0x0001;
inline constexpr uint16_t kGapWider = 0x0002;
inline constexpr uint16_t kBold = 0x0004;
inline constexpr uint16_t kExtraBold = 0x0008;
inline constexpr uint16_t kItalic = 0x0010;
inline constexpr uint16_t kTilted = 0x0020;
inline constexpr uint16_t kWacky = 0x0040;
inline constexpr uint16_t kRolling = 0x0080;
inline constexpr uint16_t kStaggered = 0x0100;
inline constexpr uint16_t kHorizontalFlip = 0x0200;
inline constexpr uint16_t kCutout = 0x0400;
inline constexpr uint16_t kWordWrap = 0x0800;
inline constexpr uint16_t kGapWidest = 0x1000;
inline constexpr uint16_t kSpacedRows = 0x2000;
inline constexpr uint16_t kVertical = 0x4000;
inline constexpr uint16_t kKeepInside = 0x8000;
} // namespace TypeStyle
