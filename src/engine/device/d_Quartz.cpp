/*
 * Carries out the draw library's line, polygon and path calls on the GContext in theContext.
 * DeviceRecord hands the handlers out as a table; a path is then built by PathStart, Moveto,
 * Lineto, Curveto and Close, and painted by PathStop in the way the SCDraw fill style asks. Lines
 * and polygon outlines choose between a plain stroke and an elliptical pen by brush size. The
 * handlers share theContext, the current point in pathPoints() and the SCDraw state, and painting
 * code wraps its changes in SavedGState so the caller's graphics state comes back.
 */
#include "engine/device/d_Quartz.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/Calclib.h"
#include "engine/device/DrawColors.h"
#include "engine/device/DrawLibrary.h"
#include "engine/device/GContext.h"
#include "engine/device/SCDraw.h"
#include "foundation/cf_Failure.h"

namespace d_Quartz {

// Not created or deleted by this code; whoever sets it must keep it alive while drawing. With null
// here, the path handlers still track the current point but paint nothing.
GContext* theContext = nullptr;

// Starts from a default DrawDevice and sets the entries this device handles; both image entries
// share one handler.
DrawDevice DeviceRecord()
{
    DrawDevice device;
    device.Reset = Q_ResetDrawScreen;
    device.Init = Q_InitDrawScreen;
    device.Coloring = StdDrawColoring;
    device.FillPolylist = Q_FillPolylist;
    device.BrushPolylist = Q_BrushPolylist;
    device.DrawLine = Q_DrawLine;
    device.BrushLine = Q_BrushLine;
    device.PathQuery = Q_DrawPathQuery;
    device.PathStart = Q_DrawPathStart;
    device.PathMoveto = Q_DrawPathMoveto;
    device.PathLineto = Q_DrawPathLineto;
    device.PathCurveto = Q_DrawPathCurveto;
    device.PathClose = Q_DrawPathClose;
    device.PathStop = Q_DrawPathStop;
    device.FlexImage = Q_FlexImage;
    device.PathFlexImage = Q_FlexImage;
    return device;
}

} // namespace d_Quartz

using d_Quartz::theContext;

namespace {

// The current point drops zero-length segments; closing returns to the path-start point.
struct PathPoints
{
    // Kept apart from the context's own path, so the points are tracked even when there is no
    // context.
    int16_t currentH = 0;
    int16_t currentV = 0;
    int16_t startH = 0;
    int16_t startV = 0;
};

PathPoints& pathPoints()
{
    static PathPoints points;
    return points;
}

QColor opaque(RGBColor rgb)
{
    return RGB2CGRGB(rgb);
}

// Keeps the context's graphics state for one scope.
class SavedGState
{
public:
    // Restoring in the destructor covers each early return. The guard keeps a reference, so the
    // context must outlive it.
    explicit SavedGState(GContext& context) : mContext(context) { mContext.saveGState(); }
    ~SavedGState() { mContext.restoreGState(); }
    SavedGState(const SavedGState&) = delete;
    SavedGState& operator=(const SavedGState&) = delete;

private:
    GContext& mContext;
};

} // namespace

void Q_ResetDrawScreen(const uint32_t*) {}

void Q_InitDrawScreen(const uint32_t*) {}

uint16_t Q_FillPolylist(const int16_t*, const int16_t*, const uint16_t*)
{
    // Fills are painted on the path road.
    return 0;
}

uint16_t Q_BrushPolylist(int16_t width, int16_t height, const int16_t* horizontals, const int16_t* verticals,
                         const uint16_t* counts)
{
    // Width and height are raised to at least 1, then their sum picks the road: 9 by 8 makes 17
    // and takes the rounded pen, 8 by 8 makes 16 and is framed, and only 1 by 1 goes on to
    // Polylist2Region.
    width = std::max<int16_t>(width, 1);
    height = std::max<int16_t>(height, 1);
    if (width + height > 16)
        return RoundedPolylistOutline(counts, horizontals, verticals, width, height);
    if (width + height > 2) {
        // Without a context the frame moves up and left by half the brush, rounded up: a width of
        // 5 gives -3. With a context it is not moved.
        const int16_t dh = theContext ? 0 : int16_t(-((width + 1) / 2));
        const int16_t dv = theContext ? 0 : int16_t(-((height + 1) / 2));
        return FramePolylistWithOffset(dh, dv, horizontals, verticals, 0, nullptr, counts);
    }
    // A non-zero result is an error and ends the call before the frame is drawn.
    if (const uint16_t result = Polylist2Region(horizontals, verticals, counts, false))
        return result;
    if (theContext)
        FramePolylist(horizontals, verticals, 0, nullptr, counts);
    return 0;
}

