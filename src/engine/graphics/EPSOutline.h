#pragma once

#include <cstdint>
#include <vector>

// One stroked or filled path handed over by the PostScript driver, in device coordinates: a command per
// point (0 move to the point, 1 line to it, 2 the point and the next two form a Bézier segment).
struct EPSOutline
{
    std::vector<uint8_t> commands;
    std::vector<int16_t> x;
    std::vector<int16_t> y;

    std::size_t Count() const { return commands.size(); }
};

// Through the draw device's path operations. Nothing is drawn for a colour of 0 or an empty outline;
// a failing device operation is reported and gives 2, else the path stop's result.
uint16_t DrawPolyPathCmds(const EPSOutline& outline, uint32_t colour, uint32_t brush);
// colours: {fill, outline}.
uint16_t DrawPolylistAsPathCmds(const uint32_t colours[2], uint32_t brush, const EPSOutline& outline);
