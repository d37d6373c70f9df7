#include "engine/render/ShadowFamily.h"

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <limits>

#include "engine/core/Calclib.h"
#include "engine/core/CalclibPlacement.h"
#include "engine/core/PlacementMapper.h"
#include "engine/entry/TypeResult.h"
#include "engine/outline/PathOutput.h"
#include "engine/outline/Polylist.h"
#include "engine/outline/VectorMapping.h"
#include "engine/outline/VectorWorkspace.h"
#include "engine/outline/WrapTables.h"
#include "engine/render/FamilyDrawing.h"
#include "engine/render/PlainFamily.h"
#include "engine/type/CharacterOutline.h"
#include "engine/type/MessageDrawing.h"
#include "engine/type/TypeLayout.h"

namespace {

// Device coordinates move by this much into the unsigned range while they are sliced.
constexpr int32_t kUnsignedShift = 0x8000;
// Points taken along an arc's top edge for the bounds.
constexpr int32_t kArcEdgePoints = 65;

int16_t SignOf(int32_t v)
{
    return v < 0 ? -1 : 1;
}

// The skew of a shadow: a point h above the base line moves h x (fx, fy) / 16384 from it.
struct ShadowSkew
{
    int32_t base = 0;
    int64_t fx = 0;
    int64_t fy = 0;
};

// The upright frame of the recipe placement: a rotated placement's vertices are unstretched and
// turned upright about its pivot while they are skewed and cut, and turned back to be drawn.
struct UprightFrame
{
    bool rotated = false;
    int32_t x = 0, y = 0;
    int32_t stretch = Placement::kUnitStretch;
    int64_t cosine = 16384, sine = 0;
};

UprightFrame FrameOfRecipePlacement()
{
    const Placement& p = TheTypeLayout().recipePlacement;
    return UprightFrame{p.baselineAngle != 0,
                        p.pivot.x,
                        p.pivot.y,
                        p.xStretch == 0 ? Placement::kUnitStretch : p.xStretch,
                        Calclib::Cos(p.baselineAngle),
                        Calclib::Sin(p.baselineAngle)};
}

void Unrotate(const UprightFrame& f, int32_t& x, int32_t& y)
{
    if (!f.rotated)
        return;
    const int64_t dx = int64_t(x - f.x) * Placement::kUnitStretch / f.stretch, dy = y - f.y;
    x = f.x + int32_t((dx * f.cosine + dy * f.sine) / 16384);
    y = f.y + int32_t((dy * f.cosine - dx * f.sine) / 16384);
}

void Restore(const UprightFrame& f, int32_t& x, int32_t& y)
{
    if (!f.rotated)
        return;
    const int64_t dx = x - f.x, dy = y - f.y;
    x = f.x + int32_t((dx * f.cosine - dy * f.sine) / 16384 * f.stretch / Placement::kUnitStretch);
    y = f.y + int32_t((dx * f.sine + dy * f.cosine) / 16384);
}

ShadowSkew SkewOf(int32_t base, bool stretched)
{
    const TypeLayout& l = TheTypeLayout();
    const EffectData& r = l.message.recipe;
    ShadowSkew skew{base, int64_t(r.depth) * Calclib::Cos(r.direction) / 16384,
                    int64_t(r.depth) * Calclib::Sin(r.direction) / 16384};
    // Unturned placements are skewed in their stretched frame.
    if (stretched)
        skew.fx = skew.fx * l.recipePlacement.xStretch / Placement::kUnitStretch;
    return skew;
}

void SkewPoint(const ShadowSkew& skew, int32_t& x, int32_t& y)
{
    const int64_t h = skew.base - y;
    x = int32_t(x + h * skew.fx / 16384);
    y = int32_t(skew.base + h * skew.fy / 16384);
}

void SkewPolylist(const ShadowSkew& skew)
{
    TransformMapped(&ThePolylist(), [&](int32_t& x, int32_t& y) { SkewPoint(skew, x, y); });
}

int32_t ToUnsigned(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v + kUnsignedShift, 0, 0xFFFE));
}

// Draws the polylist, turned back from the upright frame.
uint16_t DrawRestored(const UprightFrame& frame, uint32_t colour, bool outlined, uint32_t brush)
{
    if (frame.rotated)
        TransformMapped(&ThePolylist(), [&](int32_t& x, int32_t& y) { Restore(frame, x, y); });
    const uint32_t colours[2] = {colour, outlined ? colour : 0};
    return DrawThePolylist(colours, brush);
}