uint16_t Q_DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    // An error that is already pending stops the line and is passed on.
    if (const uint16_t error = DrawError())
        return error;
    if (!theContext)
        return 0;
    const SavedGState saved(*theContext);
    QColor stroke = theContext->strokeColor();
    // Drops any transparency of the stroke colour for this line; the guard above gives the
    // caller's colour back.
    stroke.setAlphaF(1.0f);
    theContext->setStrokeColor(stroke);
    theContext->beginPath();
    theContext->moveTo(x1, y1);
    theContext->lineTo(x2, y2);
    theContext->drawPath(GContext::DrawingMode::Stroke);
    return 0;
}

uint16_t Q_BrushLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    uint16_t width = 1;
    uint16_t height = 1;
    GetBrushSize(&width, &height);
    width = std::max<uint16_t>(width, 1);
    height = std::max<uint16_t>(height, 1);
    // Same threshold as Q_BrushPolylist, so lines and outlines change to the rounded pen at the
    // same brush size.
    if (width + height > 16)
        return RoundedDrawLine(x1, y1, x2, y2, int16_t(width), int16_t(height));
    if (!theContext)
        return DrawLine(x1, y1, x2, y2);
    const SavedGState saved(*theContext);
    // Q_DrawLine sets no width of its own, so the width has to be in the state before the line is
    // drawn.
    theContext->setLineWidth(width);
    return DrawLine(x1, y1, x2, y2);
}

uint16_t Q_DrawPathQuery()
{
    return 2;
}

uint16_t Q_DrawPathStart()
{
    PathPoints& points = pathPoints();
    // The start is taken from the current point at this moment; a Moveto that follows changes the
    // current point but not the start.
    points.startH = points.currentH;
    points.startV = points.currentV;
    if (theContext)
        theContext->beginPath();
    return 0;
}

uint16_t Q_DrawPathMoveto(int16_t h, int16_t v)
{
    pathPoints().currentH = h;
    pathPoints().currentV = v;
    if (theContext)
        theContext->moveTo(h, v);
    return 0;
}

uint16_t Q_DrawPathLineto(int16_t h, int16_t v)
{
    PathPoints& points = pathPoints();
    // Compares with the end of the last segment, whether line or curve, so a line to where the
    // path already stands adds nothing.
    if (h == points.currentH && v == points.currentV)
        return 0;
    points.currentH = h;
    points.currentV = v;
    if (theContext)
        theContext->lineTo(h, v);
    return 0;
}

uint16_t Q_DrawPathCurveto(const int16_t horizontals[3], const int16_t verticals[3])
{
    // The third pair is the curve's end and becomes the current point; the first two are its
    // control points.
    pathPoints().currentH = horizontals[2];
    pathPoints().currentV = verticals[2];
    if (theContext)
        theContext->curveTo(horizontals[0], verticals[0], horizontals[1], verticals[1], horizontals[2],
                            verticals[2]);
    return 0;
}

uint16_t Q_DrawPathClose()
{
    PathPoints& points = pathPoints();
    points.currentH = points.startH;
    points.currentV = points.startV;
    if (theContext)
        theContext->closePath();
    return 0;
}

