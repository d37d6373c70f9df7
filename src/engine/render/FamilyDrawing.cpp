/*
 * Supplies the steps that effect families combine: character outlines are built, flattened, mapped
 * to the device, optionally moved there and drawn, with the polylist workspace carrying the
 * vertices from step to step. Beside this path stand helpers for offsets, bounds, surface colours
 * and redraw levels, which read the current message from the shared layout. Functions returning
 * uint16_t give 0 when the caller may go on, which includes having nothing to draw.
 */
#include "engine/render/FamilyDrawing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Calclib.h"
#include "engine/device/DrawLibrary.h"
#include "engine/entry/TypeResult.h"
#include "engine/outline/PathOutput.h"
#include "engine/outline/Polylist.h"
#include "engine/outline/VectorMapping.h"
#include "engine/outline/VectorWorkspace.h"
#include "engine/render/PlainFamily.h"
#include "engine/type/CharacterOutline.h"
#include "engine/type/TypeLayout.h"

uint16_t BuildCellPolylist(const DrawingData& cell, MappingData* mapping)
{
    if (const uint16_t result = Build64KCharPath(cell.index))
        return result;
    *mapping = PrepareCellMapping(cell);
    if (BuildThePathPolylist(MappingCurvy() ? 1 : 0) != 0)
        return TYPERESULT_TOO_MANY_VERTICES;
    return 0;
}

uint16_t BuildMappedCellPolylist(const DrawingData& cell)
{
    MappingData mapping;
    if (const uint16_t result = BuildCellPolylist(cell, &mapping))
        return result;
    // An empty polylist, such as a blank character's, is left unmapped and still returns 0, so
    // callers must check the count.
    if (ThePolylist().count)
        MapThePolylist(mapping);
    return 0;
}

void TransformMapped(Outline* outline, const DeviceTransform& transform)
{
    int16_t* xs = outline->MappedX();
    int16_t* ys = outline->MappedY();
    for (uint16_t k = 0; k < outline->count; ++k) {
        // Worked out in 32 bits and then clamped: 32000 moved by 1000 stops at 32767 instead of
        // wrapping to the far left.
        int32_t x = xs[k], y = ys[k];
        transform(x, y);
        xs[k] = int16_t(std::clamp(x, -32768, 32767));
        ys[k] = int16_t(std::clamp(y, -32768, 32767));
    }
}

uint16_t DrawMappedPolylist(const MappingData& mapping, const uint32_t* colours, uint32_t brush,
                            const DeviceTransform& transform)
{
    if (colours[0] == 0 && colours[1] == 0)
        return 0;
    Outline& poly = ThePolylist();
    if (poly.count == 0)
        return 0;
    MapThePolylist(mapping);
    // An empty function means no transform; calling it would throw.
    if (transform)
        TransformMapped(&poly, transform);
    return DrawThePolylist(colours, brush);
}

uint16_t DrawCellTransformed(const DrawingData& cell, const uint32_t* colours, uint32_t brush,
                             const DeviceTransform& transform)
{
    // Tested here as well, to save building and flattening a character that would not be painted.
    if (colours[0] == 0 && colours[1] == 0)
        return 0;
    MappingData mapping;
    if (const uint16_t result = BuildCellPolylist(cell, &mapping))
        return result;
    return DrawMappedPolylist(mapping, colours, brush, transform);
}

DeviceTransform Translate(int32_t dx, int32_t dy)
{
    // Captures by value, so the transform stays valid after this call returns.
    return [dx, dy](int32_t& x, int32_t& y) {
        x += dx;
        y += dy;
    };
}

Offset2D Calculate2DOffsets()
{
    const TypeLayout& l = TheTypeLayout();
    const Placement& p = l.recipePlacement;
    const ChartHeader& h = l.chart.header;
    const VectorWorkspace& w = TheVectorWorkspace();
    int64_t a = p.length, c = p.breadth;
    // Scales the placement down to one character: a breadth of 600 with largestBottom 99 and
    // source height 300 gives 200. An empty chart leaves the whole placement as the measure.
    if (h.width > 0 && h.height > 0) {
        a = int64_t(p.length) * (h.widestCharacter + 1) / std::max<uint16_t>(w.vectorSourceWidth, 1);
        c = int64_t(p.breadth) * (h.largestBottom + 1) / std::max<uint16_t>(w.vectorSourceHeight, 1);
    }
    // This style bit takes the shorter side, but at least a sixteenth of the longer: a = 100 and c
    // = 3200 give 200.
    if (l.message.recipe.style & 2)
        c = std::max(std::min(a, c), std::max(a, c) / 16);
    // A depth of 16384 is the full measure, 8192 half of it.
    const int64_t d = c * l.message.recipe.depth / 16384;
    const uint16_t angle = uint16_t(l.message.recipe.direction + p.baselineAngle);
    Offset2D o;
    o.y = int32_t(d * Calclib::Sin(angle) / 16384);
    // Just the size of the stretch counts, so a negative one does not flip the offset's direction.
    o.x = int32_t(d * Calclib::Cos(angle) / 16384 * std::abs(int32_t(p.xStretch)) / Placement::kUnitStretch);
    return o;
}

