/*
 * Turns placements into point lists and strokes or fills them, either through the draw device or
 * on a graphics context. Both routes take outlines from PlacementOutline and handle positions from
 * GetPlacementGrabs, then split the points into separate x and y arrays for the drawing calls.
 * PlacementOutline sets up the mapper from CurrentPlacementMap before it maps a point. Composite
 * drawings carry a result word along and skip the remaining steps once it is not 0.
 */
#include "engine/core/PlacementDrawing.h"

#include <algorithm>

#include "engine/core/CalclibPlacement.h"
#include "engine/core/PlacementGrabs.h"
#include "engine/core/PlacementMapper.h"
#include "engine/device/DrawColors.h"
#include "engine/device/DrawLibrary.h"
#include "engine/device/GContext.h"
#include "engine/device/SCDraw.h"
#include "engine/device/d_Quartz.h"

using namespace Calclib;

namespace PlacementEditing {

namespace {

// One vertex about every ten units along an arc edge.
constexpr uint32_t kUnitsPerArcSegment = 10;
// The cap limits an arc outline to 2 * 361 = 722 points, which fits the 16-bit counts of the
// device calls.
constexpr uint32_t kMostArcSegments = 360;

// Centres the handle on the grab. A width of 7 at x = 100 gives 97 to 104; an even width cannot be
// centred exactly, and 6 gives 98 to 104.
Rect HandleRect(APoint grab, const GrabMetrics& metrics)
{
    Rect rect;
    rect.left = SaturateSigned(int32_t(grab.x) - (metrics.handleWidth - 1) / 2);
    rect.top = SaturateSigned(int32_t(grab.y) - (metrics.handleHeight - 1) / 2);
    rect.right = SaturateSigned(int32_t(rect.left) + metrics.handleWidth);
    rect.bottom = SaturateSigned(int32_t(rect.top) + metrics.handleHeight);
    return rect;
}

bool Enabled(const GrabMetrics& metrics, int grab)
{
    return (metrics.enableMask & (1u << grab)) != 0;
}

// The arm joins the pivot and the rotation grab. An arc shows it for either of the two, a
// rectangle only for the rotation grab.
bool ArmShown(const Placement& placement, const GrabMetrics& metrics)
{
    return Enabled(metrics, kGrabRotation) || (placement.IsArc() && Enabled(metrics, kGrabPivot));
}

// The open outline of a rectangle with its handles: top right, top left, bottom left, bottom right, and
// the skew grab when asked for.
std::vector<APoint> RectangleHandleOutline(const GrabPoints& grabs, bool withSkewGrab)
{
    std::vector<APoint> points = {grabs[kGrabTopRight], grabs[kGrabTopLeft], grabs[kGrabBottomLeft],
                                  grabs[kGrabBottomRight]};
    if (withSkewGrab)
        points.push_back(grabs[kGrabSkew]);
    return points;
}

void Split(const std::vector<APoint>& points, std::vector<int16_t>* x, std::vector<int16_t>* y)
{
    x->clear();
    y->clear();
    for (const APoint& p : points) {
        x->push_back(p.x);
        y->push_back(p.y);
    }
}

// The device mode decides how a colour word is read: as a direct colour, or as an index in its low
// byte.
QColor ColourOfWord(uint32_t word)
{
    return RGB2CGRGB(SCDraw_DirectColor() ? DirectColorRGB(word) : GetDrawLibColor(uint8_t(word & 0xFF)));
}

// Draws the points as an open polyline through the draw device.
uint16_t DevicePolyline(const std::vector<APoint>& points, uint32_t colour)
{
    std::vector<int16_t> x;
    std::vector<int16_t> y;
    Split(points, &x, &y);
    return DrawPolyline(x.data(), y.data(), uint16_t(x.size()), colour, BuildBrushSize(1));
}

uint16_t CGPolyline(const std::vector<APoint>& points, uint32_t colour, GContext* context)
{
    std::vector<int16_t> x;
    std::vector<int16_t> y;
    Split(points, &x, &y);
    return DrawCGPolylineOrPath(x.data(), y.data(), x.size(), colour, BuildBrushSize(1), context);
}

// Grows the placement by the margin on each side; an arc's span grows with it.
Placement GrownPlacement(const Placement& placement, int16_t margin)
{
    Placement grown = placement;
    // Doubled in 32 bits so that a large margin cannot overflow. The pivot stays put, so a
    // rectangle of length 100 with margin 5 becomes 110 long, 5 more at each end.
    const int32_t twice = 2 * int32_t(margin);
    grown.breadth = SaturateUnsigned(int32_t(grown.breadth) + twice);
    if (!placement.IsArc()) {
        grown.length = SaturateUnsigned(int32_t(grown.length) + twice);
        return grown;
    }
    const uint16_t outer = ArcPlacementOutsideRadius(placement);
    // The span grows in proportion to the length: length 1000, span 16384 and margin 10 add 20 *
    // 16384 / 1000 = 327. A zero length would divide by zero, and the clamp keeps the span from
    // wrapping to 0.
    if (placement.length != 0) {
        const int64_t spanGrowth = int64_t(twice) * placement.angleRange / placement.length;
        grown.angleRange = Angle(std::clamp<int64_t>(placement.angleRange + spanGrowth, 1, 0xFFFF));
    }
    // The breadth grew by twice the margin, so moving the outer radius out by one margin moves the
    // inner edge in by one. The new breadth and span must be set before this call.
    SetArcPlacementLength(&grown, SaturateUnsigned(int32_t(outer) + margin));
    return grown;
}

} // namespace

std::vector<APoint> PlacementOutline(const Placement& placement)
{
    // The mapper is held by reference, so it must be set up for this placement before the first
    // MapPoint.
    PlacementMapper& map = CurrentPlacementMap();
    map.SetUp(placement);
    if (!placement.IsArc())
        return {map.MapPoint(0, 0), map.MapPoint(0xFFFF, 0), map.MapPoint(0xFFFF, 0xFFFF),
                map.MapPoint(0, 0xFFFF)};

    // Arc length over ten: radius times span, divided by the units in a radian. Radius 500 with a
    // quarter turn is about 785 long and gives about 78 segments. The product of two 16-bit values
    // fits in 32 bits.
    const uint32_t segments =
        std::clamp<uint32_t>(ArcPlacementOutsideRadius(placement) * uint32_t(placement.angleRange) /
                                 (kAngleUnitsPerRadian * kUnitsPerArcSegment),
                             1, kMostArcSegments);
    std::vector<APoint> points;
    points.reserve(2 * (segments + 1));
    for (uint32_t i = 0; i <= segments; ++i)
        points.push_back(map.MapPoint(Uncoordinate(i * 0xFFFF / segments), 0));
    // The second edge runs backwards so that the two edges join into one polygon without crossing.
    // The test comes before the decrement, so the unsigned counter reaches 0 inside the loop
    // without wrapping.
    for (uint32_t i = segments + 1; i-- > 0;)
        points.push_back(map.MapPoint(Uncoordinate(i * 0xFFFF / segments), 0xFFFF));
    return points;
}

QPainterPath ConstructCGPathFromPlacement(const Placement& placement)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    const std::vector<APoint> points = PlacementOutline(placement);
    // The outline has at least four points, even for an arc of one segment, so front() exists.
    path.moveTo(points.front().x, points.front().y);
    for (std::size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i].x, points[i].y);
    path.closeSubpath();
    return path;
}