// Paints the path built since PathStart. The colour words and the brush count only for the normal
// style; the other styles take their colours from SCDraw.
uint16_t Q_DrawPathStop(const uint32_t* colours, uint32_t brush)
{
    switch (SCDraw_FillStyle()) {
    case kFillStyleNormal:
        return FillPathNormal(colours, brush);
    case kFillStyleLinearGradient:
        return LinearGradient(SCDraw_GradientStart(), SCDraw_GradientEnd(), SCDraw_GradientAngle(), false);
    case kFillStyleReflectedGradient:
        return LinearGradient(SCDraw_GradientStart(), SCDraw_GradientEnd(), SCDraw_GradientAngle(), true);
    case kFillStyleRadialGradient:
        return RadialGradient(SCDraw_GradientStart(), SCDraw_GradientEnd());
    case kFillStyleSolidCustomColor:
        return FillPathSolidCustomColor();
    }
    // Reached only when the stored style is none of the cases above; it is reported and nothing is
    // painted.
    CReportError::ReportError(__FILE__, __LINE__);
    return 2;
}

uint16_t Q_FlexImage(const QImage*, const Rect*, const Rect*, int16_t, const Rect*)
{
    return 0;
}

uint16_t Q_FlexImageRotate(const QImage*, const Rect*, int16_t, const Rect*, uint16_t)
{
    return DrawError();
}

RGBColor Q_GetRGBColor(uint32_t word)
{
    // A lookup also changes the main device's drawing colour, so the order of calls matters: the
    // last word asked for is the one that stays.
    theMainDevice().drawingColor = word;
    // With direct colour the whole word is the colour; otherwise its low byte is a table index, so
    // 0x0105 looks up entry 5.
    return SCDraw_DirectColor() ? DirectColorRGB(word) : GetDrawLibColor(uint8_t(word & 0xFF));
}

uint16_t FillPathNormal(const uint32_t* colours, uint32_t brush)
{
    const uint32_t fill = colours ? colours[0] : 0;
    const uint32_t outline = colours ? colours[1] : 0;
    // Fill first and outline second, which leaves the outline word as the device's drawing colour.
    const RGBColor fillRGB = Q_GetRGBColor(fill);
    const RGBColor outlineRGB = Q_GetRGBColor(outline);
    // The current point goes back to the origin before the context is tested, so it is reset with
    // or without one.
    pathPoints().currentH = 0;
    pathPoints().currentV = 0;
    if (!theContext)
        return 0;
    const SavedGState saved(*theContext);
    theContext->setLineWidth(std::max<uint16_t>(BrushSizeWidth(brush), 1));
    // A zero word means that part has no colour of its own, and the context's colour is left as it
    // is.
    if (fill)
        theContext->setFillColor(opaque(fillRGB));
    if (outline)
        theContext->setStrokeColor(opaque(outlineRGB));
    // Fill alone paints no edge, and both words paint both. Without a fill word the path is
    // stroked, and if the outline word is zero too, in the context's current stroke colour.
    if (fill && !outline)
        theContext->drawPath(GContext::DrawingMode::Fill);
    else if (fill)
        theContext->drawPath(GContext::DrawingMode::FillStroke);
    else
        theContext->drawPath(GContext::DrawingMode::Stroke);
    return 0;
}

// Borrows the gradient settings: the start colour fills and the gradient outline colour and width
// draw the edge.
uint16_t FillPathSolidCustomColor()
{
    if (!theContext)
        return 0;
    const SavedGState saved(*theContext);
    theContext->setFillColor(opaque(SCDraw_GradientStart()));
    theContext->setStrokeColor(opaque(SCDraw_GradientOutline()));
    const int16_t width = SCDraw_GradientOutlineWidth();
    theContext->setLineWidth(width);
    // A zero outline width means no outline, not the thinnest line the device can draw.
    theContext->drawPath(width > 0 ? GContext::DrawingMode::FillStroke : GContext::DrawingMode::Fill);
    return 0;
}