void PlacementPoint(uint16_t u, uint16_t v, int32_t* x, int32_t* y)
{
    const Placement& p = TheTypeLayout().recipePlacement;
    // Fractions are taken from the centre: 32768 falls on the pivot, and 0 with a length of 400
    // lies 200 before it.
    const double dx = (double(u) / 65536.0 - 0.5) * p.length;
    const double dy = (double(v) / 65536.0 - 0.5) * p.breadth;
    const double angle = double(p.baselineAngle) * 2.0 * M_PI / 65536.0;
    *x = p.pivot.x + int32_t(std::lround(dx * std::cos(angle) - dy * std::sin(angle)));
    *y = p.pivot.y + int32_t(std::lround(dx * std::sin(angle) + dy * std::cos(angle)));
}

void ExpandBoundsFor2D(Rect* rect, const Offset2D& o)
{
    const auto clamp = [](int32_t v) { return int16_t(std::clamp(v, -32768, 32767)); };
    if (o.x < 0)
        rect->left = clamp(rect->left + o.x);
    else
        rect->right = clamp(rect->right + o.x);
    if (o.y > 0)
        rect->bottom = clamp(rect->bottom + o.y);
    else
        rect->top = clamp(rect->top + o.y);
}

void AddPointToBounds(Rect* rect, int32_t x, int32_t y)
{
    // Right and bottom lie one past the point. The rectangle must already hold real bounds, since
    // one of zeros would draw in the origin.
    rect->left = Calclib::SaturateSigned(std::min<int32_t>(rect->left, x));
    rect->right = Calclib::SaturateSigned(std::max<int32_t>(rect->right, x + 1));
    rect->top = Calclib::SaturateSigned(std::min<int32_t>(rect->top, y));
    rect->bottom = Calclib::SaturateSigned(std::max<int32_t>(rect->bottom, y + 1));
}

Rect MappedPolylistBounds()
{
    const Outline& poly = ThePolylist();
    if (poly.count == 0)
        return Rect{};
    // Starts inside out, so the first vertex sets all four sides.
    int16_t top = 32767, left = 32767, bottom = -32768, right = -32768;
    for (uint16_t k = 0; k < poly.count; ++k) {
        left = std::min(left, poly.MappedX()[k]);
        right = std::max(right, poly.MappedX()[k]);
        top = std::min(top, poly.MappedY()[k]);
        bottom = std::max(bottom, poly.MappedY()[k]);
    }
    return Rect{top, left, Calclib::SaturateSigned(bottom + 1), Calclib::SaturateSigned(right + 1)};
}

bool AnyPainted(uint16_t first, uint16_t last)
{
    for (uint16_t s = first; s <= last; ++s)
        if (SurfaceColour(s))
            return true;
    return false;
}

uint32_t BrushAtLeast(uint32_t brush, uint16_t minimum)
{
    // Each dimension is raised on its own: 1 by 5 with a minimum of 3 becomes 3 by 5.
    return BrushSizeFromDimensions(std::max(BrushSizeWidth(brush), minimum),
                                   std::max(BrushSizeHeight(brush), minimum));
}

const uint32_t* FaceColours()
{
    return TheTypeLayout().recipeColors;
}

ColourRuns ColoursLoop(uint16_t firstSurface, uint16_t n)
{
    // Colours A A B B A give the runs 0-1, 2-3 and 4-4, as just neighbours join. The runs cover
    // the stages without gaps until the array's 32 places are used.
    ColourRuns r;
    uint16_t a = 0;
    while (a < n && r.count < r.runs.size()) {
        const uint32_t colour = SurfaceColour(uint16_t(firstSurface + a));
        uint16_t b = a;
        while (b + 1 < n && SurfaceColour(uint16_t(firstSurface + b + 1)) == colour)
            ++b;
        r.runs[r.count++] = ColourRun{a, b, colour};
        a = uint16_t(b + 1);
    }
    return r;
}

std::array<uint32_t, 2> LayerColours(uint16_t pass, uint16_t passes)
{
    // With up to three passes each has its own pair: of 3, pass 1 takes surfaces 6 and 7, pass 3
    // takes 2 and 3. With 5, passes 1 to 4 fill from 7 down to 4 and share outline 8, while the
    // face keeps 2 and 3.
    std::array<uint32_t, 2> colours;
    if (passes < 4 || pass == passes)
        colours = {SurfaceColour(uint16_t(2 + 2 * (passes - pass))),
                   SurfaceColour(uint16_t(3 + 2 * (passes - pass)))};
    else
        colours = {SurfaceColour(uint16_t(passes + 3 - pass)), SurfaceColour(uint16_t(passes + 3))};
    // Outlined letters keep their outline's width in every layer.
    if (colours[1] == 0 && TheTypeLayout().outlineRadiusY != 0)
        colours[1] = colours[0];
    return colours;
}

bool GeometryChanged(const Typemessage& n)
{
    const EffectData& o = TheTypeLayout().message.recipe;
    return o.depth != n.recipe.depth || o.direction != n.recipe.direction;
}

uint16_t StageCountLevel(const Typemessage& n)
{
    // Zero stages count as one, so a change from 0 to 1 needs no new chart.
    return std::max<uint16_t>(n.recipe.stages, 1) != RecipeStages() ? Typemessage::kRechart : 0;
}

uint16_t OffsetLevel(const Typemessage& n, bool changed)
{
    if (const uint16_t level = StageCountLevel(n))
        return level;
    if (changed) {
        if (n.style & TypeStyle::kKeepInside)
            return Typemessage::kRechart;
        // Raises the current message's progress to at least a full redraw and never lowers it. The
        // 0 returned afterwards lets the caller go on to compare colours, so this call is more
        // than a query.
        Typemessage& m = TheTypeLayout().message;
        m.progress = int16_t(std::max(m.Progress(), Typemessage::kRedrawAll));
    }
    return 0;
}
