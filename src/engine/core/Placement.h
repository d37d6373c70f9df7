#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/APoint.h"
#include "engine/core/Calclib.h"

// Where an item or a drawn element lies on the page: a rotated, skewed rectangle or a band along a
// circular arc. Content is laid out in the unit square and sent through the placement map.
struct Placement
{
    static constexpr uint8_t kRectangle = 1;
    static constexpr uint8_t kClockwiseArc = 2;
    static constexpr uint8_t kCounterclockwiseArc = 4;
    static constexpr std::size_t kStoredSize = 16;
    static constexpr int16_t kUnitStretch = 4096;

    // Rectangle: the horizontal extent before rotation; arc: the length along the middle of the band.
    uint16_t length = 0;
    // Rectangle: the vertical extent; arc: the radial thickness of the band.
    uint16_t breadth = 0;
    // Rectangle: its centre and the centre of rotation; arc: the centre of the circle.
    APoint pivot;
    // Rectangle: rotation; arc: the direction of the middle of the band (0 is the top of a clockwise
    // arc and the bottom of a counter-clockwise one).
    Calclib::Angle baselineAngle = 0;
    union {
        Calclib::Angle skew = 0;   // rectangle: lean of the vertical sides
        Calclib::Angle angleRange; // arc: angular span of the band
    };
    int16_t xStretch = kUnitStretch; // negative mirrors the content
    uint8_t type = kRectangle;
    uint8_t lengthFraction = 0; // arcs: 1/256 units of length

    bool IsArc() const
    {
        return (type & kRectangle) == 0 && (type & (kClockwiseArc | kCounterclockwiseArc)) != 0;
    }
    bool IsRectangle() const { return !IsArc(); }
    bool IsCounterclockwise() const { return IsArc() && (type & kCounterclockwiseArc) != 0; }

    // The stored form: 16 bytes, little-endian, field by field.
    void Serialise(std::span<uint8_t, kStoredSize> out) const;
    static Placement Deserialise(std::span<const uint8_t, kStoredSize> in);

    friend bool operator==(const Placement& a, const Placement& b)
    {
        return a.length == b.length && a.breadth == b.breadth && a.pivot == b.pivot &&
               a.baselineAngle == b.baselineAngle && a.skew == b.skew && a.xStretch == b.xStretch &&
               a.type == b.type && a.lengthFraction == b.lengthFraction;
    }
};

static_assert(sizeof(Placement) == Placement::kStoredSize);
static_assert(offsetof(Placement, length) == 0 && offsetof(Placement, breadth) == 2 &&
              offsetof(Placement, pivot) == 4 && offsetof(Placement, baselineAngle) == 8 &&
              offsetof(Placement, skew) == 10 && offsetof(Placement, angleRange) == 10 &&
              offsetof(Placement, xStretch) == 12 && offsetof(Placement, type) == 14 &&
              offsetof(Placement, lengthFraction) == 15);
