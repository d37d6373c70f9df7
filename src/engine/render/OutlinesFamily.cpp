/*
 * Draws nested outlines by stroking the same character again and again with thinner brushes, so
 * that each later pass leaves only a ring of the one before. Parameters reserves room for the
 * widest stroke and, in styles 1 and 2, pulls the letters together. PreDraw sets the pass count by
 * which Cell recognises the last pass, the one that fills the face.
 */
#include "engine/render/OutlinesFamily.h"

#include <algorithm>

#include "engine/device/DrawLibrary.h"
#include "engine/render/FamilyDrawing.h"
#include "engine/render/PlainFamily.h"
#include "engine/type/MessageDrawing.h"
#include "engine/type/TypeLayout.h"

uint16_t OutlinesFamily::Parameters() const
{
    TypeLayout& l = TheTypeLayout();
    const uint16_t k = RecipeStages();
    if (!AnyPainted(3, uint16_t(k + 2)))
        return 0;
    const uint8_t style = l.message.recipe.style;
    // The widest stroke, in outline widths: k = 3 gives 5, and style 2 makes it 6, matching the
    // first brush in Cell.
    uint32_t d = uint32_t(l.message.outlineWidth) * (2 * k - 1);
    if (style == 2)
        d += l.message.outlineWidth;
    d = std::min<uint32_t>(d, 0xFFFF);
    if (style == 1 || style == 2) {
        // The outlines overlap instead of spreading the letters.
        l.gapDx = style == 2 ? -TypesetXScale(1638) : 0;
        l.gapDx -= TypesetXScale(int32_t(d)) & ~1;
        l.spacevalDx = 0;
    }
    return uint16_t(d);
}

void OutlinesFamily::PreDraw() const
{
    TheDrawingState().passCount =
        uint16_t(RecipeStages() + (TheTypeLayout().message.recipe.style == 2 ? 1 : 0));
}

uint16_t OutlinesFamily::Cell(const DrawingData& cell) const
{
    const DrawingState& s = TheDrawingState();
    const uint16_t k = RecipeStages();
    const bool wide = TheTypeLayout().message.recipe.style == 2;
    const uint16_t p = std::min<uint16_t>(s.pass, k);
    const uint32_t outline = SurfaceColour(uint16_t(k - p + 3));
    const bool last = s.pass == s.passCount;
    // The second surface is the one the previous, wider pass used, so an equal colour would only
    // be painted over itself. The last pass is exempt because it also fills the face.
    if (!last && s.pass > 1 && outline == SurfaceColour(uint16_t(k - p + 4)))
        return 0;
    // For k = 3 the factors are 5, 3, 1; in style 2 they are 6, 4, 2 and, on the extra pass, 0,
    // where c + 1 still asks for a brush of at least 1.
    const uint16_t c = uint16_t(wide ? 2 * (k - s.pass + 1) : 2 * (k - p) + 1);
    const uint32_t brush = BrushAtLeast(BuildMessageBrush(uint16_t(std::min<uint32_t>(
                                            uint32_t(c) * TheTypeLayout().message.outlineWidth, 0xFFFF))),
                                        uint16_t(wide ? c + 1 : c));
    // The extra pass of the merged style outlines each face in its own fill, so that overlapping
    // letters show no seam.
    const uint32_t colours[2] = {last ? FaceColours()[0] : 0, last && wide ? FaceColours()[0] : outline};
    return DrawFace(cell, colours, brush);
}

bool OutlinesFamily::Bounds(Rect* rect) const
{
    const bool wide = TheTypeLayout().message.recipe.style == 2;
    const int32_t grow = RecipeStages() - (wide ? 0 : 1);
    if (RecipeStages() + (wide ? 1 : 0) == 1 || grow <= 0)
        return false;
    rect->left = int16_t(rect->left - grow);
    rect->top = int16_t(rect->top - grow);
    rect->right = int16_t(rect->right + grow);
    rect->bottom = int16_t(rect->bottom + grow);
    return true;
}

uint16_t OutlinesFamily::DoLevel(const Typemessage& n) const
{
    const uint16_t k = RecipeStages();
    if (std::max<uint16_t>(n.recipe.stages, 1) != k || n.recipe.style != TheTypeLayout().message.recipe.style)
        return Typemessage::kRechart;
    const uint16_t top = uint16_t(k + (n.recipe.style == 2 ? 1 : 0));
    return NewColorsDoLevel(n.colours, top, uint16_t(k + 3), 1, 1, 3, 1, k);
}
