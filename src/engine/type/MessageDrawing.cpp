/*
 * Draws a charted typemessage as a background, then passes of rows of cells, and works out how
 * much must be redrawn when its record changes. DrawMessage opens and charts the message, paints
 * the background if the progress word is high enough, then runs the passes; each row places its
 * cells and hands them to the effect family. The open message, drawing state and vector workspace
 * are shared, so shape and placement must be set before PreDraw. A non-zero result stops the
 * drawing.
 */
#include "engine/type/MessageDrawing.h"

#include <algorithm>

#include "engine/core/CalclibPlacement.h"
#include "engine/device/DrawLibrary.h"
#include "engine/device/GContext.h"
#include "engine/device/d_Quartz.h"
#include "engine/entry/TypeResult.h"
#include "engine/outline/VectorMapping.h"
#include "engine/outline/VectorShape.h"
#include "engine/outline/VectorWorkspace.h"
#include "engine/render/RowOrder.h"
#include "engine/type/CharacterOutline.h"
#include "engine/type/MessageChart.h"
#include "engine/type/TypeLayout.h"

namespace {

constexpr uint16_t kBoxUnits = 256;

uint32_t ColourAt(const uint32_t* colours, uint16_t n)
{
    return colours ? colours[n] : 0;
}

uint16_t HigherLevel(uint16_t a, uint16_t b)
{
    return std::max(a, b);
}

} // namespace

DrawingState& TheDrawingState()
{
    static DrawingState state;
    return state;
}

// The outline width counts in 65536ths of the smaller side, times four: width 1024 on a 640 by 900
// placement gives 4 * 1024 * 640 >> 16 = 40. An unpainted surface 1 gives 0.
uint16_t BackgroundBrushDiameter()
{
    const Typemessage& m = TheTypeLayout().message;
    if (ColourAt(m.colours, 1) == 0)
        return 0;
    const uint64_t side = std::min(m.placement.length, m.placement.breadth);
    return uint16_t(std::min<uint64_t>((uint64_t(4) * m.outlineWidth * side) >> 16, 0xFFFF));
}

void ExpandBoundsForBackground(Rect* rect)
{
    const Typemessage& m = TheTypeLayout().message;
    const uint16_t brush = BackgroundBrushDiameter();
    // Only an arc grows, because DrawMessageBackground insets other placements by half the brush
    // instead. A brush of 40 moves each side out by 21.
    if (!m.placement.IsArc() || brush <= 1)
        return;
    const int16_t half = int16_t(brush / 2 + 1);
    rect->top = int16_t(std::max(-32768, rect->top - half));
    rect->left = int16_t(std::max(-32768, rect->left - half));
    rect->bottom = int16_t(std::min(32767, rect->bottom + half));
    rect->right = int16_t(std::min(32767, rect->right + half));
}

uint16_t DrawMessageBackground()
{
    const Typemessage& m = TheTypeLayout().message;
    VectorWorkspace& w = TheVectorWorkspace();
    SetVectorShape(&m.backgroundShape);
    w.vectorPlacement = m.placement;
    const uint16_t brush = BackgroundBrushDiameter();
    uint16_t insetX = 0, insetY = 0;
    if (!m.placement.IsArc()) {
        // Insets are 65536ths of the side: a brush of 40 on a length of 640 gives 20 * 65536 / 640
        // = 2048. The cap keeps each inset just under half the side.
        insetX = uint16_t(std::min<uint32_t>(uint32_t(brush / 2) * 65536 / m.placement.length, 32767));
        insetY = uint16_t(std::min<uint32_t>(uint32_t(brush / 2) * 65536 / m.placement.breadth, 32767));
    }
    const uint32_t colours[2] = {ColourAt(m.colours, 0), ColourAt(m.colours, 1)};
    return DoRectanglePolylist(insetX, insetY, colours, BuildBrushSize(std::max<uint16_t>(brush, 1)));
}