// The skewed floating shadow in the polylist, cut into bands of the shadow colours: stage 0 at the base
// line, the last stage reaching to the shadow's tip, reach device units away (its sign gives the side).
// One colour is one band.
uint16_t DrawShadowBands(const UprightFrame& frame, int32_t base, int32_t reach, uint32_t brush)
{
    const uint16_t k = RecipeStages();
    const ColourRuns runs = ColoursLoop(4, k);
    const bool outlined = FaceColours()[1] != 0;
    if (runs.count == 1)
        return DrawRestored(frame, runs.runs[0].colour, outlined, brush);
    reach = reach == 0 ? 1 : reach;
    // The bands are cut in the path workspace, moved into the unsigned range.
    CopyPolylistToAlternate();
    Outline& path = ThePathWorkspace();
    for (uint16_t v = 0; v < path.count; ++v) {
        path.x[v] = uint16_t(ToUnsigned(path.MappedX()[v]));
        path.y[v] = uint16_t(ToUnsigned(path.MappedY()[v]));
    }
    path.orientation = 0;
    for (uint16_t r = 0; r < runs.count; ++r) {
        const ColourRun& run = runs.runs[r];
        // The last band takes everything past the tip.
        const int32_t from = ToUnsigned(base + int64_t(reach) * run.first / k);
        const int32_t to = run.last + 1 == k ? (reach > 0 ? 0xFFFF : 0)
                                             : ToUnsigned(base + int64_t(reach) * (run.last + 1) / k);
        if (from == to || BuildSlicedPolylist(uint16_t(from), uint16_t(to), 0, AddVertex) != 0)
            continue;
        Outline& poly = ThePolylist();
        for (uint16_t v = 0; v < poly.count; ++v) {
            poly.MappedX()[v] = int16_t(int32_t(poly.x[v]) - kUnsignedShift);
            poly.MappedY()[v] = int16_t(int32_t(poly.y[v]) - kUnsignedShift);
        }
        if (const uint16_t result = DrawRestored(frame, run.colour, outlined, brush))
            return result;
    }
    return 0;
}

// The anchored shadow's base line at the letters' feet: the font's base line where the chart keeps the
// font's lines, else the chart's bottom line. Sets it in chart units below the chart's origin and in
// a character's em.
void SetAnchoredBaseline()
{
    TypeLayout& l = TheTypeLayout();
    const ChartHeader& h = l.chart.header;
    const bool fontLines = !FamilyOf(l.message.recipe.family).IgnoresFontLines() && !NeedsRawHeights();
    const int32_t base = int32_t(l.globalMetrics.baseLine) - h.originY;
    if (fontLines && base > 0 && base <= h.bottomLine) {
        l.shadowBaseline = base;
        l.shadowBaselineInEm = l.baseLineInEm;
    } else {
        l.shadowBaseline = h.bottomLine;
        l.shadowBaselineInEm = (int32_t(h.originY) + h.bottomLine) * 256;
    }
}

// A character's anchored shadow in the path workspace, skewed about its base line and fitted to a box
// of whole chart units that holds it: mapping places the box in the chart, base is the base line in
// the box's coordinates and reach the length of the shadow's bands from it (signed, down positive).
struct ShadowBox
{
    MappingData mapping;
    int32_t base = 0;
    int32_t reach = 0;
};

int64_t FloorDivide(int64_t v, int64_t d)
{
    return v >= 0 ? v / d : -((-v + d - 1) / d);
}

