/*
 * Builds and paints the side faces of extruded characters and the lines that run along the
 * extrusion. A side is a run of vertices walked through the wrap table, so that table has to be
 * built before a strip or a harsh line is asked for. BuildSideStrip leaves its polygon in one
 * shared buffer and DrawSideStrip paints whatever was built last, so the two are called in pairs.
 * DrawZoomLines stands apart: it walks the polygon counts of the outline and needs no wrap table.
 */
#include "engine/render/SideStrips.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "engine/core/Calclib.h"
#include "engine/outline/PathOutput.h"
#include "engine/outline/VectorWorkspace.h"

namespace {

// Turns of an outline (of 65536 to a turn) that draw a line along the extrusion.
constexpr int32_t kHarshTurn = 12742;
// 7463 / 65536 * 360 is about 41 degrees; the harsh turn above works out to about 70 in the same
// way.
constexpr int32_t kZoomTurn = 7463;
constexpr int kZoomEvery = 5;
// A side strip past the vertex limit.
constexpr uint16_t kSideOverflow = 16;

struct StripBuffer
{
    std::array<int16_t, Outline::kMaxVertices> x{};
    std::array<int16_t, Outline::kMaxVertices> y{};
    uint16_t count = 0;
};

StripBuffer& TheStrip()
{
    static StripBuffer strip;
    return strip;
}

int16_t Saturate(int32_t v)
{
    return int16_t(std::clamp(v, -32768, 32767));
}

// A side's vertices along the successors, first to last; a whole polygon closes back on its first.
struct SideVertices
{
    std::array<uint16_t, Outline::kMaxVertices + 1> order{};
    uint16_t count = 0;
    bool overflow = false;
};

// Walks the successors from first until last comes up. The count test lets the walk leave the
// first vertex when first and last are equal: a square with both at 0 gives 0, 1, 2, 3, 0, which
// is why the array has one place more than an outline has vertices. The result is a shared static
// that the next call overwrites.
SideVertices& CollectSide(const Side& side)
{
    static SideVertices s;
    const WrapTable& w = TheWrapTable();
    s.count = 0;
    s.overflow = false;
    uint16_t v = side.first;
    for (;;) {
        if (s.count == s.order.size()) {
            s.overflow = true;
            return s;
        }
        s.order[s.count++] = v;
        if (s.count > 1 && v == side.last)
            return s;
        v = uint16_t(w.successor[v]);
    }
}

// How far the outline turns at vertex v coming from a and going to b; signed, of 65536 to a turn.
int32_t TurnAt(const Outline& o, uint16_t a, uint16_t v, uint16_t b)
{
    const int16_t* x = o.MappedX();
    const int16_t* y = o.MappedY();
    const Calclib::Angle in = Calclib::Arctan(Saturate(x[v] - x[a]), Saturate(y[v] - y[a]));
    const Calclib::Angle out = Calclib::Arctan(Saturate(x[b] - x[v]), Saturate(y[b] - y[v]));
    // The 16-bit difference wraps, so a turn across angle zero stays small: from 65000 to 500
    // gives 1036, not -64500.
    return int16_t(uint16_t(out - in));
}

bool SamePoint(const Outline& o, uint16_t a, uint16_t b)
{
    return o.x[a] == o.x[b] && o.y[a] == o.y[b];
}

uint16_t DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour, uint32_t brush)
{
    const int16_t x[2] = {Saturate(x0), Saturate(x1)};
    const int16_t y[2] = {Saturate(y0), Saturate(y1)};
    return DrawPolylineOrPath(x, y, 2, colour, brush);
}

} // namespace

void PrepareSideFrame(int32_t cx, int32_t cy, uint16_t angle)
{
    Outline& poly = ThePolylist();
    const int64_t c = Calclib::Cos(angle), s = Calclib::Sin(angle);
    for (uint16_t k = 0; k < poly.count; ++k) {
        // Both offsets are taken before either coordinate is stored, so that y is turned from the
        // old x. The division by 16384 takes out the scale of the sine and cosine.
        const int64_t dx = poly.MappedX()[k] - cx, dy = poly.MappedY()[k] - cy;
        poly.x[k] = Calclib::SaturateUnsigned(0x8000 + (dx * c - dy * s) / 16384);
        poly.y[k] = Calclib::SaturateUnsigned(0x8000 + (dx * s + dy * c) / 16384);
    }
    poly.orientation = 0;
    BuildSafe64KWrapTable(&poly);
}

