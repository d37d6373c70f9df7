/*
 * Draws characters that shrink, and may turn, toward a vanishing point in k stages, with the face
 * on top. PreDraw sets k + 1 passes; for a pass before the last, Cell works out the geometry,
 * loads the mapped polylist, rejects cells out of view and goes on to DrawStage or DrawSolidSides.
 * Both transform the shared polylist in place, so they first copy the unmoved vertices to the path
 * workspace when strips or zoom lines need them. Bounds uses the same StageTransform as the
 * drawing, which keeps the measured area in step with it.
 */
#include "engine/render/PerspectiveFamily.h"

#include <algorithm>

#include "engine/core/Calclib.h"
#include "engine/core/CalclibPlacement.h"
#include "engine/device/DrawLibrary.h"
#include "engine/outline/PathOutput.h"
#include "engine/outline/Polylist.h"
#include "engine/outline/VectorWorkspace.h"
#include "engine/outline/WrapTables.h"
#include "engine/render/FamilyDrawing.h"
#include "engine/render/LayerFamily.h"
#include "engine/render/PlainFamily.h"
#include "engine/render/SideStrips.h"
#include "engine/type/MessageDrawing.h"
#include "engine/type/TypeLayout.h"

namespace {

constexpr uint8_t kLayered = 0x01;
constexpr uint8_t kZoomLines = 0x02;
constexpr uint8_t kVanishAtPivot = 0x10;
constexpr uint8_t kTurnAboutVanishingPoint = 0x20;
constexpr uint8_t kHyperbolic = 0x40;

struct PerspectiveGeometry
{
    int32_t vanishX = 0, vanishY = 0;
    int32_t centreX = 0, centreY = 0;
};

// A point given as fractions of the recipe placement. An arc has no length and breadth to take them
// of: they are taken of its upright bounds, which then turn and stretch with the arc.
void MapVanishingPoint(uint16_t u, uint16_t v, int32_t* x, int32_t* y)
{
    const Placement& p = TheTypeLayout().recipePlacement;
    if (!p.IsArc()) {
        PlacementPoint(u, v, x, y);
        return;
    }
    Rect upright;
    Calclib::BoundRightedPlacement(&upright, p);
    // Offsets are taken from the pivot because the baseline angle turns about it; u = 0x8000 is
    // the middle of the upright bounds.
    const int64_t dx = upright.left + int64_t(upright.Width()) * u / 65536 - p.pivot.x;
    const int64_t dy = upright.top + int64_t(upright.Height()) * v / 65536 - p.pivot.y;
    const int64_t cosine = Calclib::Cos(p.baselineAngle), sine = Calclib::Sin(p.baselineAngle);
    *x = p.pivot.x + int32_t((dx * cosine - dy * sine) / 16384 * p.xStretch / Placement::kUnitStretch);
    *y = p.pivot.y + int32_t((dx * sine + dy * cosine) / 16384);
}

PerspectiveGeometry SetPerspectiveGlobals()
{
    const TypeLayout& l = TheTypeLayout();
    const EffectData& r = l.message.recipe;
    PerspectiveGeometry g;
    MapVanishingPoint(0x8000, 0x8000, &g.centreX, &g.centreY);
    if (r.style & kVanishAtPivot) {
        g.vanishX = l.recipePlacement.pivot.x;
        g.vanishY = l.recipePlacement.pivot.y;
        return g;
    }
    MapVanishingPoint(r.vanishingX, r.vanishingY, &g.vanishX, &g.vanishY);
    // Pushed away from the faces by the depth, more the smaller the finish.
    const int64_t b = int64_t(r.depth) * 0x8000 / std::max(1, 0x8000 - r.finish / 2);
    // A b of 4096 leaves the point where it is: depth 4096 with finish 0 gives that, finish 0x4000
    // raises it to 5461, a third farther from the centre, and depth 0 drops the point onto the
    // centre.
    g.vanishX = int32_t(g.centreX + (g.vanishX - g.centreX) * b / 4096);
    g.vanishY = int32_t(g.centreY + (g.vanishY - g.centreY) * b / 4096);
    return g;
}

// The scale (of 16384) of stage s toward the vanishing point.
int32_t StageScale(int32_t s)
{
    const EffectData& r = TheTypeLayout().message.recipe;
    const int32_t quarter = r.finish / 4;
    // For a finish above 0 both curves run from 16384 at stage 0 to finish / 4 at stage k and
    // differ in between. With finish 0x4000 and k = 2, stage 1 scales by 10240 when linear and by
    // 6553 when hyperbolic, so hyperbolic stages bunch toward the far end.
    const int32_t d = (0x4000 - quarter) * s / RecipeStages();
    if (r.style & kHyperbolic)
        return quarter + d > 0 ? quarter * 16384 / (quarter + d) : 0;
    return 0x4000 - d;
}

// The turn of stage s, of 65536; the direction is a signed share of it, in sixteenths.
uint16_t StageTurn(int32_t s)
{
    const int64_t direction = int16_t(TheTypeLayout().message.recipe.direction);
    // The division by k comes before the factor 16, so a small direction can round to no turn in
    // the near stages, and the cast wraps at a full turn. A direction of 0x400 with k = 2 gives
    // 8192, an eighth of a turn, at stage 1 and a quarter at stage 2.
    return uint16_t(direction * s / RecipeStages() * 16);
}

bool Turning()
{
    for (int32_t s = 1; s <= RecipeStages(); ++s)
        if (StageTurn(s) != 0)
            return true;
    return false;
}

// ScaleForPerspective: a vertex at stage s.
DeviceTransform StageTransform(const PerspectiveGeometry& g, int32_t s)
{
    const int32_t scale = StageScale(s);
    const uint16_t turn = StageTurn(s);
    const bool aboutVanishingPoint = TheTypeLayout().message.recipe.style & kTurnAboutVanishingPoint;
    // Only the size of the stretch counts here, and 1 replaces 0 so that the division below stays
    // defined.
    const int32_t stretch = std::max<int32_t>(1, std::abs(int32_t(TheTypeLayout().recipePlacement.xStretch)));
    // Normally a stage turns about the placement's centre as carried along to that stage, so it
    // spins in place; the other style swings it round the vanishing point.
    const int32_t cx = aboutVanishingPoint ? g.vanishX : g.vanishX + (g.centreX - g.vanishX) * scale / 16384;
    const int32_t cy = aboutVanishingPoint ? g.vanishY : g.vanishY + (g.centreY - g.vanishY) * scale / 16384;
    const int64_t cosine = Calclib::Cos(turn), sine = Calclib::Sin(turn);
    // Captured by value, since the transform is used after this function has returned.
    return [=](int32_t& x, int32_t& y) {
        x = g.vanishX + (x - g.vanishX) * scale / 16384;
        y = g.vanishY + (y - g.vanishY) * scale / 16384;
        if (turn == 0)
            return;
        // Turned in the unstretched frame, so that the letters keep their shape.
        const int64_t dx = int64_t(x - cx) * Placement::kUnitStretch / stretch, dy = y - cy;
        x = cx + int32_t((dx * cosine - dy * sine) / 16384 * stretch / Placement::kUnitStretch);
        y = cy + int32_t((dx * sine + dy * cosine) / 16384);
    };
}

// Widens into by the corners of from at a stage.
void AddStageCorners(Rect* into, const Rect& from, const DeviceTransform& stage)
{
    for (int corner = 0; corner < 4; ++corner) {
        int32_t x = corner & 1 ? from.right : from.left, y = corner & 2 ? from.bottom : from.top;
        stage(x, y);
        AddPointToBounds(into, x, y);
    }
}

struct VisibleFrom
{
    int32_t x = 0, y = 0; // the vanishing point in the side frame
};

// The visibility test receives nothing but two vertex indices, so the vanishing point reaches it
// through this static, which must be set before BuildTheSideArray runs.
VisibleFrom& TheVanishingPointInFrame()
{
    static VisibleFrom v;
    return v;
}

// An edge shows its strip when the vanishing point lies on its outer side (successors turn clockwise
// as seen, so the outside is on the left).
bool PerspectiveSegmentVisible(uint16_t from, uint16_t to)
{
    const Outline& poly = ThePolylist();
    const VisibleFrom& v = TheVanishingPointInFrame();
    // With y pointing down, a top edge from (0, 0) to (10, 0) and a vanishing point at (5, -5)
    // give 10 * -5 = -50, so the strip shows. A point exactly on the edge's line gives 0 and shows
    // none.
    const int64_t ex = int64_t(poly.x[to]) - poly.x[from], ey = int64_t(poly.y[to]) - poly.y[from];
    const int64_t wx = v.x - poly.x[from], wy = v.y - poly.y[from];
    return ex * wy - ey * wx < 0;
}

uint16_t DrawSolidSides(const PerspectiveGeometry& g, int32_t nearStage, int32_t stage, uint32_t brush)
{
    const uint32_t fill = SurfaceColour(uint16_t(stage + 3));
    const uint32_t colours[2] = {fill, FaceColours()[1] ? fill : 0};
    const DeviceTransform near = StageTransform(g, nearStage);
    const DeviceTransform far = StageTransform(g, stage);
    // The device copy keeps the strips' vertices; the polylist, at the near stage, finds the sides.
    CopyPolylistToAlternate();
    Outline& poly = ThePolylist();
    // This must follow the copy: BuildSideStrip is given near and far itself, so vertices already
    // moved to the near stage would be moved twice.
    TransformMapped(&poly, near);
    PrepareSideFrame(g.vanishX, g.vanishY, 0);
    TheVanishingPointInFrame() = VisibleFrom{0x8000, 0x8000};
    BuildTheSideArray(PerspectiveSegmentVisible);
    const SideArray& sides = TheSideArray();
    const Outline& source = ThePathWorkspace();
    // Painted from the last entry back, so where strips overlap the one with the lower index ends
    // up on top.
    for (int i = sides.count; i-- > 0;) {
        if (const uint16_t result = BuildSideStrip(source, sides.sides[std::size_t(i)], near, far))
            return result;
        if (const uint16_t result = DrawSideStrip(colours, brush))
            return result;
    }
    return 0;
}

// The layered and zoom styles: the stage itself, and the zoom lines back to the nearer stage.
uint16_t DrawStage(const PerspectiveGeometry& g, int32_t stage, uint32_t brush)
{
    const DrawingState& s = TheDrawingState();
    const uint8_t style = TheTypeLayout().message.recipe.style;
    const uint16_t k = RecipeStages();
    const std::array<uint32_t, 2> layer = LayerColours(s.pass, s.passCount);
    const bool layered = style & kLayered;
    if (style & kZoomLines)
        CopyPolylistToAlternate();
    const DeviceTransform far = StageTransform(g, stage);
    TransformMapped(&ThePolylist(), far);
    // Without the layered bit only the farthest stage is drawn, as an outline in surface k + 4
    // with no fill.
    if (layered || s.pass == 1) {
        const uint32_t colours[2] = {layered ? layer[0] : 0,
                                     layered ? layer[1] : SurfaceColour(uint16_t(k + 4))};
        if (const uint16_t result = DrawThePolylist(colours, brush))
            return result;
    }
    if (!(style & kZoomLines))
        return 0;
    const uint32_t line = layered ? layer[1] : SurfaceColour(uint16_t(stage + 3));
    return DrawZoomLines(ThePathWorkspace(), far, StageTransform(g, stage - 1), line, brush);
}

} // namespace

