/*
 * Places outlines held in box fractions on the target placement, bending them by the current
 * vector shape if there is one. A cell of the source rectangle becomes a range of fractions;
 * MapOutlineWithRange applies the shape to it, cuts out the matching sub-placement and maps the
 * coordinates that the drawing functions then read. The Do functions chain the steps: flatten
 * where needed, map, draw. All of this reads the shared vector workspace, so its placement, source
 * size and shape have to be set first.
 */
#include "engine/outline/VectorMapping.h"

#include <algorithm>

#include "engine/core/Calclib.h"
#include "engine/core/CalclibPlacement.h"
#include "engine/device/DrawLibrary.h"
#include "engine/outline/PathBuilding.h"
#include "engine/outline/PathOutput.h"
#include "engine/outline/Polylist.h"
#include "engine/outline/VectorShape.h"
#include "engine/outline/VectorWorkspace.h"

namespace {

// Spans count the whole source as 0x8000, while starts count it as 65536: a cell half as wide as
// the source has a span of 0x4000, but one starting halfway has a start of 0x8000.
constexpr uint16_t kWholeSpan = 0x8000;

uint16_t Fraction(int32_t part, int32_t whole, int32_t unit)
{
    // Covers an empty source, which would divide by zero, and turns negative positions into 0.
    // Otherwise 50 of 200 with unit 65536 gives 16384.
    if (whole <= 0 || part <= 0)
        return 0;
    return Calclib::SaturateUnsigned(int64_t(part) * unit / whole);
}

// Fits one axis of a cell into the source; adjusts the outline's coordinates when the box overflows.
// Returns the span along the axis in source units and may move start.
int32_t FitAxis(int32_t* start, int32_t cell, int32_t box, int32_t source, uint16_t* coordinates,
                uint16_t count)
{
    if (*start + box <= source)
        return box;
    const int32_t overflow = *start + box - source;
    if (*start < overflow) {
        if (coordinates && box > 0)
            for (uint16_t i = 0; i < count; ++i)
                coordinates[i] = Calclib::SaturateUnsigned(int64_t(coordinates[i]) * cell / box);
        return cell;
    }
    *start -= overflow;
    // The start has moved back so that the box ends at the source's edge, and the coordinates move
    // forward by the same distance to keep the outline in place. Start 80, box 40 and source 100
    // give an overflow of 20, a start of 60 and a shift of 32768, half the box.
    if (coordinates && box > 0) {
        const int64_t shift = int64_t(overflow) * 65536 / box;
        for (uint16_t i = 0; i < count; ++i)
            coordinates[i] = Calclib::SaturateUnsigned(coordinates[i] + shift);
    }
    return box;
}

int16_t HalveAbout(int16_t v, int16_t centre)
{
    // Halves round away from the centre on both sides, which keeps the result symmetric: about
    // 100, 105 becomes 103 and 95 becomes 97. The difference is taken in 32 bits, as two 16-bit
    // values can lie 65535 apart.
    const int32_t d = int32_t(v) - centre;
    return Calclib::SaturateSigned(centre + (d >= 0 ? (d + 1) / 2 : -((-d + 1) / 2)));
}

} // namespace

MappingRange RangeOfCell(const MappingData& m)
{
    const VectorWorkspace& w = TheVectorWorkspace();
    MappingRange range;
    range.horizontalStart = Fraction(m.x, w.vectorSourceWidth, 65536);
    range.verticalOffset = Fraction(m.y, w.vectorSourceHeight, 65536);
    range.horizontalSpan = Fraction(m.width, w.vectorSourceWidth, kWholeSpan);
    range.verticalSpan = Fraction(m.height, w.vectorSourceHeight, kWholeSpan);
    return range;
}