uint16_t DrawPlacement(const Placement& placement, const uint32_t colours[2], uint32_t brush)
{
    std::vector<int16_t> x;
    std::vector<int16_t> y;
    Split(PlacementOutline(placement), &x, &y);
    const uint16_t counts[2] = {uint16_t(x.size()), 0};
    return DrawPolylist(x.data(), y.data(), uint16_t(x.size()), nullptr, nullptr, counts, colours, brush);
}

uint16_t DrawCGPlacement(const Placement& placement, uint32_t colour, uint32_t brush, GContext* context)
{
    std::vector<int16_t> x;
    std::vector<int16_t> y;
    Split(PlacementOutline(placement), &x, &y);
    return DrawCGPolylineOrPath(x.data(), y.data(), x.size(), colour, brush, context);
}

uint16_t DrawCGPolylineOrPath(const int16_t* x, const int16_t* y, std::size_t n, uint32_t colour,
                              uint32_t brush, GContext* context)
{
    // A null context also counts as done and returns 0.
    if (colour == 0 || n == 0 || !context)
        return 0;
    context->saveGState();
    context->setStrokeColor(ColourOfWord(colour));
    context->setLineWidth(std::max<uint16_t>(BrushSizeWidth(brush), 1));
    context->beginPath();
    context->moveTo(x[0], y[0]);
    for (std::size_t i = 1; i < n; ++i)
        context->lineTo(x[i], y[i]);
    // Closing joins the last point to the first. For the two-point rotation arm this just retraces
    // the line.
    context->closePath();
    context->drawPath(GContext::DrawingMode::Stroke);
    context->restoreGState();
    return 0;
}

