#pragma once

#include <cstddef>
#include <cstdint>

// The item reader's cursor and the item it read last.
struct GraphicItemData
{
    static constexpr uint8_t kFill = 0x01;
    static constexpr uint8_t kOutline = 0x02;
    static constexpr uint8_t kClosed = 0x04;

    // The state of a Psd opcode stream between shapes.
    struct PsdCursor
    {
        uint16_t remaining = 0; // opcodes not yet read
        int16_t pointX = 0;
        int16_t pointY = 0;
        uint8_t penWidth = 0;
        uint8_t fillColor = 17;
        uint8_t outlineColor = 17;
        // The graphic's box, found when the first item of a pass is read with a path.
        bool boxKnown = false;
        int16_t boxX = 0;
        int16_t boxY = 0;
        int16_t boxWidth = 0;
        int16_t boxHeight = 0;
    };

    uint8_t flags = 0;
    uint16_t outlineWidth = 0; // a 16-bit fraction of the graphic's height
    uint8_t fillColor = 0;
    uint8_t outlineColor = 0;
    // Offset of the next item; 0 before the first item and after the last.
    std::size_t position = 0;
    PsdCursor psd;

    bool AtStart() const { return position == 0; }
};
