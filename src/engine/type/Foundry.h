#pragma once

#include <cstdint>

// The character source of a typemessage: answers questions about the message's characters by index and
// builds their outlines. Results are engine result codes (0 = success).
class Foundry
{
public:
    enum Command : uint16_t
    {
        kGlobalMetrics = 0,    // data: FoundryGlobalMetrics
        kEndOfUse = 1,         // data: none
        kCharMetrics = 2,      // data: FoundryCharMetrics
        kHasInk = 3,           // data: uint32_t flag
        kIsWordSpace = 4,      // data: uint32_t flag
        kIsLineBreak = 5,      // data: uint32_t flag
        kKernsHalf = 6,        // data: uint32_t flag
        kCompareImages = 7,    // data: uint32_t, 0 when characters a and b look the same
        kOutline = 8,          // data: Outline, the path workspace at full resolution
        kMeasuringOutline = 9, // data: Outline, for measuring
        kPairAdvance = 10      // data: int32_t, from a's pen to b's with the font's kerning (em fractions)
    };

    virtual ~Foundry() = default;
    // a and b are character indexes; xScale and yScale the current vector scales.
    virtual uint16_t Forge(uint16_t command, void* data, int16_t a, int16_t b, uint16_t xScale,
                           uint16_t yScale) = 0;

protected:
    // Answers a flag or value command (3 to 7).
    static uint16_t Answer(void* data, uint32_t value)
    {
        *static_cast<uint32_t*>(data) = value;
        return 0;
    }
};

// Lines of the em (65536 = the em's height, y growing downward) and the space width.
struct FoundryGlobalMetrics
{
    uint16_t ascentLine = 0;
    uint16_t xHeightLine = 0;
    uint16_t baseLine = 0;
    uint16_t descentLine = 0;
    uint16_t spaceWidth = 0;
    uint8_t metricsAvailable = 0; // non-zero when kCharMetrics is answered
};

// One character's ink as fractions of the em, and where the font's pen puts it: the pen's advance
// (0 when the font gives none) and the ink's start right of the pen.
struct FoundryCharMetrics
{
    uint16_t width = 0;
    uint16_t smallestY = 0;
    uint16_t largestY = 0;
    int32_t advance = 0;
    int32_t leftBearing = 0;
};
