/*
 * Turns mapped outlines into calls on the draw device, and polylists also into calls on a graphics
 * context or into a QPainterPath. A device path has a fixed order: start, then moves, lines,
 * curves and closes, then stop; the first non-zero result ends it before the stop. One shared
 * walker splits the polylists' flat coordinate arrays into polygons, while DrawThePath decodes the
 * command bytes of the path workspace. The workspace functions read coordinates through MappedX
 * and MappedY, so the outline has to be mapped before they are called.
 */
#include "engine/outline/PathOutput.h"

#include "engine/device/DrawLibrary.h"
#include "engine/device/GContext.h"
#include "engine/outline/VectorWorkspace.h"
#include "foundation/CReportError.h"

namespace {

constexpr uint16_t kDeviceFailed = 2;

// A null pair counts as nothing to paint, so a caller that returns on true can index colours
// freely afterwards.
bool NothingToPaint(const uint32_t* colours)
{
    return !colours || (colours[0] == 0 && colours[1] == 0);
}

// Calls visit(first, n) for each polygon of a polylist, stopping at a 0 count or after total vertices;
// stops early and returns a non-zero result of visit.
template <class Visit> uint16_t ForEachPolygon(const uint16_t* counts, uint16_t total, Visit&& visit)
{
    // 32 bits wide, so first + *c cannot wrap at 65536 and slip under the test against total.
    uint32_t first = 0;
    // Counts {4, 3, 0} with total 7 give visit(0, 4) and visit(4, 3). With total 6 the second
    // polygon fails 4 + 3 <= 6 and is left out whole, not cut short.
    for (const uint16_t* c = counts; *c != 0 && first + *c <= total; first += *c, ++c)
        if (const uint16_t result = visit(first, *c))
            return result;
    return 0;
}

uint16_t EPSOutlineToPath(const EPSOutline& outline)
{
    const uint16_t n = std::min<uint16_t>(outline.count, EPSOutline::kMaxPoints);
    for (uint16_t i = 0; i < n; ++i) {
        uint16_t result = 0;
        switch (outline.commands[i]) {
        case EPSOutline::kMove:
            result = DrawPathMoveto(outline.x[i], outline.y[i]);
            break;
        case EPSOutline::kCurve:
            // A curve takes points i to i + 2 and reads its command from the first of them only; i
            // moves on by 2 here and by 1 in the loop. With n = 5, a curve at 3 lacks its third
            // point and draws nothing.
            if (i + 2 < n) {
                result = DrawPathCurveto(&outline.x[i], &outline.y[i]);
                i = uint16_t(i + 2);
            }
            break;
        default:
            result = DrawPathLineto(outline.x[i], outline.y[i]);
            break;
        }
        if (result)
            return result;
    }
    return 0;
}

uint16_t DrawEPSOutline(const uint32_t* colours, uint32_t brush, const EPSOutline& outline)
{
    if (NothingToPaint(colours) || outline.count == 0)
        return 0;
    uint16_t result = DrawPathStart(colours, brush, 0);
    if (result == 0)
        result = EPSOutlineToPath(outline);
    if (result == 0)
        result = DrawPathStop();
    // Whatever the device returned is replaced by kDeviceFailed, so callers learn that a step
    // failed but not which one.
    if (result != 0) {
        CReportError::ReportError(__FILE__, __LINE__);
        return kDeviceFailed;
    }
    return 0;
}

} // namespace

// Puts all the polygons into one device path between a single start and stop. The colours are not
// tested here; the callers in this file do that first.
uint16_t DrawPolylistAsPath(const uint32_t* colours, uint32_t brush, const int16_t* x, const int16_t* y,
                            const uint16_t* counts, uint16_t total, bool closed)
{
    if (const uint16_t result = DrawPathStart(colours, brush, 0))
        return result;
    const uint16_t result = ForEachPolygon(counts, total, [&](uint32_t first, uint16_t n) -> uint16_t {
        if (const uint16_t r = DrawPathMoveto(x[first], y[first]))
            return r;
        // The first vertex went out as the move, so lines begin with the second; a polygon of one
        // vertex gets no line.
        for (uint32_t i = first + 1; i < first + n; ++i)
            if (const uint16_t r = DrawPathLineto(x[i], y[i]))
                return r;
        return closed ? DrawPathClose() : 0;
    });
    if (result)
        return result;
    return DrawPathStop();
}

