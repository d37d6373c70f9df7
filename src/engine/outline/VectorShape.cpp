/*
 * Turns a shape, given as a top and a bottom edge, into a table of per-column top offsets and
 * heights, and bends outlines through it. SetVectorShape keeps the current shape and its table in
 * the shared vector workspace; ShapeMapOutline reads them later and does nothing while no shape is
 * set. Curved edges are flattened in the polylist workspace, so setting a new shape can wipe a
 * polylist that is being built.
 */
#include "engine/outline/VectorShape.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "engine/core/CalclibPlacement.h"
#include "engine/outline/Polylist.h"
#include "engine/outline/VectorWorkspace.h"

namespace {

using Column = std::array<int32_t, Envelope::kSamples>;
constexpr int32_t kFullHeight = 32768;
constexpr int32_t kBox = ShapeData::kBoxSize;
constexpr int kColumnStep = kBox / (Envelope::kSamples - 1);

// Samples the polyline (xs, ys) at every column by linear interpolation; stores the height doubled
// and clamped to the box.
void InterpolateShapeTableEdge(const uint16_t* xs, const uint16_t* ys, uint16_t n, Column* out)
{
    // k never moves back, so xs is expected to rise. Columns outside the points take the nearest
    // end's height, no points give 0, and a vertical step is skipped to avoid dividing by zero.
    // Halfway between heights 100 and 300 the result is 150, stored as 300.
    uint16_t k = 0;
    for (int i = 0; i < Envelope::kSamples; ++i) {
        const int32_t x = i * kColumnStep;
        while (k + 1 < n && xs[k + 1] < x)
            ++k;
        int32_t y = n ? ys[std::min<int>(k, n - 1)] : 0;
        if (k + 1 < n && xs[k + 1] != xs[k] && x >= xs[k])
            y = ys[k] + (int32_t(ys[k + 1]) - ys[k]) * (x - xs[k]) / (int32_t(xs[k + 1]) - xs[k]);
        (*out)[std::size_t(i)] = std::clamp(y, 0, kBox) * 2;
    }
}

// An edge as a table column: kind 0 flat at the given height, 1 a straight line, 3 a symmetric curve,
// others the curve through the two control points.
void BuildShapeTableEdge(const ShapeEdge& edge, uint16_t kind, int32_t flatHeight, Column* out)
{
    // Values are read as signed 16-bit, so 0xFFFF counts as -1 and becomes 0 rather than the full
    // box.
    const auto low = [](int32_t v) { return uint16_t(std::clamp<int32_t>(int16_t(v), 0, kBox)); };
    if (kind == 0) {
        out->fill(flatHeight);
        return;
    }
    if (kind == 1) {
        const uint16_t xs[2] = {0, uint16_t(kBox)};
        const uint16_t ys[2] = {low(edge.startHeight), low(edge.endHeight)};
        InterpolateShapeTableEdge(xs, ys, 2, out);
        return;
    }
    const bool symmetric = kind == 3;
    const uint16_t c1x = low(edge.control1X);
    const uint16_t c1y = low(edge.control1Y);
    const uint16_t c2x = symmetric ? uint16_t(kBox - c1x) : low(edge.control2X);
    const uint16_t c2y = symmetric ? c1y : low(edge.control2Y);
    const uint16_t start = low(edge.startHeight);
    const uint16_t end = symmetric ? start : low(edge.endHeight);

    // Flattened through the polylist workspace, at a coarser scale while it does not fit.
    VectorWorkspace& w = TheVectorWorkspace();
    const uint16_t savedX = w.vectorXScale, savedY = w.vectorYScale;
    // The vector scales are shared state, borrowed here and restored after the loop. Each failed
    // attempt starts the polylist afresh at half the scale.
    w.vectorXScale = w.vectorYScale = 1028;
    for (;;) {
        StartPolylist(0);
        if (AddVertex(0, start) == 0 && AddCurve(0, start, c1x, c1y, c2x, c2y, uint16_t(kBox), end) == 0)
            break;
        w.vectorXScale /= 2;
        w.vectorYScale /= 2;
    }
    w.vectorXScale = savedX;
    w.vectorYScale = savedY;
    InterpolateShapeTableEdge(w.polylist.x.data(), w.polylist.y.data(), w.polylist.count, out);
    StartPolylist(0);
}

} // namespace

