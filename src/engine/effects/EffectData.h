#pragma once

#include <cstdint>

// The engine's recipe decoded from an effect code.
struct EffectData
{
    enum Family : uint8_t
    {
        kPlain = 0,
        kStrata = 1,
        kOutlines = 2,
        kBalloon = 3,
        kAnchoredShadow = 4,
        kFloatingShadow = 5,
        kLayer = 6,
        kBlock = 7,
        kPerspective = 8,
    };

    uint8_t family = kPlain;
    uint8_t style = 0;
    uint16_t stages = 0;
    uint16_t depth = 0;     // 16384 = the item's breadth
    uint16_t direction = 0; // 65536 to a turn; a rotation for perspectives
    // Fractions of the item's bounds, 65536 = the far edge. Unsigned: the decoded values reach 65280,
    // which a signed word could not hold.
    uint16_t vanishingX = 0;
    uint16_t vanishingY = 0;
    uint16_t finish = 0; // 65536 = full size, 0 = a point

    friend bool operator==(const EffectData&, const EffectData&) = default;
};