uint16_t DrawThePolylist(const uint32_t* colours, uint32_t brush)
{
    const Outline& p = ThePolylist();
    if (NothingToPaint(colours) || p.count == 0)
        return 0;
    const int16_t* x = p.MappedX();
    const int16_t* y = p.MappedY();
    if (DrawPathQuery() != 0)
        return DrawPolylistAsPath(colours, brush, x, y, p.polygonCounts.data(), p.count, p.closed != 0);
    // For a closed polylist one call takes both the fill and the outline colour.
    if (p.closed)
        return DrawPolylist(x, y, p.count, nullptr, nullptr, p.polygonCounts.data(), colours, brush);
    // An open polylist is painted in two steps, so that its outline goes out as a polyline and not
    // as polygon edges. Colours {5, 9} give a polygon fill with {5, 0}, then a polyline in 9. A
    // failing fill returns before the outline is drawn.
    if (colours[0] != 0) {
        const uint32_t fillOnly[2] = {colours[0], 0};
        if (const uint16_t result =
                DrawPolylist(x, y, p.count, nullptr, nullptr, p.polygonCounts.data(), fillOnly, brush))
            return result;
    }
    return colours[1] != 0 ? DrawPolyline(x, y, p.count, colours[1], brush) : 0;
}

uint16_t DrawPolylineOrPath(const int16_t* x, const int16_t* y, uint16_t n, uint32_t colour, uint32_t brush)
{
    if (colour == 0 || n == 0)
        return 0;
    if (DrawPathQuery() == 0)
        return DrawPolyline(x, y, n, colour, brush);
    // On a device that takes paths, the polyline becomes a polylist with one polygon: no fill
    // colour, counts {n, 0} so that the walker stops after it, and closed false so that its ends
    // are not joined.
    const uint32_t colours[2] = {0, colour};
    const uint16_t counts[2] = {n, 0};
    return DrawPolylistAsPath(colours, brush, x, y, counts, n, false);
}

uint16_t DrawThePath(const uint32_t* colours, uint32_t brush)
{
    const Outline& path = ThePathWorkspace();
    if (path.count == 0 || path.commandCount == 0)
        return 0;
    if (const uint16_t result = DrawPathStart(colours, brush, 0))
        return result;
    const int16_t* x = path.MappedX();
    const int16_t* y = path.MappedY();
    // Index of the next unused vertex, carried across commands: a move uses one, a line one and a
    // curve three. A move with a straight run of 3 therefore uses vertices 0 to 3 of a new path.
    uint16_t v = 0;
    bool contourOpen = false;
    for (uint16_t c = 0; c < path.commandCount; ++c) {
        const uint8_t command = path.commands[c];
        uint16_t result = 0;
        if (command & Outline::kMoveBit) {
            // A contour's end shows only when the next move arrives, so the previous contour is
            // closed here and the last one after the loop.
            if (contourOpen && path.closed)
                result = DrawPathClose();
            if (result == 0 && v < path.count)
                result = DrawPathMoveto(x[v], y[v]);
            ++v;
            contourOpen = true;
        }
        const unsigned run = command & Outline::kRunMask;
        if (command & Outline::kStraightBit) {
            for (unsigned i = 0; i < run && result == 0 && v < path.count; ++i, ++v)
                result = DrawPathLineto(x[v], y[v]);
        } else {
            // The curve starts at the current point, so only two control points and the end point
            // are passed. The v + 2 test keeps all three within the outline.
            for (unsigned i = 0; i < run && result == 0 && v + 2 < path.count; ++i, v = uint16_t(v + 3))
                result = DrawPathCurveto(&x[v], &y[v]);
        }
        if (result)
            return result;
        if (command & Outline::kLastBit)
            break;
    }
    if (contourOpen && path.closed)
        if (const uint16_t result = DrawPathClose())
            return result;
    return DrawPathStop();
}