uint16_t PerspectiveFamily::Parameters() const
{
    const uint8_t style = TheTypeLayout().message.recipe.style;
    if (style & kLayered)
        return LayerFamily().Parameters();
    const bool painted =
        (style & kZoomLines) ? AnyPainted(3, uint16_t(RecipeStages() + 4)) : SurfaceColour(3) != 0;
    return painted ? TheTypeLayout().message.outlineWidth : 0;
}

void PerspectiveFamily::PreDraw() const
{
    TypeLayout& l = TheTypeLayout();
    TheDrawingState().passCount = uint16_t(RecipeStages() + 1);
    if ((l.message.recipe.style & (kLayered | kZoomLines)) && l.recipeColors[1] == 0 && l.outlineRadiusY != 0)
        l.recipeColors[1] = l.recipeColors[0];
}

uint16_t PerspectiveFamily::Cell(const DrawingData& cell) const
{
    const DrawingState& s = TheDrawingState();
    if (s.pass == s.passCount)
        return DrawFace(cell, FaceColours(), s.outlineBrush);
    const uint8_t style = TheTypeLayout().message.recipe.style;
    const int32_t stage = s.passCount - s.pass; // farthest first
    int32_t nearStage = stage - 1;
    if (!(style & kLayered) && !Turning()) {
        // A run of equal stage colours is drawn once, by its farthest stage.
        const uint32_t colour = SurfaceColour(uint16_t(stage + 3));
        if (stage < RecipeStages() && SurfaceColour(uint16_t(stage + 4)) == colour)
            return 0;
        // For solid sides with k = 4 and stages 2 to 4 alike, pass 1 takes stage 4 and walks
        // nearStage down to 1, while the passes for stages 3 and 2 return above. Turning stages
        // cannot be joined like this, because their vertices do not move along one straight line.
        while (nearStage > 0 && SurfaceColour(uint16_t(nearStage + 3)) == colour)
            --nearStage;
    }
    const PerspectiveGeometry g = SetPerspectiveGlobals();
    if (const uint16_t result = BuildMappedCellPolylist(cell))
        return result;
    if (ThePolylist().count < 3)
        return 0;
    // PerspectiveThingInBounds: the cell's bounds at both stages, widened by half the brush.
    const Rect bounds = MappedPolylistBounds();
    Rect reach = bounds;
    for (const int32_t st : {nearStage, stage})
        AddStageCorners(&reach, bounds, StageTransform(g, st));
    if (!BrushedRectangleVisible(reach, s.outlineBrush))
        return 0;
    if (style & (kLayered | kZoomLines))
        return DrawStage(g, stage, s.outlineBrush);
    return DrawSolidSides(g, nearStage, stage, s.outlineBrush);
}