namespace {

// The current path's box, recorded as the fill bounds; the caller shades inside the path.
QRectF gradientBox()
{
    // Reads theContext unchecked, so callers test it first. The recorded bounds are cut to whole
    // numbers, while the shading uses the exact box.
    const QRectF box = theContext->pathBoundingBox();
    SCDraw_Set_FillBounds(CGRect2Rect(box));
    return box;
}

// The axis of a linear ramp across a box: through its centre along the angle (degrees,
// counter-clockwise as seen), long enough that the ends touch the box's far corners.
std::pair<QPointF, QPointF> linearAxis(const QRectF& box, double degrees)
{
    // Device y runs downwards, so the sine is negated to turn counter-clockwise. In a box 100 wide
    // and 50 high, 0 degrees gives a half length of 50 and runs left to right; 90 degrees gives 25
    // and runs from bottom to top.
    const double radians = degrees * std::numbers::pi / 180.0;
    const QPointF direction(std::cos(radians), -std::sin(radians));
    const double half = (std::abs(box.width() * direction.x()) + std::abs(box.height() * direction.y())) / 2;
    const QPointF centre = box.center();
    return {centre - direction * half, centre + direction * half};
}

GContext::Shading linearShading(const QRectF& box, RGBColor start, RGBColor end, int32_t angle, bool reflect)
{
    // Above 180 degrees the ramp runs the other way round with its colours exchanged.
    if (angle > 180) {
        // For a plain ramp, 270 degrees from red to blue becomes 90 degrees from blue to red,
        // which looks the same. Exactly 180 is left alone, as are negative angles.
        std::swap(start, end);
        angle -= 180;
    }
    GContext::Shading shading;
    shading.kind = GContext::Shading::Kind::Axial;
    auto [from, to] = linearAxis(box, angle);
    // The axis stops at the centre, so in a box 100 wide at 0 degrees it covers the left 50 and
    // the reflect flag accounts for the rest.
    if (reflect) {
        // Start colour at both ends, end colour along the middle.
        to = (from + to) / 2;
    }
    shading.start = from;
    shading.end = to;
    shading.startColor = opaque(start);
    shading.endColor = opaque(end);
    shading.reflect = reflect;
    return shading;
}

} // namespace

// Shades the path that is already in the context, so the path must be built before the call; its
// box decides where the ramp begins and ends.
uint16_t LinearGradient(RGBColor start, RGBColor end, int32_t angle, bool reflect)
{
    if (!theContext)
        return 0;
    const SavedGState saved(*theContext);
    const QRectF box = gradientBox();
    theContext->shadePath(linearShading(box, start, end, angle, reflect));
    return 0;
}

