#pragma once

#include <cstddef>
#include <cstdint>

// One edge of a vector shape. All values are offsets from the shape box's top-left corner, in a box
// of 16384 x 16384 (the engine only uses the low 16 bits of each).
struct ShapeEdge
{
    int32_t startHeight = 0;
    int32_t control1X = 0;
    int32_t control1Y = 0;
    int32_t control2X = 0;
    int32_t control2Y = 0;
    int32_t endHeight = 0;

    friend bool operator==(const ShapeEdge&, const ShapeEdge&) = default;
};

// A vector shape: the envelope that bends text and graphics. Flags: bits 0-3 the top edge kind,
// bits 4-7 the bottom edge kind, 0x100 normalise the edges to the box; 0 means no shape.
struct ShapeData
{
    static constexpr uint16_t kNormalise = 0x100;
    static constexpr int32_t kBoxSize = 16384;

    uint32_t flags = 0;
    ShapeEdge top;
    ShapeEdge bottom;

    uint16_t TopKind() const { return uint16_t(flags & 0xF); }
    uint16_t BottomKind() const { return uint16_t((flags >> 4) & 0xF); }

    friend bool operator==(const ShapeData&, const ShapeData&) = default;
};

static_assert(sizeof(ShapeData) == 52);
