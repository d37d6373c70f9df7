/*
 * Paints a character as coloured bands and then its outline on top. Cell prepares the outline once
 * in path coordinates, works out the frame that the bands divide, and for each colour run cuts the
 * outline into the polylist and draws it. Slicing works along one axis, so vertical bands turn the
 * outline by a quarter, slice it, and turn the pieces back as they are added. The path workspace,
 * the polylist and a static copy are shared buffers, so the order of copying, cutting and drawing
 * matters.
 */
#include "engine/render/StrataFamily.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Calclib.h"
#include "engine/device/DrawLibrary.h"
#include "engine/entry/TypeResult.h"
#include "engine/outline/Polylist.h"
#include "engine/outline/VectorMapping.h"
#include "engine/outline/VectorWorkspace.h"
#include "engine/outline/WrapTables.h"
#include "engine/render/FamilyDrawing.h"
#include "engine/render/PlainFamily.h"
#include "engine/type/CharacterOutline.h"
#include "engine/type/MessageChart.h"
#include "engine/type/MessageDrawing.h"
#include "engine/type/TypeLayout.h"

namespace {

constexpr uint8_t kMessageFrame = 0x01;
constexpr uint8_t kNested = 0x02;
constexpr uint8_t kCorner = 0x04;
// The horizontal alignment that stretches every row over the chart.
constexpr uint8_t kStretchRows = 0x50;
// Directions up to this one cut vertical bands.
constexpr uint16_t kLastVerticalDirection = 8191;
// Neighbouring vertices closer than this (on halved coordinates, both ways) are merged before cutting.
constexpr int32_t kCloseVertices = 200;

// The strata frame in path coordinates of the cell's box.
struct Frame
{
    int32_t left = 0, top = 0, right = 65535, bottom = 65535;
};

uint16_t ToPath(int32_t source, int16_t origin, int16_t box)
{
    // Source units become 65536ths of the box: with origin 100 and box 200, source 150 gives
    // 16384. The product is taken in 64 bits because a distance over 32767 would overflow 32, and
    // a box of 0 or less counts as 1.
    return Calclib::SaturateUnsigned(int64_t(source - origin) * 65536 / std::max<int16_t>(box, 1));
}

// Picks the area the bands divide. Without the message bit it is the cell's width by the chart's
// ink height, which does not depend on the single character; with it, the chart area less the
// outline radius. A corner style without the message bit then replaces top and bottom by the
// character's own ink, read from the polylist, which must therefore still hold the uncut outline.
Frame StrataFrame(const DrawingData& cell, const MappingData& mapping)
{
    const TypeLayout& l = TheTypeLayout();
    const ChartHeader& h = l.chart.header;
    const uint8_t style = l.message.recipe.style;
    int32_t left = cell.mapping.x, right = cell.mapping.x + cell.mapping.width - 1;
    int32_t top = cell.mapping.y + h.smallestInkY, bottom = cell.mapping.y + h.largestBottom;
    if (style & kMessageFrame) {
        const Rect area = GetChartcellBounds(l.message.alignment);
        left = area.left + l.outlineRadiusX;
        right = area.right - l.outlineRadiusX;
        if ((l.message.alignment & 0xF0) == kStretchRows) {
            // Every row is stretched over the chart: the cells are placed in the row's own width.
            const RowPlacement row = ApplyHorizontalAlignment(cell.row);
            left = row.row.left + row.start + l.outlineRadiusX;
            right = row.row.right + row.start - l.outlineRadiusX;
        }
        top = area.top + l.outlineRadiusY;
        bottom = area.bottom - l.outlineRadiusY;
    }
    Frame f{ToPath(left, mapping.x, mapping.boxWidth), ToPath(top, mapping.y, mapping.boxHeight),
            ToPath(right, mapping.x, mapping.boxWidth), ToPath(bottom, mapping.y, mapping.boxHeight)};
    if ((style & kCorner) && !(style & kMessageFrame)) {
        // The character's own ink.
        const Outline& poly = ThePolylist();
        f.top = 65535;
        f.bottom = 0;
        for (uint16_t v = 0; v < poly.count; ++v) {
            f.top = std::min<int32_t>(f.top, poly.y[v]);
            f.bottom = std::max<int32_t>(f.bottom, poly.y[v]);
        }
    }
    return f;
}

// Drops vertices that lie within a few units of the last one kept, polygon by polygon.
void RemoveCloseVertices(Outline* o)
{
    uint16_t write = 0, read = 0;
    for (std::size_t p = 0; p < o->polygonCounts.size() && o->polygonCounts[p] != 0; ++p) {
        const uint16_t n = o->polygonCounts[p];
        const uint16_t start = write;
        for (uint16_t k = 0; k < n && read < o->count; ++k, ++read) {
            const bool close = write > start &&
                               std::abs(int32_t(o->x[read] / 2) - o->x[write - 1] / 2) < kCloseVertices &&
                               std::abs(int32_t(o->y[read] / 2) - o->y[write - 1] / 2) < kCloseVertices;
            // Kept vertices plus those still to come must not fall below three. With n = 5, one
            // kept and k = 3, two are left, so both stay however close they lie.
            const bool needed = (write - start) + (n - k) <= 3;
            if (close && !needed)
                continue;
            o->x[write] = o->x[read];
            o->y[write] = o->y[read];
            ++write;
        }
        o->polygonCounts[p] = uint16_t(write - start);
    }
    o->count = write;
}

// A band's limits along one axis, as fractions of c of the frame; the frame's outer ends stay open.
struct Limits
{
    uint16_t low = 0;
    uint16_t high = 0xFFFF;
};

// With c = 4 and a frame from 0 to 40000, the band from 1 to 2 gets 10000 to 20000. A band that
// starts at 0 or ends at c keeps 0 or 65535 on that side, so ink beyond the frame still falls into
// an outer band.
Limits BandLimits(int32_t from, int32_t to, int32_t c, int32_t start, int32_t end)
{
    Limits limits;
    if (from > 0)
        limits.low = uint16_t(start + int64_t(end - start) * from / c);
    if (to < c)
        limits.high = uint16_t(start + int64_t(end - start) * to / c);
    return limits;
}

// The prepared outline, kept while a corner band cuts it twice.
Outline& StrataSource()
{
    static Outline source;
    return source;
}

// Cuts the prepared outline (in the path workspace) to the band into the polylist.
int CutBand(const Frame& f, int32_t from, int32_t to, int32_t c, bool horizontal, uint16_t code)
{
    const uint8_t style = TheTypeLayout().message.recipe.style;
    const Limits across = BandLimits(from, to, c, f.top, f.bottom);
    const Limits along = BandLimits(from, to, c, f.left, f.right);
    if (style & kCorner) {
        ThePathWorkspace() = StrataSource();
        if (const int result = BuildSlicedPolylist(across.low, across.high, code, AddVertex))
            return result;
        CopyPolylistToAlternate();
        Outline& path = ThePathWorkspace();
        // The result of the first cut is the input of the second. It is turned only now, since the
        // first slice needed it upright; AddVertex90Counterclockwise turns the pieces back.
        Calclib::FlipVerticesClockwise(path.x.data(), path.y.data(), path.count);
        path.orientation = 0;
        return BuildSlicedPolylist(along.low, along.high, code, AddVertex90Counterclockwise);
    }
    if (horizontal)
        return BuildSlicedPolylist(across.low, across.high, code, AddVertex);
    return BuildSlicedPolylist(along.low, along.high, code, AddVertex90Counterclockwise);
}

} // namespace

