/*
 * Draws each character in one pass and rotates through k face fills. Surfaces 2 to k + 1 hold the
 * fills and k + 2 the outline, a numbering that Parameters, Cell and DoLevel share. RecipeStages
 * and SurfaceColour also serve the other effects.
 */
#include "engine/render/PlainFamily.h"

#include <algorithm>

#include "engine/type/MessageDrawing.h"
#include "engine/type/TypeLayout.h"

uint16_t RecipeStages()
{
    return std::max<uint16_t>(TheTypeLayout().message.recipe.stages, 1);
}

uint32_t SurfaceColour(uint16_t surface)
{
    const uint32_t* colours = TheTypeLayout().message.colours;
    return colours ? colours[surface] : 0;
}

uint16_t PlainFamily::Parameters() const
{
    const uint16_t k = RecipeStages();
    return SurfaceColour(uint16_t(k + 2)) ? TheTypeLayout().message.outlineWidth : 0;
}

uint16_t PlainFamily::Cell(const DrawingData& cell) const
{
    const uint16_t k = RecipeStages();
    const DrawingState& s = TheDrawingState();
    // With k = 3 a count of 4 picks surface 2 + 1 = 3; k is at least 1, which keeps the modulus
    // defined.
    const uint32_t colours[2] = {SurfaceColour(uint16_t(2 + s.drawnCellCount % k)),
                                 SurfaceColour(uint16_t(k + 2))};
    return DrawFace(cell, colours, s.outlineBrush);
}

uint16_t PlainFamily::DoLevel(const Typemessage& n) const
{
    const uint16_t k = RecipeStages();
    if (std::max<uint16_t>(n.recipe.stages, 1) != k)
        return Typemessage::kRechart;
    return NewColorsDoLevel(n.colours, 1, uint16_t(k + 3), 0, uint16_t(k + 1), uint16_t(k + 2), 1, 1);
}