Placement MapOutline(const Placement& placement, Outline* outline, const MappingData& m)
{
    // Without an outline there are no coordinates to fit, and only the sub-placement is worked
    // out; CalculateVectorScale uses this.
    if (!outline)
        return MapOutlineWithRange(placement, nullptr, RangeOfCell(m));
    const VectorWorkspace& w = TheVectorWorkspace();
    int32_t x = m.x;
    int32_t y = m.y;
    // FitAxis may rewrite the outline's own coordinates, so mapping the same outline twice need
    // not give the same result.
    const int32_t width =
        FitAxis(&x, m.width, m.boxWidth, w.vectorSourceWidth, outline->x.data(), outline->count);
    const int32_t height =
        FitAxis(&y, m.height, m.boxHeight, w.vectorSourceHeight, outline->y.data(), outline->count);
    MappingRange range;
    range.horizontalStart = Fraction(x, w.vectorSourceWidth, 65536);
    range.verticalOffset = Fraction(y, w.vectorSourceHeight, 65536);
    range.horizontalSpan = Fraction(width, w.vectorSourceWidth, kWholeSpan);
    range.verticalSpan = Fraction(height, w.vectorSourceHeight, kWholeSpan);
    return MapOutlineWithRange(placement, outline, range);
}

Placement MapOutlineWithRange(const Placement& placement, Outline* outline, MappingRange range)
{
    const VectorWorkspace& w = TheVectorWorkspace();
    // The range was passed by value, so the shape's changes to it stay within this call.
    if (outline)
        ShapeMapOutline(outline, &range);
    else if (w.vectorShapeFlags != 0)
        Calclib::AdjustMappingRange(&range, w.vectorShapeTable);

    Placement sub;
    Calclib::SubPlacement(&sub, range.horizontalStart, range.verticalOffset, range.horizontalSpan,
                          range.verticalSpan, placement);
    if (!outline)
        return sub;

    // A mirrored x axis reverses the direction in which the contours turn.
    if (placement.xStretch < 0)
        outline->orientation = int16_t(-outline->orientation);
    // Small targets are mapped at twice their size and halved back, for precision.
    const bool doubled = placement.length <= 0x3FFF && placement.breadth <= 0x3FFF;
    Placement target = sub;
    if (doubled) {
        Placement twice = placement;
        // The limit of 0x3FFF keeps the doubled sizes at 0x7FFE or less, within a signed 16-bit
        // value.
        twice.length = uint16_t(placement.length * 2);
        twice.breadth = uint16_t(placement.breadth * 2);
        Calclib::SubPlacement(&target, range.horizontalStart, range.verticalOffset, range.horizontalSpan,
                              range.verticalSpan, twice);
    }
    // PlacementMap is given no placement, so the target has to be set up just before it.
    Calclib::SetUpPlacementMap(target);
    int16_t* x = outline->MappedX();
    int16_t* y = outline->MappedY();
    Calclib::PlacementMap(x, y, outline->count);
    if (doubled)
        for (uint16_t i = 0; i < outline->count; ++i) {
            // The doubled placement kept its pivot, so halving about that point brings the outline
            // back to its real size and position.
            x[i] = HalveAbout(x[i], placement.pivot.x);
            y[i] = HalveAbout(y[i], placement.pivot.y);
        }
    // The sub-placement at real size is returned, not the doubled target.
    return sub;
}

void MapThePolylist(const MappingData& mapping)
{
    MapOutline(TheVectorWorkspace().vectorPlacement, &ThePolylist(), mapping);
}

void CalculateVectorScale(const Placement& placement, const MappingData& m)
{
    VectorWorkspace& w = TheVectorWorkspace();
    const Placement sub = MapOutline(placement, nullptr, m);
    // The sub-placement covers the cell, so its length is scaled up to the box: a cell 100 wide
    // mapped to 500, with a box of 120, gives 600.
    w.vectorXScale = m.width > 0 ? Calclib::SaturateUnsigned(int64_t(sub.length) * m.boxWidth / m.width)
                                 : VectorWorkspace::kFullScale;
    w.vectorYScale = m.height > 0 ? Calclib::SaturateUnsigned(int64_t(sub.breadth) * m.boxHeight / m.height)
                                  : VectorWorkspace::kFullScale;
}