uint16_t StrataFamily::Parameters() const
{
    return PlainFamily().Parameters();
}

uint16_t StrataFamily::Cell(const DrawingData& cell) const
{
    const uint16_t k = RecipeStages();
    const DrawingState& s = TheDrawingState();
    // The stage colours start at entry 2 and the outline follows them: with 4 stages, 2 to 5 and
    // then 6.
    const uint32_t outline = SurfaceColour(uint16_t(k + 2));
    const ColourRuns runs = ColoursLoop(2, k);
    if (runs.count <= 1) {
        const uint32_t face[2] = {SurfaceColour(2), outline};
        return DrawFace(cell, face, s.outlineBrush);
    }
    const EffectData& recipe = TheTypeLayout().message.recipe;
    const bool horizontal = recipe.direction > kLastVerticalDirection;
    MappingData mapping;
    if (const uint16_t result = Build64KCharPath(cell.index))
        return result;
    mapping = PrepareCellMapping(cell);
    if (BuildThePathPolylist(0) != 0)
        return TYPERESULT_TOO_MANY_VERTICES;
    if (ThePolylist().count < 3)
        return 0;
    const Frame frame = StrataFrame(cell, mapping);
    CopyPolylistToAlternate();
    Outline& path = ThePathWorkspace();
    if (recipe.style & kCorner) {
        StrataSource() = path;
    } else {
        // Vertical bands turn the outline once here for the whole loop; corner bands turn it in
        // CutBand, after their first cut.
        if (!horizontal)
            Calclib::FlipVerticesClockwise(path.x.data(), path.y.data(), path.count);
        RemoveCloseVertices(&path);
    }
    path.orientation = 0;
    const uint16_t code = MappingCurvy() ? 1 : 0;
    // Nested bands are limited on both sides, hence twice the parts: with 3 stages of different
    // colours c is 6 and the bands span 0 to 6, 1 to 5 and 2 to 4. Corner bands that are not
    // nested all end at k. In both cases a later band lies on top of an earlier one, so the runs
    // have to be drawn in order.
    const int32_t c = (recipe.style & kNested) ? 2 * k : k;
    const uint32_t brush = BuildBrushSize(1);
    for (uint16_t r = 0; r < runs.count; ++r) {
        const ColourRun& run = runs.runs[r];
        const int32_t to = (recipe.style & kNested)   ? c - run.first
                           : (recipe.style & kCorner) ? k
                                                      : run.last + 1;
        if (run.first >= to)
            continue;
        const uint32_t band[2] = {run.colour, 0};
        if (run.first == 0 && to == c && !MappingCurvy()) {
            // The whole frame, always the first band: the character uncut, still in the polylist.
            if (const uint16_t result = DrawMappedPolylist(mapping, band, brush, nullptr))
                return result;
            continue;
        }
        // A band whose cut gives a non-zero result is passed over and the loop goes on, while a
        // drawing error ends the cell.
        if (CutBand(frame, run.first, to, c, horizontal, code) != 0)
            continue;
        if (const uint16_t result = DrawMappedPolylist(mapping, band, brush, nullptr))
            return result;
    }
    if (!outline)
        return 0;
    const uint32_t edge[2] = {0, outline};
    return DrawFace(cell, edge, s.outlineBrush);
}

uint16_t StrataFamily::DoLevel(const Typemessage& n) const
{
    if (const uint16_t level = StageCountLevel(n))
        return level;
    const EffectData& o = TheTypeLayout().message.recipe;
    // Direction and style both decide where the bands are cut, so a difference in either lowers
    // top to 0. The k + 3 entries run from 0 to the outline at k + 2.
    const uint16_t top = o.direction == n.recipe.direction && o.style == n.recipe.style ? 1 : 0;
    const uint16_t k = RecipeStages();
    return NewColorsDoLevel(n.colours, top, uint16_t(k + 3), 0, uint16_t(k + 1), uint16_t(k + 2), 1, 1);
}