uint16_t DrawPolyPathCmds(const EPSOutline& outline, uint32_t colour, uint32_t brush)
{
    // A fill colour of 0 leaves just the outline to be painted.
    const uint32_t colours[2] = {0, colour};
    return DrawEPSOutline(colours, brush, outline);
}

uint16_t DrawPolylistAsPathCmds(const uint32_t* colours, uint32_t brush, const EPSOutline& outline)
{
    return DrawEPSOutline(colours, brush, outline);
}

void DrawCGPathStart(GContext* context)
{
    context->beginPath();
}

void DrawCGPathMoveto(GContext* context, int16_t x, int16_t y)
{
    context->moveTo(x, y);
}

void DrawCGPathLineto(GContext* context, int16_t x, int16_t y)
{
    context->lineTo(x, y);
}

void DrawCGPathCurveto(GContext* context, const int16_t x[3], const int16_t y[3])
{
    context->curveTo(x[0], y[0], x[1], y[1], x[2], y[2]);
}

void DrawCGPathClose(GContext* context)
{
    context->closePath();
}

uint16_t DrawCGPathStop(const uint32_t*, uint32_t, GContext* context)
{
    // An exception from the drawing is reported and turned into 2, so callers see a failure as a
    // result code, as with the device paths.
    try {
        context->drawPath(GContext::DrawingMode::Stroke);
        return 0;
    } catch (...) {
        CReportError::ReportError(__FILE__, __LINE__);
        return kDeviceFailed;
    }
}

uint16_t DrawPolylistAsCGPath(const uint32_t* colours, uint32_t brush, const int16_t* x, const int16_t* y,
                              const uint16_t* counts, uint16_t total, bool closed, GContext* context)
{
    DrawCGPathStart(context);
    // The visitor returns 0 for each polygon, so the walker's result carries nothing and is
    // dropped.
    ForEachPolygon(counts, total, [&](uint32_t first, uint16_t n) -> uint16_t {
        DrawCGPathMoveto(context, x[first], y[first]);
        for (uint32_t i = first + 1; i < first + n; ++i)
            DrawCGPathLineto(context, x[i], y[i]);
        if (closed)
            DrawCGPathClose(context);
        return 0;
    });
    return DrawCGPathStop(colours, brush, context);
}

uint16_t DrawTheCGPolylist(const uint32_t* colours, uint32_t brush, GContext* context)
{
    const Outline& p = ThePolylist();
    // The colours serve only as the test for painting something; the stroke itself does not use
    // them.
    if (!context || NothingToPaint(colours) || p.count == 0)
        return 0;
    return DrawPolylistAsCGPath(colours, brush, p.MappedX(), p.MappedY(), p.polygonCounts.data(), p.count,
                                p.closed != 0, context);
}

QPainterPath ConstructCGPathFromPolylist()
{
    const Outline& p = ThePolylist();
    QPainterPath path;
    // QPainterPath starts with the odd-even rule, so the winding rule has to be set explicitly.
    path.setFillRule(Qt::WindingFill);
    const int16_t* x = p.MappedX();
    const int16_t* y = p.MappedY();
    ForEachPolygon(p.polygonCounts.data(), p.count, [&](uint32_t first, uint16_t n) -> uint16_t {
        path.moveTo(x[first], y[first]);
        for (uint32_t i = first + 1; i < first + n; ++i)
            path.lineTo(x[i], y[i]);
        // FinishPolygon drops the vertex that repeats the first, so the last edge exists only
        // through this close.
        if (p.closed)
            path.closeSubpath();
        return 0;
    });
    return path;
}