uint16_t BuildShapeTable(const ShapeData& shape, Envelope* table)
{
    const bool normalise = (shape.flags & ShapeData::kNormalise) != 0;
    Column top{};
    BuildShapeTableEdge(shape.top, shape.TopKind(), 0, &top);
    if (normalise) {
        const int32_t least = *std::min_element(top.begin(), top.end());
        for (int32_t& v : top)
            v -= least;
    }

    Column bottom{};
    bool bottomIsHeights = false;
    switch (shape.BottomKind()) {
    case 4: {
        const int32_t lowest = *std::max_element(top.begin(), top.end());
        // The bottom runs parallel to the top and its lowest point touches 32768: a top from 0 to
        // 8192 gives a constant height of 24576.
        for (std::size_t i = 0; i < bottom.size(); ++i)
            bottom[i] = top[i] + (kFullHeight - lowest);
        break;
    }
    case 5:
    case 6:
        // Kinds 5 and 6 share the number but read it differently. For a top of 8192, kind 5 puts
        // the bottom at 24576, so the height is 16384; kind 6 takes 24576 as the height, so the
        // bottom lies at 32768.
        for (std::size_t i = 0; i < bottom.size(); ++i)
            bottom[i] = kFullHeight - top[i];
        bottomIsHeights = shape.BottomKind() == 6;
        break;
    default:
        BuildShapeTableEdge(shape.bottom, shape.BottomKind(), kFullHeight, &bottom);
        break;
    }
    if (normalise && shape.BottomKind() != 4 && !bottomIsHeights) {
        const int32_t greatest = *std::max_element(bottom.begin(), bottom.end());
        for (int32_t& v : bottom)
            v += kFullHeight - greatest;
    }

    int64_t sum = 0;
    for (std::size_t i = 0; i < bottom.size(); ++i) {
        int32_t t = std::clamp(top[i], 0, kFullHeight);
        int32_t h = 0;
        if (bottomIsHeights) {
            h = std::clamp(bottom[i], 0, kFullHeight - t);
        } else {
            int32_t b = std::clamp(bottom[i], 0, kFullHeight);
            // Where the edges cross, the upper one becomes the top, so the height cannot go
            // negative in the unsigned table.
            if (t > b)
                std::swap(t, b);
            h = b - t;
        }
        table->top[i] = uint16_t(t);
        table->height[i] = uint16_t(h);
        sum += h;
    }
    return uint16_t(sum / Envelope::kSamples);
}

void SetVectorShape(const ShapeData* shape)
{
    VectorWorkspace& w = TheVectorWorkspace();
    if (!shape || (shape->flags & 0xFF) == 0) {
        w.vectorShapeFlags = 0;
        w.vectorShapeAverageHeight = 32768;
        return;
    }
    // An unchanged shape keeps its table. The flags test matters because clearing leaves the old
    // data in place, and setting that same shape again must bring back its flags and average
    // height.
    if (w.vectorShapeFlags != 0 && w.vectorShapeData == *shape)
        return;
    w.vectorShapeData = *shape;
    w.vectorShapeFlags = uint16_t(shape->flags);
    w.vectorShapeTableAverageHeight = BuildShapeTable(*shape, &w.vectorShapeTable);
    w.vectorShapeAverageHeight = w.vectorShapeTableAverageHeight;
}

void ShapeMapOutline(Outline* outline, MappingRange* range)
{
    const VectorWorkspace& w = TheVectorWorkspace();
    if (w.vectorShapeFlags == 0)
        return;
    Calclib::ShapeMap(outline->x.data(), outline->y.data(), outline->count, *range, w.vectorShapeTable);
    range->verticalOffset = 0;
    range->verticalSpan = 0x8000;
}
