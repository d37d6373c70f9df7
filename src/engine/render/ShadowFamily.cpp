#include "engine/render/ShadowFamily.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/core/Calclib.h"
#include "engine/core/CalclibPlacement.h"
#include "engine/core/PlacementMapper.h"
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
// Style bits that turn the characters.
constexpr uint16_t kTurningStyles = 0x00C0;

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

// The skewed shadow in the polylist, cut into bands of the shadow colours: stage 0 at the base line,
// the last stage reaching to the shadow's tip, reach device units away (its sign gives the side). What
// lies beyond the base line casts no shadow; whole tells that nothing does, so one colour is one band.
uint16_t DrawShadowBands(const UprightFrame& frame, int32_t base, int32_t reach, bool whole, uint32_t brush)
{
    const uint16_t k = RecipeStages();
    const ColourRuns runs = ColoursLoop(4, k);
    const bool outlined = FaceColours()[1] != 0;
    if (runs.count == 1 && whole)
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

// The anchored shadow's base line in chart units below the chart's origin: the bottom line, or for a
// shadow cast backwards the font's x-height line, less what taller characters reach past it.
int32_t AnchoredBaseline()
{
    const TypeLayout& l = TheTypeLayout();
    const Typemessage& m = l.message;
    const ChartHeader& h = l.chart.header;
    const bool cutout = (m.style & TypeStyle::kCutout) && !(m.style & TypeStyle::kWacky);
    if (m.recipe.direction <= 0x8000 || cutout)
        return h.bottomLine;
    const bool staggered = m.style & TypeStyle::kStaggered;
    if (m.rotation != 0 || (m.style & kTurningStyles) || staggered) {
        int32_t largest = ModifiersHeightScale(int32_t(l.chart.rawLargestY) << 8) / 256;
        if (staggered)
            largest += l.staggeredStyleMaxOffsetY / 512;
        return h.bottomLine - std::max(0, largest - int32_t(l.globalMetrics.xHeightLine));
    }
    return std::max(0, int32_t(l.globalMetrics.xHeightLine) - h.originY);
}

// The device point of a chart height (below the chart's origin) in a cell, in the upright frame.
int32_t UprightDeviceHeight(const DrawingData& cell, const MappingData& mapping, int32_t chartY,
                            const UprightFrame& frame)
{
    auto line = std::make_unique<Outline>();
    const uint16_t y = Calclib::SaturateUnsigned(int64_t(cell.clipY + chartY) * 256);
    line->count = 2;
    line->x[0] = 0;
    line->x[1] = 65535;
    line->y[0] = line->y[1] = y;
    MapOutline(TheVectorWorkspace().vectorPlacement, line.get(), mapping);
    int32_t x0 = line->MappedX()[0], y0 = line->MappedY()[0];
    int32_t x1 = line->MappedX()[1], y1 = line->MappedY()[1];
    Unrotate(frame, x0, y0);
    Unrotate(frame, x1, y1);
    return (y0 + y1) / 2;
}

} // namespace

uint16_t ShadowFamily::Parameters() const
{
    TypeLayout& l = TheTypeLayout();
    if (!mFloating) {
        // The shadow's reach makes room for itself: below the rows and beside the message.
        l.shadowBaseline = AnchoredBaseline();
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
    const Rect ink = MappedPolylistBounds();
    int32_t base = 0;
    int32_t height = 0;
    bool whole = true;
    if (mFloating) {
        Rect bounds;
        Calclib::BoundRightedPlacement(&bounds, TheTypeLayout().recipePlacement);
        base = bounds.bottom - 1;
        height = bounds.Height();
    } else {
        base = UprightDeviceHeight(cell, mapping, TheTypeLayout().shadowBaseline, frame);
        height = std::max(1, base - ink.top);
        whole = TheTypeLayout().shadowBaseline >= TheTypeLayout().chart.header.bottomLine;
    }
    const ShadowSkew skew = SkewOf(base, !frame.rotated);
    SkewPolylist(skew);
    return DrawShadowBands(frame, base, int32_t(height * skew.fy / 16384), whole,
                           TheDrawingState().outlineBrush);
}

uint16_t ShadowFamily::Cell(const DrawingData& cell) const
{
    const DrawingState& s = TheDrawingState();
    if (!mFloating || s.pass == 1) {
        if (const uint16_t result = DrawShadow(cell))
            return result;
        if (mFloating)
            return 0;
    }
    return DrawFace(cell, FaceColours(), s.outlineBrush);
}

bool ShadowFamily::Bounds(Rect* rect) const
{
    if (!mFloating)
        return false;
    // The placement's top edge, skewed as the shadow's tip, widens the bounds; an arc's is followed
    // along its curve.
    const Placement& p = TheTypeLayout().recipePlacement;
    const UprightFrame frame = FrameOfRecipePlacement();
    Rect upright;
    Calclib::BoundRightedPlacement(&upright, p);
    const ShadowSkew skew = SkewOf(upright.bottom - 1, !frame.rotated);
    PlacementMapper map;
    map.SetUp(p);
    const int32_t points = p.IsArc() ? kArcEdgePoints : 2;
    const Rect before = *rect;
    for (int32_t k = 0; k < points; ++k) {
        const APoint edge = map.MapPoint(Calclib::Uncoordinate(0xFFFF * k / (points - 1)), 0);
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
