#include "engine/render/ShadowFamily.h"

#include <algorithm>

#include "engine/core/Calclib.h"
#include "engine/core/CalclibPlacement.h"
#include "engine/outline/PathOutput.h"
#include "engine/outline/Polylist.h"
#include "engine/outline/VectorWorkspace.h"
#include "engine/outline/WrapTables.h"
#include "engine/render/FamilyDrawing.h"
#include "engine/render/PlainFamily.h"
#include "engine/type/MessageDrawing.h"
#include "engine/type/TypeLayout.h"

namespace {

// Device coordinates move by this much into the unsigned range while they are sliced.
constexpr int32_t kUnsignedShift = 0x8000;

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

ShadowSkew SkewOf(int32_t base)
{
    const EffectData& r = TheTypeLayout().message.recipe;
    return ShadowSkew{base, int64_t(r.depth) * Calclib::Cos(r.direction) / 16384,
                      int64_t(r.depth) * Calclib::Sin(r.direction) / 16384};
}

void SkewPolylist(const ShadowSkew& skew)
{
    TransformMapped(&ThePolylist(), [&](int32_t& x, int32_t& y) {
        const int64_t h = skew.base - y;
        x = int32_t(x + h * skew.fx / 16384);
        y = int32_t(skew.base + h * skew.fy / 16384);
    });
}

int32_t ToUnsigned(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v + kUnsignedShift, 0, 0xFFFE));
}

// The skewed shadow in the polylist, cut into bands of the shadow colours: stage 0 at the base line,
// the last stage reaching to the shadow's tip, reach device units away (its sign gives the side).
uint16_t DrawShadowBands(int32_t base, int32_t reach, uint32_t brush)
{
    const uint16_t k = RecipeStages();
    const ColourRuns runs = ColoursLoop(4, k);
    const bool outlined = FaceColours()[1] != 0;
    if (runs.count == 1) {
        const uint32_t colours[2] = {runs.runs[0].colour, outlined ? runs.runs[0].colour : 0};
        return DrawThePolylist(colours, brush);
    }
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
        // The first band takes everything on the base line's far side, the last everything past the tip.
        const int32_t from =
            run.first == 0 ? (reach > 0 ? 0 : 0xFFFF) : ToUnsigned(base + int64_t(reach) * run.first / k);
        const int32_t to = run.last + 1 == k ? (reach > 0 ? 0xFFFF : 0)
                                             : ToUnsigned(base + int64_t(reach) * (run.last + 1) / k);
        if (from == to || BuildSlicedPolylist(uint16_t(from), uint16_t(to), 0, AddVertex) != 0)
            continue;
        Outline& poly = ThePolylist();
        for (uint16_t v = 0; v < poly.count; ++v) {
            poly.MappedX()[v] = int16_t(int32_t(poly.x[v]) - kUnsignedShift);
            poly.MappedY()[v] = int16_t(int32_t(poly.y[v]) - kUnsignedShift);
        }
        const uint32_t colours[2] = {run.colour, outlined ? run.colour : 0};
        if (const uint16_t result = DrawThePolylist(colours, brush))
            return result;
    }
    return 0;
}

} // namespace

uint16_t ShadowFamily::Parameters() const
{
    return SurfaceColour(3) ? TheTypeLayout().message.outlineWidth : 0;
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
    if (const uint16_t result = BuildMappedCellPolylist(cell))
        return result;
    if (ThePolylist().count < 3)
        return 0;
    const Rect ink = MappedPolylistBounds();
    int32_t base = ink.bottom - 1;
    int32_t height = ink.Height();
    if (mFloating) {
        Rect bounds;
        Calclib::BoundPlacement(&bounds, TheTypeLayout().recipePlacement);
        base = bounds.bottom - 1;
        height = bounds.Height();
    }
    const ShadowSkew skew = SkewOf(base);
    SkewPolylist(skew);
    return DrawShadowBands(base, int32_t(height * skew.fy / 16384), TheDrawingState().outlineBrush);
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
    const ShadowSkew skew = SkewOf(rect->bottom - 1);
    const int32_t height = rect->Height();
    Offset2D o;
    o.x = int32_t(height * skew.fx / 16384);
    o.y = int32_t(height * skew.fy / 16384);
    ExpandBoundsFor2D(rect, o);
    return o.x != 0 || o.y != 0;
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