uint16_t RadialGradient(RGBColor start, RGBColor end)
{
    if (!theContext)
        return 0;
    const SavedGState saved(*theContext);
    const QRectF box = gradientBox();
    // These values are overwritten by SCDraw_RadialCenter, which fills both since neither pointer
    // is null.
    int16_t centreH = 50;
    int16_t centreV = 50;
    SCDraw_RadialCenter(&centreH, &centreV);
    // The centre sits at its percentages of the box; the ramp reaches the farthest corner.
    const QPointF centre(box.left() + box.width() * centreH / 100.0,
                         box.top() + box.height() * centreV / 100.0);
    // Measures all four corners because the centre may be off the middle. A box of 100 by 50 with
    // its centre at 50 and 50 percent gives about 55.9; with the centre at 0 and 0 it gives about
    // 111.8.
    double radius = 0;
    for (const QPointF& corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
        radius = std::max(radius, std::hypot(corner.x() - centre.x(), corner.y() - centre.y()));
    GContext::Shading shading;
    shading.kind = GContext::Shading::Kind::Radial;
    shading.start = centre;
    shading.radius = radius;
    shading.startColor = opaque(start);
    shading.endColor = opaque(end);
    theContext->shadePath(shading);
    return 0;
}

// Shades a rectangle without reading or changing the SCDraw state, with both colours and the angle
// from the caller.
uint16_t LinearFill(const Rect& rect, RGBColor colour1, RGBColor colour2, int32_t angle)
{
    if (!theContext)
        return 0;
    const SavedGState saved(*theContext);
    const QRectF box = Rect2CGRect(rect);
    theContext->beginPath();
    theContext->moveTo(box.left(), box.top());
    theContext->lineTo(box.right(), box.top());
    theContext->lineTo(box.right(), box.bottom());
    theContext->lineTo(box.left(), box.bottom());
    theContext->closePath();
    // drawShading is given no path, so the clip is what confines the ramp to the rectangle; the
    // guard lifts the clip again on return.
    theContext->clip();
    theContext->drawShading(linearShading(box, colour1, colour2, angle, false));
    return 0;
}

// Only the normal style paints here, as a plain fill of the current path. The linear, radial and
// custom styles answer success without painting.
uint16_t SafePaintRgn()
{
    switch (SCDraw_FillStyle()) {
    case kFillStyleNormal:
        // Unlike the gradient functions, which answer 0 without a context, this one answers 2.
        if (!theContext)
            return 2;
        theContext->drawPath(GContext::DrawingMode::Fill);
        return 0;
    case kFillStyleLinearGradient:
    case kFillStyleRadialGradient:
    case kFillStyleSolidCustomColor:
        return 0;
    default:
        CReportError::ReportError(__FILE__, __LINE__);
        return 2;
    }
}

uint16_t Polylist2Region(const int16_t* horizontals, const int16_t* verticals, const uint16_t* counts,
                         bool fill)
{
    // Every call paints: a repeated outline may stand at a new place or over changed content.
    if (const uint16_t error = DrawError())
        return error;
    if (!theContext || !counts)
        return 0;
    const SavedGState saved(*theContext);
    theContext->beginPath();
    size_t first = 0;
    // The counts end with a zero and the polygons' points follow one another, so counts of 4, 3, 0
    // put the second polygon at index 4.
    for (const uint16_t* count = counts; *count != 0; first += *count, ++count) {
        const auto point = [&](size_t i) { return QPoint(horizontals[first + i], verticals[first + i]); };
        theContext->moveTo(point(0).x(), point(0).y());
        QPoint from = point(0);
        QPoint pending = from;
        for (size_t i = 1; i < *count; ++i) {
            const QPoint next = point(i);
            // Straight runs are joined: from is the last corner drawn and pending the farthest
            // point of the current run. For (0,0), (5,0), (10,0), (10,10) the point (5,0) is
            // passed over, and a single line goes to (10,0) once the turn is seen.
            const QPoint a = pending - from;
            const QPoint b = next - pending;
            // Equal cross products mean the same line, and a positive dot product the same
            // direction, so a path that doubles back keeps its corner. Differences can reach
            // 65535, whose products do not fit in 32 bits.
            const bool continues = pending != from && qint64(a.x()) * b.y() == qint64(a.y()) * b.x() &&
                                   qint64(a.x()) * b.x() + qint64(a.y()) * b.y() > 0;
            if (!continues && pending != from) {
                theContext->lineTo(pending.x(), pending.y());
                from = pending;
            }
            pending = next;
        }
        // The loop draws a run only when the next one begins, so the last run is still waiting
        // here.
        if (pending != from)
            theContext->lineTo(pending.x(), pending.y());
        theContext->lineTo(point(0).x(), point(0).y());
    }
    theContext->setLineWidth(1);
    theContext->drawPath(fill ? GContext::DrawingMode::FillStroke : GContext::DrawingMode::Stroke);
    return 0;
}

// Builds the pen's outline points around the origin by working out one quarter and turning it for
// the other three.
PenCircle ComputeCircle(int16_t width, int16_t height)
{
    PenCircle circle;
    const int halfWidth = width / 2;
    const int halfHeight = height / 2;
    // Divides by 16384 with halves rounded away from zero, so both signs stay symmetric: 5 times
    // 8192 is 2.5 and gives 3, and its negative gives -3.
    const auto scaled = [](int half, int factor) {
        const int product = half * factor;
        return int16_t((product + (product < 0 ? -8192 : 8192)) / 16384);
    };
    constexpr int quarter = PenCircle::circlePoints / 4;
    for (int i = 0; i < quarter; ++i) {
        // A quarter turn is 16384 angle units, shared out evenly over the points of the quarter.
        const Calclib::Angle angle = Calclib::Angle(i * 16384 / quarter);
        const int16_t x = scaled(halfWidth, Calclib::Cos(angle));
        const int16_t y = scaled(halfHeight, Calclib::Sin(angle));
        // Each step turns (x, y) by a further quarter: (-y, x), then (-x, -y), then (y, -x). Point
        // i of quarter q is stored at q * quarter + i, so the index grows with the angle.
        const int16_t xs[4] = {x, int16_t(-y), int16_t(-x), y};
        const int16_t ys[4] = {y, x, int16_t(-y), int16_t(-x)};
        for (int q = 0; q < 4; ++q) {
            circle.x[size_t(q * quarter + i)] = xs[q];
            circle.y[size_t(q * quarter + i)] = ys[q];
        }
    }
    // Setting the low bit makes each side odd, so the origin has a middle pixel: a height of 10
    // runs from -5 to 6.
    circle.brushRect = Rect{int16_t(-halfHeight), int16_t(-halfWidth), int16_t((height | 1) - halfHeight),
                            int16_t((width | 1) - halfWidth)};
    return circle;
}

uint16_t FindPerpendicularLine(int16_t bx, int16_t by, int16_t cx, int16_t cy)
{
    // Differences of two 16-bit coordinates can overflow 16 bits, so they are saturated before the
    // arctangent.
    const Calclib::Angle direction =
        Calclib::Arctan(Calclib::SaturateSigned(int32_t(cx) - bx), Calclib::SaturateSigned(int32_t(cy) - by));
    // Takes a quarter turn off the direction and rounds to the nearest of 128 steps, with the cast
    // wrapping negative values. Direction 16384 gives 0; direction 0 gives 96.
    return uint16_t(uint16_t(direction + 256 - 16384) / 512);
}

namespace {

// One segment of the elliptical pen: the band the pen sweeps from B to C, and the pen at both ends,
// all in the stroke colour.
void paintPenSegment(const PenCircle& circle, QPoint b, QPoint c, int16_t width, int16_t height)
{
    const uint16_t index =
        FindPerpendicularLine(int16_t(b.x()), int16_t(b.y()), int16_t(c.x()), int16_t(c.y()));
    // The pen's edge point at right angles to the segment; the remainder keeps the index inside
    // the table.
    const QPointF pen(circle.x[index % PenCircle::circlePoints], circle.y[index % PenCircle::circlePoints]);
    const SavedGState saved(*theContext);
    // The band and ovals are filled shapes, so the fill must take the stroke colour for the line
    // to have a single colour.
    theContext->setFillColor(theContext->strokeColor());
    theContext->setLineWidth(1);
    theContext->beginPath();
    // The band's corners are both ends moved by the pen offset to one side and then, in reverse
    // order, to the other, so its outline does not cross itself.
    theContext->moveTo(b.x() + pen.x(), b.y() + pen.y());
    theContext->lineTo(c.x() + pen.x(), c.y() + pen.y());
    theContext->lineTo(c.x() - pen.x(), c.y() - pen.y());
    theContext->lineTo(b.x() - pen.x(), b.y() - pen.y());
    theContext->closePath();
    theContext->drawPath(GContext::DrawingMode::Fill);
    // An oval at each end rounds the caps, and where two segments of a polygon meet it also fills
    // the joint.
    for (const QPoint& end : {b, c})
        QuartzDrawOval(theContext, QRectF(end.x() - width / 2.0, end.y() - height / 2.0, width, height));
}

} // namespace

uint16_t RoundedDrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t width, int16_t height)
{
    if (!theContext)
        return 0;
    // The pen table is worked out anew for each line, whereas a polygon list shares one table over
    // its segments.
    paintPenSegment(ComputeCircle(width, height), QPoint(x1, y1), QPoint(x2, y2), width, height);
    return 0;
}

