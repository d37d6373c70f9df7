/*
 * Draws characters as solids extruded along the recipe's offset, in two passes: the sides first,
 * then the faces over them. PreDraw sets the pass count, the edge colours and the signs of the
 * offset that both passes share. In the side pass Cell maps the character, keeps an unturned copy,
 * turns the polylist to find and sort the edges that face the offset, and hands each to DrawSide,
 * which fills the strip swept by that edge.
 */
#include "engine/render/BlockFamily.h"

#include <algorithm>

#include "engine/core/Calclib.h"
#include "engine/device/DrawLibrary.h"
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

// In the side frame the offset points down the page: an edge faces it when it runs leftward.
bool BlockSegmentVisible(uint16_t from, uint16_t to)
{
    const Outline& poly = ThePolylist();
    // Equal x counts as visible, so an edge parallel to the offset is kept too. The test holds
    // just for the turned polylist, after PrepareSideFrame.
    return poly.x[from] >= poly.x[to];
}

int16_t SignOf(int32_t v)
{
    // Zero counts as positive, so a progression is always 1 or -1.
    return v < 0 ? -1 : 1;
}

uint16_t DrawSide(const Side& side, const Offset2D& o, uint32_t brush)
{
    const uint16_t k = RecipeStages();
    const uint32_t* face = FaceColours();
    const uint32_t edge = face[3];
    const Outline& source = ThePathWorkspace();
    const ColourRuns runs = ColoursLoop(4, k);
    const DeviceTransform atFace = Translate(0, 0);
    if (runs.count == 1) {
        const uint32_t fill = runs.runs[0].colour;
        // An edge colour outlines the strip; without one, an outlined face gives the strip a
        // stroke in its own fill, and a plain face gives it none.
        const uint32_t colours[2] = {fill, edge ? edge : (face[1] ? fill : 0)};
        if (const uint16_t result = BuildSideStrip(source, side, atFace, Translate(o.x, o.y)))
            return result;
        if (const uint16_t result = DrawSideStrip(colours, brush))
            return result;
        return edge && edge != fill ? DrawLinesAtHarshAngles(source, side, o.x, o.y, edge, brush) : 0;
    }
    // Farthest band first.
    for (uint16_t r = runs.count; r-- > 0;) {
        // A band spans its stages as parts of the offset: with k = 4 and o.x = 40, stages 1 to 2
        // reach from 10 to 30. Neighbouring bands meet exactly, as last + 1 is the next run's
        // first.
        const ColourRun& run = runs.runs[r];
        const uint32_t colours[2] = {run.colour, face[1] == 0 || edge ? 0 : run.colour};
        if (const uint16_t result =
                BuildSideStrip(source, side, Translate(o.x * run.first / k, o.y * run.first / k),
                               Translate(o.x * (run.last + 1) / k, o.y * (run.last + 1) / k)))
            return result;
        if (const uint16_t result = DrawSideStrip(colours, brush))
            return result;
    }
    if (!edge)
        return 0;
    // The edge is stroked once around the whole strip after the bands, so the borders between
    // bands stay without lines.
    const uint32_t outline[2] = {0, edge};
    if (const uint16_t result = BuildSideStrip(source, side, atFace, Translate(o.x, o.y)))
        return result;
    if (const uint16_t result = DrawSideStrip(outline, brush))
        return result;
    return DrawLinesAtHarshAngles(source, side, o.x, o.y, edge, brush);
}

} // namespace

BlockSplitPoints BlockArcSplitPoints(uint16_t direction, uint16_t angleRange, bool counterclockwise)
{
    BlockSplitPoints points;
    if (angleRange == 0)
        return points;
    // c is the angle at which the row starts. Clockwise with a range of 0x8000, c is 0x8000;
    // direction 0x4000 then gives start 32768, the row's middle, and reverse 0, as 0xC000 lies
    // outside the range.
    const uint16_t c = uint16_t(-int32_t(angleRange / 2) - 0x4000 - (counterclockwise ? 0x8000 : 0));
    const auto point = [&](uint16_t d) -> uint32_t {
        if (d >= angleRange)
            return 0;
        const uint32_t along = counterclockwise ? uint32_t(angleRange - d - 1) : d;
        // At least 1, because 0 already means that there is no split.
        return std::max<uint32_t>(1, along * 65536 / angleRange);
    };
    points.start = point(uint16_t(direction - c - 0x8000));
    points.reverse = point(uint16_t(direction - c));
    return points;
}