// Builds the character and skews it in its em (65536 = 256 chart units), where every curve stays a
// curve: a point h above the base line moves h x (fx, fy) / 16384 from it. Empty when it has no ink.
uint16_t BuildAnchoredShadow(const DrawingData& cell, ShadowBox* box)
{
    if (const uint16_t result = Build64KCharPath(cell.index))
        return result;
    Outline& path = ThePathWorkspace();
    if (path.count == 0)
        return 0;
    const TypeLayout& l = TheTypeLayout();
    const EffectData& r = l.message.recipe;
    constexpr int64_t kUnit = 256; // outline units per chart unit
    const int64_t base = l.shadowBaselineInEm;
    const int64_t fx = DivideByFontStretch(int32_t(int64_t(r.depth) * Calclib::Cos(r.direction) / 16384));
    const int64_t fy = int64_t(r.depth) * Calclib::Sin(r.direction) / 16384;
    const auto skewedX = [&](uint16_t k) { return path.x[k] + (base - path.y[k]) * fx / 16384; };
    const auto skewedY = [&](uint16_t k) { return base + (base - path.y[k]) * fy / 16384; };
    constexpr int64_t kFar = std::numeric_limits<int64_t>::max();
    int64_t left = kFar, top = kFar, right = -kFar, bottom = -kFar;
    for (uint16_t k = 0; k < path.count; ++k) {
        left = std::min(left, skewedX(k));
        right = std::max(right, skewedX(k));
        top = std::min(top, skewedY(k));
        bottom = std::max(bottom, skewedY(k));
    }
    const int64_t x0 = FloorDivide(left, kUnit), y0 = FloorDivide(top, kUnit);
    const int64_t width = FloorDivide(right, kUnit) + 1 - x0, height = FloorDivide(bottom, kUnit) + 1 - y0;
    if (width > 0x3FFF || height > 0x3FFF)
        return TYPERESULT_TOO_BIG;
    for (uint16_t k = 0; k < path.count; ++k) {
        const int64_t x = (skewedX(k) - x0 * kUnit) * kUnit / width;
        const int64_t y = (skewedY(k) - y0 * kUnit) * kUnit / height;
        path.x[k] = uint16_t(std::clamp<int64_t>(x, 0, 65535));
        path.y[k] = uint16_t(std::clamp<int64_t>(y, 0, 65535));
    }
    path.orientation = 0;
    box->mapping.x = Calclib::SaturateSigned(int64_t(cell.mapping.x) - cell.clipX + x0);
    box->mapping.y = Calclib::SaturateSigned(int64_t(cell.mapping.y) - cell.clipY + y0);
    box->mapping.width = box->mapping.boxWidth = int16_t(width);
    box->mapping.height = box->mapping.boxHeight = int16_t(height);
    box->base = int32_t((base - y0 * kUnit) * kUnit / height);
    const int32_t reach = (std::abs(l.recipeYOffset) + 1) * 65536 / int32_t(height);
    box->reach = l.recipeYOffset < 0 ? -reach : reach;
    return 0;
}

// Band limits in the box, clamped to its coordinates.
uint16_t BoxLine(int64_t v)
{
    return uint16_t(std::clamp<int64_t>(v, 0, 0xFFFF));
}

} // namespace

uint16_t ShadowFamily::Parameters() const
{
    TypeLayout& l = TheTypeLayout();
    if (!mFloating) {
        // The shadow's reach makes room for itself: below the rows and beside the message.
        SetAnchoredBaseline();
        const EffectData& r = l.message.recipe;
        const int64_t d = int64_t(l.shadowBaseline - l.chart.header.smallestInkY) * r.depth / 16384;
        const int32_t x = int32_t(d * Calclib::Cos(r.direction) / 16384);
        l.recipeXOffset = x < 0 ? x - 2 : x + 2;
        l.recipeYOffset = int32_t(d * Calclib::Sin(r.direction) / 16384);
        if (l.recipeYOffset > 0) {
            l.rowHeight = Calclib::SaturateUnsigned(int32_t(l.rowHeight) + l.recipeYOffset);
            l.rowDy = Calclib::SaturateUnsigned(int32_t(l.rowDy) + l.recipeYOffset);
        }
        const int32_t o = DivideByFontStretch(l.recipeXOffset);
        (o < 0 ? l.marginLeft : l.marginRight) += std::abs(o);
    }
    return SurfaceColour(3) ? l.message.outlineWidth : 0;
}

void ShadowFamily::PreDraw() const
{
    DrawingState& s = TheDrawingState();
    if (mFloating) {
        s.passCount = 2;
        return;
    }
    const int16_t direction = int16_t(TheTypeLayout().message.recipe.direction);
    s.xProgression = SignOf(int16_t(uint16_t(direction + 0x4000)));
    s.yProgression = int16_t(-SignOf(direction));
}

uint16_t ShadowFamily::DrawShadow(const DrawingData& cell) const
{
    MappingData mapping;
    if (const uint16_t result = BuildCellPolylist(cell, &mapping))
        return result;
    if (ThePolylist().count < 3)
        return 0;
    MapThePolylist(mapping);
    const UprightFrame frame = FrameOfRecipePlacement();
    if (frame.rotated)
        TransformMapped(&ThePolylist(), [&](int32_t& x, int32_t& y) { Unrotate(frame, x, y); });
    Rect bounds;
    Calclib::BoundRightedPlacement(&bounds, TheTypeLayout().recipePlacement);
    const int32_t base = bounds.bottom - 1;
    const ShadowSkew skew = SkewOf(base, !frame.rotated);
    SkewPolylist(skew);
    return DrawShadowBands(frame, base, int32_t(bounds.Height() * skew.fy / 16384),
                           TheDrawingState().outlineBrush);
}