// Scales the diameter by placement over source size on each axis and keeps the smaller: 20 across
// and 10 down give a brush of 10, and 0 becomes 1. The workspace must already hold the placement
// to draw with.
uint32_t BuildMessageBrush(uint16_t d)
{
    const VectorWorkspace& w = TheVectorWorkspace();
    const int64_t x =
        int64_t(TypesetXScale(d)) * w.vectorPlacement.length / std::max<uint16_t>(w.vectorSourceWidth, 1);
    const int64_t y =
        int64_t(TypesetYScale(d)) * w.vectorPlacement.breadth / std::max<uint16_t>(w.vectorSourceHeight, 1);
    return BuildBrushSize(uint16_t(std::clamp<int64_t>(std::min(x, y), 1, 0xFFFF)));
}

void PreDraw()
{
    DrawingState& s = TheDrawingState();
    // State from an earlier message is dropped first, and the brush is set before the family's
    // hook runs, so the hook can read it and its own settings survive.
    s = DrawingState{};
    s.outlineBrush = BuildMessageBrush(TheTypeLayout().outlineDiameter);
    FamilyOf(TheTypeLayout().message.recipe.family).PreDraw();
}

bool PreDoChar(const DrawingData& cell, uint32_t brush)
{
    const GContext* context = d_Quartz::theContext;
    const QRectF visible = context ? context->visibleRect() : QRectF();
    // Without a visible rectangle nothing can be ruled out, so the cell is drawn.
    if (visible.isNull())
        return true;
    const Placement mapped = MapOutline(TheVectorWorkspace().vectorPlacement, nullptr, CellMapping(cell));
    Rect bounds;
    Calclib::BoundPlacement(&bounds, mapped);
    const qreal halfWidth = BrushSizeWidth(brush) / 2.0 + 1, halfHeight = BrushSizeHeight(brush) / 2.0 + 1;
    const QRectF inked(bounds.left - halfWidth, bounds.top - halfHeight, bounds.Width() + 2 * halfWidth,
                       bounds.Height() + 2 * halfHeight);
    return inked.intersects(visible);
}

uint16_t DrawFace(const DrawingData& cell, const uint32_t* colours, uint32_t brush)
{
    if (!PreDoChar(cell, brush))
        return 0;
    return DoChar(cell, colours, brush);
}

uint16_t DrawMessageRow(uint16_t row)
{
    TypeLayout& l = TheTypeLayout();
    DrawingState& s = TheDrawingState();
    const RowPlacement placement = ApplyHorizontalAlignment(row);
    const RowData& r = placement.row;
    if (r.count == 0)
        return 0;
    const int32_t top = l.marginTop + l.alignmentDy + int32_t(l.rowDy) * row + l.outlineRadiusY;
    // Positions first, in reading order: word steps add up from left to right.
    std::vector<DrawingData> cells;
    cells.reserve(r.count);
    int32_t words = 0;
    bool inSpace = false;
    for (int16_t i = r.first; i < r.first + int16_t(r.count); ++i) {
        const Chartcell& c = l.chart.cells[std::size_t(i)];
        // A run of spaces gives one word step, taken at the next character that isn't a space.
        // With start 10, letterStep 2 and wordStep 5, a B after "A" and two spaces, at cell x 40,
        // lands at 40 + 10 + 2 * 3 + 5 = 61. Zero-width cells count as spaces and use up a letter
        // step, but are not drawn.
        const bool space = c.width == 0 || TestChar(Foundry::kIsWordSpace, i);
        if (inSpace && !space)
            ++words;
        inSpace = space;
        if (c.width == 0)
            continue;
        DrawingData d;
        d.mapping.x = int16_t(std::clamp<int32_t>(
            c.x + placement.start + placement.letterStep * (i - r.first) + placement.wordStep * words, -32768,
            32767));
        d.mapping.y = int16_t(std::clamp<int32_t>(top, -32768, 32767));
        d.mapping.width = int16_t(c.width + 1);
        d.mapping.height = int16_t(c.bottom + 1);
        d.mapping.boxWidth = kBoxUnits;
        d.mapping.boxHeight = kBoxUnits;
        d.index = i;
        d.row = row;
        d.clipX = int16_t(c.leftOffset);
        d.clipY = int16_t(l.chart.header.originY);
        cells.push_back(d);
    }
    // The order may change only now, since each cell already carries its final position.
    OrderRowCells(&cells);
    const EffectFamily& family = FamilyOf(l.message.recipe.family);
    for (const DrawingData& d : cells) {
        s.cell = d;
        if (const uint16_t result = family.Cell(d))
            return result;
        ++s.drawnCellCount;
    }
    return 0;
}

