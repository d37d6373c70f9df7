#pragma once

#include <array>
#include <cstdint>

// One outline workspace: a path (moves, straight runs and cubic Bezier runs) or a polylist (polygons
// of straight edges). Coordinates are unsigned fractions of the outline's box (0..65535) until the
// outline is mapped, after which the same words hold signed page coordinates.
struct Outline
{
    static constexpr uint16_t kMaxVertices = 1800;
    static constexpr uint16_t kMaxContours = 180;
    static constexpr uint16_t kMaxCommands = 362;

    // Command bytes of a path (the Dap kind bytes use the same scheme).
    static constexpr uint8_t kMoveBit = 0x40;
    static constexpr uint8_t kStraightBit = 0x20;
    static constexpr uint8_t kLastBit = 0x80;
    static constexpr uint8_t kRunMask = 0x1F;
    static constexpr uint8_t kMaxRun = 31;

    uint16_t count = 0;
    uint16_t contours = 0; // path: contours; polylist: polygons
    uint16_t commandCount = 0;
    uint8_t current = 0; // path: the command byte being built, 0 when none
    uint8_t closed = 1;
    int16_t orientation = 0; // +1 or -1 when known, 0 when not yet known
    std::array<uint8_t, kMaxCommands> commands{};
    // Polylist: vertex counts per polygon, ended by 0.
    std::array<uint16_t, kMaxVertices + 1> polygonCounts{};
    std::array<uint16_t, kMaxVertices> x{};
    std::array<uint16_t, kMaxVertices> y{};

    // The coordinates as page coordinates, once mapped.
    int16_t* MappedX() { return reinterpret_cast<int16_t*>(x.data()); }
    int16_t* MappedY() { return reinterpret_cast<int16_t*>(y.data()); }
    const int16_t* MappedX() const { return reinterpret_cast<const int16_t*>(x.data()); }
    const int16_t* MappedY() const { return reinterpret_cast<const int16_t*>(y.data()); }
};
