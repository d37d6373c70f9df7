#pragma once

#include <cstddef>
#include <cstdint>

// How the editing tools want the grab handles of a selection laid out, and what a drag is constrained to.
struct GrabMetrics
{
    // Rotation arm length in 1/256 of half the length (rectangle) or of the outer radius (arc).
    uint16_t rotationArm = 0;
    // Skew arm length in 1/256 of half the breadth.
    uint16_t skewingArm = 0;
    // Angle by which the rotation arm is turned from the item's own axis.
    uint16_t rotationArmTilt = 0;
    uint16_t handleWidth = 0;
    uint16_t handleHeight = 0;
    // Bit i enables grab i (0..10); bit 15 asks for the outline with the handles.
    uint16_t enableMask = 0;
    uint16_t specialMask = 0;
    // Snapping step and minimum size; 1 means no snapping.
    uint16_t grid = 1;
    // 0 free, 1 constrained (proportional, 45° steps), 2 constrained by magnitude.
    int32_t constrain = 0;
    int32_t always90 = 0;
    int32_t aroundCenter = 0;
    // Offset between the pointer and the grab that was hit, kept for the drag.
    int16_t locateDx = 0;
    int16_t locateDy = 0;

    static constexpr uint16_t kOutlineBit = 0x8000;
};

static_assert(sizeof(GrabMetrics) == 32);
static_assert(offsetof(GrabMetrics, grid) == 14 && offsetof(GrabMetrics, constrain) == 16 &&
              offsetof(GrabMetrics, aroundCenter) == 24 && offsetof(GrabMetrics, locateDx) == 28);
