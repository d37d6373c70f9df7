/*
 * Draws each character as a stack of k shifted copies under an unshifted face, where k is the
 * recipe's stage count. PreDraw sets k + 1 passes, and Cell then reads the shared drawing state to
 * place the copy of the current pass, farthest first. Bounds takes the same 2D offset as Cell, so
 * the two must change together.
 */
#include "engine/render/LayerFamily.h"

#include <algorithm>

#include "engine/render/FamilyDrawing.h"
#include "engine/render/PlainFamily.h"
#include "engine/type/MessageDrawing.h"
#include "engine/type/TypeLayout.h"

uint16_t LayerFamily::Parameters() const
{
    const uint16_t k = RecipeStages();
    const bool painted = k == 2 ? (SurfaceColour(3) || SurfaceColour(5) || SurfaceColour(7))
                                : (SurfaceColour(3) || SurfaceColour(uint16_t(k + 4)));
    return painted ? TheTypeLayout().message.outlineWidth : 0;
}

void LayerFamily::PreDraw() const
{
    TypeLayout& l = TheTypeLayout();
    TheDrawingState().passCount = uint16_t(RecipeStages() + 1);
    if (l.recipeColors[1] == 0 && l.outlineRadiusY != 0)
        l.recipeColors[1] = l.recipeColors[0];
}

uint16_t LayerFamily::Cell(const DrawingData& cell) const
{
    const DrawingState& s = TheDrawingState();
    const std::array<uint32_t, 2> colours = LayerColours(s.pass, s.passCount);
    if (s.pass == s.passCount)
        return DrawFace(cell, colours.data(), s.outlineBrush);
    const Offset2D o = Calculate2DOffsets();
    // With k = 2 there are three passes: pass 1 shifts by the whole offset (2/2), pass 2 by half
    // of it (1/2), and pass 3 has already returned as the face.
    const int32_t steps = s.passCount - s.pass;
    const int32_t span = std::max(1, s.passCount - 1);
    return DrawCellTransformed(cell, colours.data(), s.outlineBrush,
                               Translate(o.x * steps / span, o.y * steps / span));
}

bool LayerFamily::Bounds(Rect* rect) const
{
    const Offset2D o = Calculate2DOffsets();
    ExpandBoundsFor2D(rect, o);
    return o.x != 0 || o.y != 0;
}

uint16_t LayerFamily::DoLevel(const Typemessage& n) const
{
    if (const uint16_t level = OffsetLevel(n, GeometryChanged(n)))
        return level;
    const uint16_t k = RecipeStages();
    if (k == 2)
        return NewColorsDoLevel(n.colours, uint16_t(k + 1), 8, 2, 2, 3, 2, 3);
    return NewColorsDoLevel(n.colours, uint16_t(k + 1), uint16_t(k + 5), 1, 2, 3, uint16_t(k + 1), 2);
}