uint16_t DrawMarginPlacement(const Placement& placement, int16_t margin)
{
    const uint32_t colours[2] = {kOutlineFillColour, kOutlineColour};
    // Tested before growing, so that the flag is not taken for a size. Negative margins down to
    // -16384 also have this bit set (-1 is 0xFFFF) and draw the outline ungrown.
    if (margin & kMarginUngrown)
        return DrawPlacement(placement, colours, BuildBrushSize(1));
    return DrawPlacement(GrownPlacement(placement, margin), colours, BuildBrushSize(1));
}

uint16_t DrawPlacementGrabs(const Placement& placement, const GrabMetrics& metrics, uint32_t colour)
{
    GrabMetrics shown = metrics;
    // This route draws the outline whatever the caller's mask says; the bit is set in a copy.
    shown.enableMask |= GrabMetrics::kOutlineBit;
    const GrabPoints grabs = GetPlacementGrabs(placement, shown);

    GContext* context = d_Quartz::theContext;
    if (context) {
        context->saveGState();
        context->setLineWidth(1);
    }
    // The brush size is shared device state. A failing draw only stores its result, so control
    // still reaches the lines that restore the brush and the context.
    uint16_t width = 1;
    uint16_t height = 1;
    GetBrushSize(&width, &height);
    SetBrushSize(1, 1);

    uint16_t result = 0;
    for (int grab = 0; grab < kGrabCount && result == 0; ++grab)
        if (Enabled(shown, grab))
            result = DrawGrabHandle(HandleRect(grabs[std::size_t(grab)], shown), int16_t(grab), colour);
    if (result == 0 && ArmShown(placement, shown))
        result = DevicePolyline({grabs[kGrabPivot], grabs[kGrabRotation]}, colour);
    if (result == 0) {
        if (placement.IsArc()) {
            const uint32_t colours[2] = {0, colour};
            result = DrawPlacement(placement, colours, BuildBrushSize(1));
        } else {
            result = DevicePolyline(RectangleHandleOutline(grabs, Enabled(shown, kGrabSkew)), colour);
        }
    }

    SetBrushSize(width, height);
    if (context)
        context->restoreGState();
    return result;
}

uint16_t DrawCGPlacementGrabs(const Placement& placement, const GrabMetrics& metrics, uint32_t colour,
                              GContext* context)
{
    const GrabPoints grabs = GetPlacementGrabs(placement, metrics);
    uint16_t result = 0;
    // Unlike the device route, this one draws the arm and outline first and the handles last, so
    // the handles lie over the lines. The outline depends on the mask bit, and for a rectangle it
    // always runs on to the skew grab.
    if (ArmShown(placement, metrics))
        result = CGPolyline({grabs[kGrabPivot], grabs[kGrabRotation]}, colour, context);
    if (result == 0 && (metrics.enableMask & GrabMetrics::kOutlineBit)) {
        result = placement.IsArc() ? DrawCGPlacement(placement, colour, BuildBrushSize(1), context)
                                   : CGPolyline(RectangleHandleOutline(grabs, true), colour, context);
    }
    for (int grab = 0; grab < kGrabCount && result == 0; ++grab)
        if (Enabled(metrics, grab))
            result = DrawCGGrabHandle(HandleRect(grabs[std::size_t(grab)], metrics), context);
    return result;
}

} // namespace PlacementEditing