uint16_t BuildSideStrip(const Outline& source, const Side& side, const DeviceTransform& near,
                        const DeviceTransform& far)
{
    StripBuffer& strip = TheStrip();
    strip.count = 0;
    const SideVertices& side_ = CollectSide(side);
    // The strip holds each vertex twice, near and far. On this return the count stays 0, so a
    // later DrawSideStrip paints nothing.
    if (side_.overflow || 2 * side_.count > Outline::kMaxVertices)
        return kSideOverflow;
    const auto add = [&](uint16_t v, const DeviceTransform& t) {
        int32_t x = source.MappedX()[v], y = source.MappedY()[v];
        t(x, y);
        strip.x[strip.count] = Saturate(x);
        strip.y[strip.count] = Saturate(y);
        ++strip.count;
    };
    for (uint16_t k = 0; k < side_.count; ++k)
        add(side_.order[k], near);
    // Going back in reverse order closes the strip as a band: a side a, b, c becomes near a, b, c,
    // then far c, b, a.
    for (uint16_t k = side_.count; k-- > 0;)
        add(side_.order[k], far);
    return 0;
}

uint16_t DrawSideStrip(const uint32_t* colours, uint32_t brush)
{
    const StripBuffer& strip = TheStrip();
    if (strip.count < 3 || (colours[0] == 0 && colours[1] == 0))
        return 0;
    const uint16_t counts[2] = {strip.count, 0};
    return DrawPolylistAsPath(colours, brush, strip.x.data(), strip.y.data(), counts, strip.count, true);
}

uint16_t DrawLinesAtHarshAngles(const Outline& source, const Side& side, int32_t dx, int32_t dy,
                                uint32_t colour, uint32_t brush)
{
    if (colour == 0)
        return 0;
    const WrapTable& w = TheWrapTable();
    const SideVertices& vertices = CollectSide(side);
    // The ends of a partial side lie on its strip's outline already; a whole polygon turns everywhere.
    const uint16_t from = side.first == side.last ? 0 : 1;
    // Stopping one short leaves out the end of a partial side, and for a whole polygon the
    // repeated first vertex, which would otherwise get its line twice.
    for (uint16_t k = from; k + 1 < vertices.count; ++k) {
        const uint16_t v = vertices.order[k];
        const uint16_t a = uint16_t(w.predecessor[v]), b = uint16_t(w.successor[v]);
        if (SamePoint(source, a, v) || SamePoint(source, b, v) ||
            std::abs(TurnAt(source, a, v, b)) <= kHarshTurn)
            continue;
        const int32_t x = source.MappedX()[v], y = source.MappedY()[v];
        if (const uint16_t result = DrawLine(x, y, x + dx, y + dy, colour, brush))
            return result;
    }
    return 0;
}

uint16_t DrawZoomLines(const Outline& source, const DeviceTransform& from, const DeviceTransform& to,
                       uint32_t colour, uint32_t brush)
{
    if (colour == 0)
        return 0;
    uint32_t first = 0;
    for (std::size_t p = 0; p < source.polygonCounts.size() && source.polygonCounts[p] != 0; ++p) {
        const uint32_t n = source.polygonCounts[p];
        if (first + n > source.count)
            break;
        int sinceLine = 0;
        for (uint32_t k = 0; k < n; ++k) {
            const uint16_t v = uint16_t(first + k);
            const uint16_t a = uint16_t(first + (k + n - 1) % n), b = uint16_t(first + (k + 1) % n);
            const bool turns = !SamePoint(source, a, v) && !SamePoint(source, b, v) &&
                               std::abs(TurnAt(source, a, v, b)) >= kZoomTurn;
            // The count moves only at vertices without a turn and starts over after each line: on
            // a smooth polygon the lines fall at k = 4, 9, 14.
            if (!turns && ++sinceLine < kZoomEvery)
                continue;
            sinceLine = 0;
            int32_t x0 = source.MappedX()[v], y0 = source.MappedY()[v], x1 = x0, y1 = y0;
            from(x0, y0);
            to(x1, y1);
            if (const uint16_t result = DrawLine(x0, y0, x1, y1, colour, brush))
                return result;
        }
        first += n;
    }
    return 0;
}