// Tells whether straight lines may come out bent, in which case outlines must be flattened with
// line breaking before they are mapped.
bool MappingCurvy()
{
    const VectorWorkspace& w = TheVectorWorkspace();
    const bool arc = w.vectorPlacement.IsArc();
    if (w.vectorShapeFlags == 0)
        return arc;
    const ShapeData& shape = w.vectorShapeData;
    const ShapeEdge& top = shape.top;
    const ShapeEdge& bottom = shape.bottom;
    const int16_t topStart = int16_t(top.startHeight);
    const int16_t topEnd = int16_t(top.endHeight);
    int32_t topSlope = 0;
    switch (shape.TopKind()) {
    case 0:
        break;
    case 1:
        if ((topStart < 0 && topEnd > 0) || (topStart > 0 && topEnd < 0))
            return true;
        topSlope = int32_t(topEnd) - topStart;
        break;
    default:
        return true;
    }
    switch (shape.BottomKind()) {
    case 0:
    case 5:
    case 6:
        // These bottom kinds count as level, so any slope of the top edge makes the mapping curvy.
        return topSlope != 0 || arc;
    case 4:
        return arc;
    case 1: {
        const int16_t start = int16_t(bottom.startHeight);
        const int16_t end = int16_t(bottom.endHeight);
        // Parallel edges are not enough: both bottom ends must also lie on the same side of 16385.
        // With the top going 0 to 1000, a bottom of 15000 to 16000 is not curvy without an arc,
        // but 16000 to 17000 is.
        const bool sameSide = (start < 16385) == (end < 16385);
        return int32_t(end) - start != topSlope || !sameSide || arc;
    }
    default:
        return true;
    }
}

uint16_t DoMapThePath(const MappingData& mapping, const uint32_t* colours, uint32_t brush)
{
    if (colours && colours[0] == 0 && colours[1] == 0)
        return 0;
    // The path is mapped directly only if no line would bend and the query gives exactly 2;
    // DrawThePolylist, in contrast, draws as a path for any non-zero answer.
    if (!MappingCurvy() && DrawPathQuery() == 2)
        return DoThePath(mapping, colours, brush);
    // The result needs no test: after -1 the polylist is empty, and DrawThePolylist returns 0 for
    // it.
    BuildThePathPolylist(1);
    return DoThePolylist(mapping, colours, brush);
}

uint16_t DoThePath(const MappingData& mapping, const uint32_t* colours, uint32_t brush)
{
    if (colours && colours[0] == 0 && colours[1] == 0)
        return 0;
    MapOutline(TheVectorWorkspace().vectorPlacement, &ThePathWorkspace(), mapping);
    return DrawThePath(colours, brush);
}

uint16_t DoThePolylist(const MappingData& mapping, const uint32_t* colours, uint32_t brush)
{
    // Null colours pass this test, so the polylist is still mapped, and DrawThePolylist then
    // paints nothing.
    if (colours && colours[0] == 0 && colours[1] == 0)
        return 0;
    MapThePolylist(mapping);
    return DrawThePolylist(colours, brush);
}

uint16_t DoRectanglePolylist(uint16_t insetX, uint16_t insetY, const uint32_t* colours, uint32_t brush)
{
    VectorWorkspace& w = TheVectorWorkspace();
    Outline& path = w.path;
    BuildRectanglePath(&path, insetX, insetY);
    // Flattening and line breaking read these scales, so they are set before the polylist is
    // built. They are not put back, and the path workspace now holds the rectangle.
    w.vectorXScale = w.vectorPlacement.length;
    w.vectorYScale = w.vectorPlacement.breadth;
    BuildThePathPolylist(1);
    MapOutlineWithRange(w.vectorPlacement, &w.polylist, MappingRange{});
    return DrawThePolylist(colours, brush);
}