uint16_t ShadowFamily::DrawAnchoredShadow(const DrawingData& cell) const
{
    const uint32_t brush = TheDrawingState().outlineBrush;
    ShadowBox box;
    if (const uint16_t result = BuildAnchoredShadow(cell, &box))
        return result;
    if (ThePathWorkspace().count == 0)
        return 0;
    DrawingData shadow;
    shadow.mapping = box.mapping;
    if (!PreDoChar(shadow, brush))
        return 0;
    VectorWorkspace& w = TheVectorWorkspace();
    CalculateVectorScale(w.vectorPlacement, box.mapping);
    const uint16_t code = MappingCurvy() ? 1 : 0;
    if (BuildThePathPolylist(code) != 0)
        return TYPERESULT_TOO_MANY_VERTICES;
    const uint16_t k = RecipeStages();
    const ColourRuns runs = ColoursLoop(4, k);
    const bool outlined = FaceColours()[1] != 0;
    // A character without ink below its base line casts its whole shadow in one colour.
    const bool whole = TheTypeLayout().shadowBaseline + 1 >= cell.mapping.height;
    if (runs.count == 1 && whole) {
        const uint32_t colours[2] = {runs.runs[0].colour, outlined ? runs.runs[0].colour : 0u};
        return DoThePolylist(box.mapping, colours, brush);
    }
    // Bands from the base line out; what lies beyond the base line casts no shadow, and the last
    // band takes everything past the tip.
    CopyPolylistToAlternate();
    ThePathWorkspace().orientation = 0;
    for (uint16_t i = 0; i < runs.count; ++i) {
        const ColourRun& run = runs.runs[i];
        const uint16_t from = BoxLine(box.base + int64_t(box.reach) * run.first / k);
        const uint16_t to = run.last + 1 == k ? uint16_t(box.reach > 0 ? 0xFFFF : 0)
                                              : BoxLine(box.base + int64_t(box.reach) * (run.last + 1) / k);
        if (from == to || BuildSlicedPolylist(from, to, code, AddVertex) != 0 || ThePolylist().count == 0)
            continue;
        const uint32_t colours[2] = {run.colour, outlined ? run.colour : 0u};
        if (const uint16_t result = DoThePolylist(box.mapping, colours, brush))
            return result;
    }
    return 0;
}

uint16_t ShadowFamily::Cell(const DrawingData& cell) const
{
    const DrawingState& s = TheDrawingState();
    if (!mFloating) {
        if (const uint16_t result = DrawAnchoredShadow(cell))
            return result;
    } else if (s.pass == 1) {
        return DrawShadow(cell);
    }
    return DrawFace(cell, FaceColours(), s.outlineBrush);
}

bool ShadowFamily::Bounds(Rect* rect) const
{
    if (!mFloating)
        return false;
    // The placement's edges, skewed as the shadow, widen the bounds; an arc's are followed along their
    // curves. Both edges count: on a counter-clockwise arc the letters' tops lie on the bottom edge.
    const Placement& p = TheTypeLayout().recipePlacement;
    const UprightFrame frame = FrameOfRecipePlacement();
    Rect upright;
    Calclib::BoundRightedPlacement(&upright, p);
    const ShadowSkew skew = SkewOf(upright.bottom - 1, !frame.rotated);
    PlacementMapper map;
    map.SetUp(p);
    const int32_t points = p.IsArc() ? kArcEdgePoints : 2;
    const Rect before = *rect;
    for (const Calclib::Uncoordinate v : {Calclib::Uncoordinate(0), Calclib::Uncoordinate(0xFFFF)})
        for (int32_t k = 0; k < points; ++k) {
            const APoint edge = map.MapPoint(Calclib::Uncoordinate(0xFFFF * k / (points - 1)), v);
            int32_t x = edge.x, y = edge.y;
            Unrotate(frame, x, y);
            SkewPoint(skew, x, y);
            Restore(frame, x, y);
            AddPointToBounds(rect, x, y);
        }
    return !(before == *rect);
}

uint16_t ShadowFamily::DoLevel(const Typemessage& n) const
{
    const uint16_t k = RecipeStages();
    if (GeometryChanged(n)) {
        if (!mFloating || (n.style & TypeStyle::kKeepInside))
            return Typemessage::kRechart;
        return Typemessage::kRedrawAll;
    }
    const bool sameStages = std::max<uint16_t>(n.recipe.stages, 1) == k;
    if (mFloating)
        return NewColorsDoLevel(n.colours, sameStages ? 2 : 0, uint16_t(k + 4), 2, k, 3, 1, 1);
    return NewColorsDoLevel(n.colours, sameStages ? 1 : 0, uint16_t(k + 4), 0, uint16_t(k + 2), 3, 1, 1);
}