uint16_t DrawMessagePass()
{
    DrawingState& s = TheDrawingState();
    s.drawnCellCount = 0;
    const int32_t last = TheTypeLayout().chart.header.lastRow;
    for (int32_t k = 0; k <= last; ++k) {
        // With lastRow 2, a negative yProgression visits rows 2, 1, 0.
        const uint16_t row = uint16_t(s.yProgression >= 0 ? k : last - k);
        if (const uint16_t result = DrawMessageRow(row))
            return result;
    }
    return 0;
}

// While a counts down, s.pass counts up. With passCount 3 and progress 2, pass 1 is skipped and
// passes 2 and 3 are drawn. A failure stores a, so the next drawing can resume with the failed
// pass, from its first row; success stores 0.
uint16_t DrawMessageForeground()
{
    Typemessage& m = TheTypeLayout().message;
    DrawingState& s = TheDrawingState();
    const uint16_t progress = m.Progress();
    for (uint16_t a = s.passCount; a >= 1; --a) {
        s.pass = uint16_t(s.passCount - a + 1);
        if (progress >= a) {
            if (const uint16_t result = DrawMessagePass()) {
                m.progress = int16_t(a);
                return result;
            }
        }
        // Directions flip after skipped passes too, so a resumed pass runs the same way as in a
        // full drawing.
        s.xProgression = int16_t(-s.xProgression);
        s.yProgression = int16_t(-s.yProgression);
    }
    m.progress = 0;
    return 0;
}

uint16_t DrawMessage(Typemessage* message)
{
    uint16_t result = OpenToLayOut(message);
    if (result)
        return result;
    TypeLayout& l = TheTypeLayout();
    result = GetMessageChart(0);
    if (result == 0) {
        SetCharMappingSource();
        ApplyVerticalAlignment();
        if (l.message.Progress() >= Typemessage::kRedrawAllLowest && BackgroundVisible(l.message.colours))
            result = DrawMessageBackground();
        if (result == 0) {
            // The background puts its own shape and placement in the workspace, so the message's
            // must be set after it.
            SetVectorShape(&l.message.shape);
            TheVectorWorkspace().vectorPlacement = l.recipePlacement;
            PreDraw();
            result = DrawMessageForeground();
        }
    }
    // Once opened, the message is closed whether or not drawing failed, and a drawing failure
    // outranks one from closing.
    const uint16_t closed = CloseTheTypemessage(message, true);
    return result ? result : closed;
}

bool ColorsIdentical(const uint32_t* colours, uint16_t n)
{
    return std::all_of(colours, colours + n, [&](uint32_t c) { return c == colours[0]; });
}

uint32_t OutlineColorsOpaque(const uint32_t* colours, uint16_t first, uint16_t step, uint16_t n)
{
    for (uint16_t k = 0; k < n; ++k)
        if (ColourAt(colours, uint16_t(first + k * step)) != 0)
            return 0xFFFFFFFFu;
    return 0;
}

