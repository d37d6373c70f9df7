#pragma once

#include <array>
#include <cstdint>

// An outline handed over by the PostScript driver, in device coordinates. Commands: 0 move to the
// point, 1 line to it, 2 the point and the next two form a Bezier segment.
struct EPSOutline
{
    static constexpr uint16_t kMaxPoints = 1800;
    enum : uint8_t
    {
        kMove = 0,
        kLine = 1,
        kCurve = 2
    };

    uint16_t count = 0;
    std::array<uint8_t, kMaxPoints> commands{};
    std::array<int16_t, kMaxPoints> x{};
    std::array<int16_t, kMaxPoints> y{};
};