uint16_t RoundedPolylistOutline(const uint16_t* counts, const int16_t* horizontals, const int16_t* verticals,
                                int16_t width, int16_t height)
{
    if (!theContext || !counts)
        return 0;
    const PenCircle circle = ComputeCircle(width, height);
    size_t first = 0;
    for (const uint16_t* count = counts; *count != 0; first += *count, ++count) {
        const auto point = [&](size_t i) { return QPoint(horizontals[first + i], verticals[first + i]); };
        // Of a polygon above 32768 points only the closing segment is drawn.
        if (*count <= 32768) {
            for (size_t i = 0; i + 1 < *count; ++i)
                paintPenSegment(circle, point(i), point(i + 1), width, height);
        }
        // Joins the last point to the first. For a polygon of one point this is the only segment,
        // from the point to itself.
        paintPenSegment(circle, point(*count - 1), point(0), width, height);
    }
    return 0;
}

// Fills and strokes with the context's current colours and line width, so the caller sets these
// first. The stroke is centred on the edge and reaches half its width outside the rectangle.
void QuartzDrawOval(GContext* context, const QRectF& rect)
{
    if (!context)
        return;
    const SavedGState saved(*context);
    context->beginPath();
    context->addEllipseInRect(rect);
    context->closePath();
    context->drawPath(GContext::DrawingMode::FillStroke);
}