// Walks the surfaces from last to first and returns the highest level a changed one needs. With
// top 4, count 8 and both group sizes 2, surfaces 7 and 6 have level 4, 5 and 4 level 3, 3 and 2
// level 2; levels stop at 1. A changed surface that was unpainted returns kRedrawAll at once.
uint16_t NewColorsDoLevel(const uint32_t* newColours, uint16_t top, uint16_t count, uint16_t groupSize,
                          uint16_t firstGroupSize, uint16_t outlineFirst, uint16_t outlineStep,
                          uint16_t outlineCount)
{
    const uint32_t* old = TheTypeLayout().message.colours;
    // Only a switch between no painted outline and some painted outline forces a new chart; a
    // different outline colour does not.
    if (OutlineColorsOpaque(old, outlineFirst, outlineStep, outlineCount) !=
        OutlineColorsOpaque(newColours, outlineFirst, outlineStep, outlineCount))
        return Typemessage::kRechart;
    const uint16_t group = std::max<uint16_t>(groupSize, 1);
    uint16_t h = top == 0 ? Typemessage::kRedrawAllLowest : 0;
    uint16_t visited = 0;
    for (int32_t surface = int32_t(count) - 1; surface >= 0; --surface, ++visited) {
        const uint16_t g = visited < firstGroupSize
                               ? top
                               : uint16_t(std::max(1, int32_t(top) - 1 - (visited - firstGroupSize) / group));
        const uint32_t before = ColourAt(old, uint16_t(surface));
        const uint32_t after = ColourAt(newColours, uint16_t(surface));
        if (surface > 1 && top == 0 && before == 0)
            return Typemessage::kRedrawAll;
        if (before == after)
            continue;
        if (before == 0)
            return Typemessage::kRedrawAll;
        if (surface > 1) {
            h = HigherLevel(h, g);
            if (surface == 3 && after == 0)
                h = Typemessage::kRedrawAllLowest;
        } else if (surface == 0 || after != 0) {
            // Surfaces 0 and 1 colour the background, which DrawMessage paints only from
            // kRedrawAllLowest up, so a lower level would leave it unpainted.
            h = Typemessage::kRedrawAllLowest;
        } else {
            return Typemessage::kRedrawAll;
        }
    }
    return h;
}

uint16_t UpdateMessage(Typemessage* oldMessage, const Typemessage& newMessage)
{
    if (oldMessage->Progress() == Typemessage::kRechart)
        return 0;
    if (const uint16_t result = OpenTheTypemessage(*oldMessage, false)) {
        // The message did not open, so the level goes straight into the caller's record.
        if (result == TYPERESULT_NOTHING_TO_DRAW)
            oldMessage->progress = int16_t(Typemessage::kRechart);
        return result;
    }
    Typemessage& o = TheTypeLayout().message;
    Typemessage n = newMessage;
    ApplyRedundantModifiers(&n);
    // Ratios are in 65536ths: 200 by 100 and 400 by 200 both give 131072. A message with point
    // size 0 may thus be resized in proportion without a new chart; otherwise both sides must
    // match.
    const auto aspect = [](const Placement& p) {
        return p.breadth ? (uint64_t(p.length) << 16) / p.breadth : 0;
    };
    const bool same =
        o.charCount == n.charCount && n.placement.breadth != 0 &&
        aspect(o.placement) == aspect(n.placement) &&
        (o.pointSize == 0 ||
         (o.placement.length == n.placement.length && o.placement.breadth == n.placement.breadth)) &&
        o.pointSize == n.pointSize && o.lineSpacing == n.lineSpacing && o.letterGap == n.letterGap &&
        o.wordSpace == n.wordSpace && o.fontStretch == n.fontStretch && o.rotation == n.rotation &&
        o.outlineWidth == n.outlineWidth && o.style == n.style && o.recipe.family == n.recipe.family &&
        o.shape == n.shape && BackgroundVisible(o.colours) == BackgroundVisible(n.colours);
    uint16_t d = Typemessage::kRechart;
    if (same) {
        const bool moved = !(o.placement == n.placement);
        if (o.alignment != n.alignment || !(o.backgroundShape == n.backgroundShape) || moved)
            o.progress = int16_t(HigherLevel(o.Progress(), Typemessage::kRedrawAll));
        d = FamilyOf(n.recipe.family).DoLevel(n);
    }
    // Taking the higher level keeps a redraw still pending from an earlier update or an
    // interrupted drawing.
    o.progress = int16_t(HigherLevel(o.Progress(), d));
    return CloseTheTypemessage(oldMessage, false);
}