uint16_t BlockFamily::Parameters() const
{
    return SurfaceColour(3) || SurfaceColour(uint16_t(RecipeStages() + 4))
               ? TheTypeLayout().message.outlineWidth
               : 0;
}

void BlockFamily::PreDraw() const
{
    TypeLayout& l = TheTypeLayout();
    DrawingState& s = TheDrawingState();
    s.passCount = 2;
    l.recipeColors[3] = SurfaceColour(uint16_t(RecipeStages() + 4));
    // Edged sides need a stroked face as well, so a face without an outline gets one in its fill
    // colour.
    if (l.recipeColors[3] && l.recipeColors[1] == 0)
        l.recipeColors[1] = l.recipeColors[0];
    const uint16_t direction = l.message.recipe.direction;
    const Placement& p = l.message.placement;
    if (p.IsArc()) {
        // Directions within a quarter turn of 0 come out as 1: the offset then points right. An
        // arc row adds split points where that changes along its curve.
        s.xProgression = SignOf(int16_t(uint16_t(direction + 0x4000)));
        const BlockSplitPoints points = BlockArcSplitPoints(direction, p.angleRange, p.IsCounterclockwise());
        s.xStart16 = points.start;
        s.xReverse16 = points.reverse;
    } else {
        s.xProgression = SignOf(int16_t(uint16_t(direction + 0x4000 - p.skew)));
    }
    s.yProgression = SignOf(int16_t(direction));
}

uint16_t BlockFamily::Cell(const DrawingData& cell) const
{
    const DrawingState& s = TheDrawingState();
    if (s.pass == 2)
        return DrawFace(cell, FaceColours(), s.outlineBrush);
    const Offset2D o = Calculate2DOffsets();
    if (o.x == 0 && o.y == 0)
        return 0;
    if (const uint16_t result = BuildMappedCellPolylist(cell))
        return result;
    if (ThePolylist().count < 3)
        return 0;
    Rect bounds = MappedPolylistBounds();
    ExpandBoundsFor2D(&bounds, o);
    if (!BrushedRectangleVisible(bounds, s.outlineBrush))
        return 0;
    // The unrotated copy gives the strips; the polylist turns so that the offset points down.
    CopyPolylistToAlternate();
    // Measured before the turn, to give the centre that the cell turns about.
    const Rect cellBounds = MappedPolylistBounds();
    // The turn brings the offset to a quarter turn, straight down: an offset of (10, 0) has angle
    // 0 and turns by 0x4000, one of (0, 10) does not turn.
    const uint16_t offsetAngle = Calclib::Arctan(Calclib::SaturateSigned(o.x), Calclib::SaturateSigned(o.y));
    PrepareSideFrame((int32_t(cellBounds.left) + cellBounds.right) / 2,
                     (int32_t(cellBounds.top) + cellBounds.bottom) / 2, uint16_t(0x4000 - offsetAngle));
    BuildTheSideArray(BlockSegmentVisible);
    SortTheSideArray();
    const SideArray& sides = TheSideArray();
    for (int i = 0; i < sides.count; ++i)
        if (const uint16_t result = DrawSide(sides.sides[std::size_t(i)], o, s.outlineBrush))
            return result;
    return 0;
}

bool BlockFamily::Bounds(Rect* rect) const
{
    return LayerFamily().Bounds(rect);
}

uint16_t BlockFamily::DoLevel(const Typemessage& n) const
{
    if (const uint16_t level = OffsetLevel(n, GeometryChanged(n)))
        return level;
    // Past OffsetLevel both messages have the same stage count, so k numbers the surfaces of
    // either.
    const uint16_t k = RecipeStages();
    return NewColorsDoLevel(n.colours, 2, uint16_t(k + 5), 2, uint16_t(k + 1), 3, uint16_t(k + 1), 2);
}