QRectF Rect2CGRect(const Rect& rect)
{
    // Top and bottom may come in either order: 30 and 10 give y 10 and height 20. The width keeps
    // its sign, so a right side before the left gives a negative width.
    return QRectF(rect.left, std::min(rect.top, rect.bottom), qreal(rect.right) - rect.left,
                  std::abs(qreal(rect.bottom) - rect.top));
}

Rect CGRect2Rect(const QRectF& rect)
{
    // Cuts towards zero, so -2.7 becomes -2, and clamps first to last representable value, so
    // 40000 becomes 32767 instead of overflowing.
    const auto word = [](qreal value) {
        return int16_t(std::clamp<qreal>(std::trunc(value), INT16_MIN, INT16_MAX));
    };
    // Normalising turns negative sizes round, so the result has top and left no greater than
    // bottom and right.
    const QRectF r = rect.normalized();
    return Rect{word(r.top()), word(r.left()), word(r.bottom()), word(r.right())};
}

QPointF Coords2CGPoint(int16_t h, int16_t v)
{
    return QPointF(h, v);
}

QPointF AdjustCoords2CGPoint(int16_t h, int16_t v)
{
    return QPointF(h, v);
}

QPointF AdjustCoords2CGPointPB(int16_t h, int16_t v, const Rect& bounds)
{
    const QRectF box = Rect2CGRect(bounds);
    // Pulls the point to the nearest place on or inside the bounds. std::clamp needs its low limit
    // no greater than its high one, so the left of the bounds must not exceed the right.
    return QPointF(std::clamp<qreal>(h, box.left(), box.left() + box.width()),
                   std::clamp<qreal>(v, box.top(), box.top() + box.height()));
}

QColor RGB2CGRGB(RGBColor rgb)
{
    // Components run from 0 to 65535, so 65535 maps to 1.0 and 32768 to about 0.5; alpha is fully
    // opaque.
    return QColor::fromRgbF(float(rgb.red / 65535.0), float(rgb.green / 65535.0), float(rgb.blue / 65535.0),
                            1.0f);
}

double BaselineAngleToDegrees(uint16_t angle)
{
    // A full turn is 65536 units and the direction is reversed: 16384 gives 270 degrees. Zero is
    // answered apart, since the formula would give 360.
    return angle == 0 ? 0.0 : 360.0 - angle * 360.0 / 65536.0;
}

double GetAngleInRadians(uint16_t angle)
{
    return BaselineAngleToDegrees(angle) * std::numbers::pi / 180.0;
}

int ConvertDepth2Index(int depth)
{
    // Rounds a depth down to 1, 2, 4 or 8 bits and answers its place in that list: 1 gives 0, 3
    // gives 1, 4 gives 2, and 8 or more gives 3.
    return depth > 7 ? 3 : depth > 3 ? 2 : depth > 1 ? 1 : 0;
}

int MatchRGB2Table(const RGBColor* table, int count, RGBColor rgb)
{
    int best = 0;
    int bestDistance = -1;
    for (int i = 0; table && i < count; ++i) {
        const RGBColor entry = table[i];
        // The distance is the largest difference in one component, not a sum over the three.
        const int distance = std::max({std::abs(entry.red - rgb.red), std::abs(entry.green - rgb.green),
                                       std::abs(entry.blue - rgb.blue)});
        // The first entry nearer than 500 wins at once, even if a later one is closer: distances
        // of 600, 450 and 0 give index 1.
        if (distance < 500)
            return i;
        // Only a smaller distance replaces the best, so a tie keeps the earlier entry. A null or
        // empty table answers 0, the same as a match on the first entry.
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// Takes no resources and answers success, so DrawClose has nothing to give back.
uint16_t DrawOpen(uint16_t)
{
    return 0;
}

void DrawClose() {}