bool PerspectiveFamily::Bounds(Rect* rect) const
{
    const TypeLayout& l = TheTypeLayout();
    const EffectData& r = l.message.recipe;
    const Placement& p = l.message.placement;
    const bool tiltedArc = p.IsArc() && (p.baselineAngle & 0x3FFF) != 0;
    // In this case the vanishing point falls on the centre and nothing turns, so the stages only
    // shrink inward and the bounds can stay as they are.
    if (!(r.style & kVanishAtPivot) && r.depth == 0 && r.direction == 0 && !tiltedArc)
        return false;
    const PerspectiveGeometry g = SetPerspectiveGlobals();
    // The stages are measured from a copy, as rect grows inside the loop and its widened corners
    // would otherwise be transformed again.
    const Rect face = *rect;
    for (int32_t s = 1; s <= RecipeStages(); ++s)
        AddStageCorners(rect, face, StageTransform(g, s));
    return !(face == *rect);
}

uint16_t PerspectiveFamily::DoLevel(const Typemessage& n) const
{
    const EffectData& o = TheTypeLayout().message.recipe;
    // Past this test the style and vanishing point are the same in both messages, so the checks
    // below may read the style from either.
    if (StageCountLevel(n) || o.style != n.recipe.style || o.vanishingX != n.recipe.vanishingX ||
        o.vanishingY != n.recipe.vanishingY)
        return Typemessage::kRechart;
    if (const uint16_t level = OffsetLevel(n, GeometryChanged(n)))
        return level;
    const uint16_t k = RecipeStages();
    uint16_t top = uint16_t(k + 1);
    if (o.finish != n.recipe.finish) {
        if (n.style & TypeStyle::kKeepInside)
            return Typemessage::kRechart;
        if (n.recipe.finish < o.finish || o.depth || o.direction || (o.style & (kLayered | kZoomLines))) {
            Typemessage& m = TheTypeLayout().message;
            m.progress = int16_t(std::max(m.Progress(), Typemessage::kRedrawAll));
        } else {
            top = 0;
        }
    }
    // LayerFamily is not given top, which can be 0 only for styles without the layered and zoom
    // bits; a progress raised above stays in the open message.
    if (n.recipe.style & kLayered)
        return LayerFamily().DoLevel(n);
    return NewColorsDoLevel(n.colours, top, uint16_t(k + 5), 1, 2, 3, 1,
                            (n.recipe.style & kZoomLines) ? uint16_t(k + 2) : 1);
}
