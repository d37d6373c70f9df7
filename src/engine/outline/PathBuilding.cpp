/*
 * Builds an outline step by step from signed coordinates, packing its segments into command bytes.
 * BuildPathOrigin and BuildPathExtents store the box in the shared VectorWorkspace and have to be
 * called before any move, line, curve or arc, since those normalise against it. After
 * BuildPathStart the drawing calls grow one run in the outline's current byte, and a finished run
 * goes to the command list; BuildPathEnd stores the last one. BuildPathDapTo and BuildPathAppend
 * instead add whole encoded paths to that list.
 */
#include "engine/outline/PathBuilding.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Calclib.h"
#include "engine/dap/ByteCursor.h"
#include "engine/entry/TypeResult.h"
#include "engine/outline/VectorWorkspace.h"

namespace {

// Turns a coordinate into a fraction of the box: origin 100, extent 200 and v 150 give 50 * 65536
// / 200 = 16384. The far edge would give 65536, hence the saturation; points before the origin
// give 0. With negate the box runs the other way, so v 50 gives 16384 as well.
uint16_t Normalise(int32_t v, int16_t origin, uint16_t extent, bool negate)
{
    int64_t d = int64_t(v) - origin;
    if (negate)
        d = -d;
    if (d <= 0 || extent == 0)
        return 0;
    return Calclib::SaturateUnsigned(d * 65536 / extent);
}

bool IsLoneMove(uint8_t command)
{
    return command == Outline::kMoveBit;
}

// Stores a finished run's command byte.
uint16_t StoreCommand(Outline* o, uint8_t command)
{
    if (o->commandCount >= Outline::kMaxCommands)
        return TYPERESULT_TOO_MANY_PATH_KINDS;
    o->commands[o->commandCount++] = command;
    return 0;
}

// A contour is counted when it is finished, by the next move or by BuildPathEnd.
uint16_t CountContour(Outline* o)
{
    if (o->contours >= Outline::kMaxContours)
        return TYPERESULT_TOO_MANY_SUBPATHS;
    ++o->contours;
    return 0;
}

// Continues the run in progress or starts a new one of the given kind (straight or Bezier).
uint16_t ExtendRun(Outline* o, bool straight)
{
    const uint8_t current = o->current;
    if (current == 0)
        return TYPERESULT_MALFORMED_PATH;
    const uint8_t kindBit = straight ? Outline::kStraightBit : 0;
    if (IsLoneMove(current)) {
        o->current = uint8_t(Outline::kMoveBit | kindBit | 1);
        return 0;
    }
    const uint8_t run = current & Outline::kRunMask;
    // A run stops at 31 because one more would carry out of the five count bits into kStraightBit.
    // Lines after a move go 0x61, 0x62 up to 0x7F; the next line stores that byte and starts 0x21.
    if ((current & Outline::kStraightBit) == kindBit && run < Outline::kMaxRun) {
        ++o->current;
        return 0;
    }
    if (const uint16_t result = StoreCommand(o, current))
        return result;
    o->current = uint8_t(kindBit | 1);
    return 0;
}

} // namespace

void BuildPathOrigin(int16_t x, int16_t y)
{
    VectorWorkspace& w = TheVectorWorkspace();
    w.buildOriginX = x;
    w.buildOriginY = y;
}

void BuildPathExtents(int16_t width, int16_t height)
{
    VectorWorkspace& w = TheVectorWorkspace();
    w.buildNegationX = width < 0;
    w.buildNegationY = height < 0;
    w.buildExtentX = Calclib::Abs(width);
    w.buildExtentY = Calclib::Abs(height);
}

uint16_t BuildNormaliseX(int32_t x)
{
    const VectorWorkspace& w = TheVectorWorkspace();
    return Normalise(x, w.buildOriginX, w.buildExtentX, w.buildNegationX);
}

uint16_t BuildNormaliseY(int32_t y)
{
    const VectorWorkspace& w = TheVectorWorkspace();
    return Normalise(y, w.buildOriginY, w.buildExtentY, w.buildNegationY);
}

// Only counts and flags are reset; the arrays keep their old values, which the counts put out of
// reach.
void BuildPathStart(Outline* outline)
{
    outline->count = 0;
    outline->contours = 0;
    outline->commandCount = 0;
    outline->current = 0;
    outline->closed = 1;
    outline->orientation = 0;
}

uint16_t BuildPathVertex(Outline* outline, uint16_t x, uint16_t y)
{
    if (outline->count >= Outline::kMaxVertices)
        return TYPERESULT_TOO_MANY_VERTICES;
    outline->x[outline->count] = x;
    outline->y[outline->count] = y;
    ++outline->count;
    return 0;
}

uint16_t BuildTolPathVertex(Outline* outline, uint16_t x, uint16_t y, uint16_t tolerance)
{
    if (const uint16_t result = BuildPathVertex(outline, x, y))
        return result;
    // Two points are close when they share a cell of 2^shift units: with tolerance 4, x of 1000
    // and 1005 both give 62 and match, while 1005 and 1010 give 62 and 63 and do not. The mask
    // keeps the shift below the width of an int.
    const unsigned shift = tolerance & 31;
    const uint16_t n = outline->count;
    // The run already had more than three segments before this one.
    if ((outline->current & Outline::kRunMask) > 4 && n >= 3 &&
        (outline->x[n - 2] >> shift) == (outline->x[n - 3] >> shift) &&
        (outline->y[n - 2] >> shift) == (outline->y[n - 3] >> shift)) {
        // The older of the two close points is dropped and the new vertex is kept. Vertex count
        // and run count go down together, or the command bytes would no longer match the vertices.
        outline->x[n - 3] = outline->x[n - 2];
        outline->y[n - 3] = outline->y[n - 2];
        outline->x[n - 2] = outline->x[n - 1];
        outline->y[n - 2] = outline->y[n - 1];
        --outline->count;
        --outline->current;
    }
    return 0;
}

uint16_t BuildPathMoveTo(Outline* outline, int16_t x, int16_t y)
{
    const uint16_t nx = BuildNormaliseX(x);
    const uint16_t ny = BuildNormaliseY(y);
    // A move straight after a move just replaces the point, so no empty contour is left behind.
    if (IsLoneMove(outline->current)) {
        outline->x[outline->count - 1] = nx;
        outline->y[outline->count - 1] = ny;
        return 0;
    }
    if (outline->count >= Outline::kMaxVertices)
        return TYPERESULT_TOO_MANY_VERTICES;
    if (outline->current != 0) {
        if (const uint16_t result = CountContour(outline))
            return result;
        if (const uint16_t result = StoreCommand(outline, outline->current))
            return result;
    }
    outline->current = Outline::kMoveBit;
    return BuildPathVertex(outline, nx, ny);
}

uint16_t BuildPathLineTo(Outline* outline, int16_t x, int16_t y, uint16_t tolerance)
{
    // Checked before ExtendRun, so that a full outline does not get a segment counted without its
    // vertex.
    if (outline->count >= Outline::kMaxVertices)
        return TYPERESULT_TOO_MANY_VERTICES;
    if (const uint16_t result = ExtendRun(outline, true))
        return result;
    return BuildTolPathVertex(outline, BuildNormaliseX(x), BuildNormaliseY(y), tolerance);
}

uint16_t BuildPathCurveTo(Outline* outline, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3,
                          int16_t y3)
{
    if (outline->count + 3 > Outline::kMaxVertices)
        return TYPERESULT_TOO_MANY_VERTICES;
    if (const uint16_t result = ExtendRun(outline, false))
        return result;
    // Room for all three was checked above, so the first two results can be ignored.
    BuildPathVertex(outline, BuildNormaliseX(x1), BuildNormaliseY(y1));
    BuildPathVertex(outline, BuildNormaliseX(x2), BuildNormaliseY(y2));
    return BuildPathVertex(outline, BuildNormaliseX(x3), BuildNormaliseY(y3));
}

// Adds an elliptical arc as Bezier curves, split at the quadrant borders. Angles have 65536 units
// to the turn, and the arc runs towards growing angles.
uint16_t BuildPathArcTo(Outline* outline, int16_t cx, int16_t cy, int16_t rx, int16_t ry, uint16_t startAngle,
                        uint16_t endAngle)
{
    using namespace Calclib;
    const auto pointAt = [&](Angle a) {
        return APoint{SaturateSigned(cx + (int32_t(rx) * Cos(a)) / 16384),
                      SaturateSigned(cy + (int32_t(ry) * Sin(a)) / 16384)};
    };
    // The subtraction wraps: from 0xC000 to 0x4000 is 0x8000, half a turn. Equal angles mean a
    // full turn, not an empty arc.
    uint32_t sweep = uint16_t(endAngle - startAngle);
    if (sweep == 0)
        sweep = 0x10000;
    // In a run already under way no line to the arc's start is added; the first curve leaves from
    // the last vertex.
    if (outline->current == 0 || IsLoneMove(outline->current)) {
        const APoint start = pointAt(startAngle);
        if (const uint16_t result = BuildPathMoveTo(outline, start.x, start.y))
            return result;
    }
    uint32_t a = startAngle;
    const uint32_t end = startAngle + sweep;
    while (a < end) {
        // An arc from 0x2000 to 0x6000 becomes two pieces, meeting at 0x4000. The 32-bit angle can
        // pass 0x10000 without wrapping, which the loop condition relies on.
        const uint32_t b = std::min<uint32_t>((a & ~0x3FFFu) + 0x4000, end);
        // A full quarter gives 16384 * 9 / 16 = 9216, a handle of 0.5625 of the radius, close to
        // the 0.5523 usual for a circle; a radius of 1600 gets 900.
        const int32_t u = int32_t(b - a) * 9 / 16;
        const int32_t lx = int32_t(rx) * u / 16384;
        const int32_t ly = int32_t(ry) * u / 16384;
        const APoint p0 = pointAt(Angle(a));
        const APoint p3 = pointAt(Angle(b));
        const Angle a90 = Angle(a + kQuarterTurn);
        const Angle b90 = Angle(b - kQuarterTurn);
        const int16_t c1x = SaturateSigned(p0.x + lx * Cos(a90) / 16384);
        const int16_t c1y = SaturateSigned(p0.y + ly * Sin(a90) / 16384);
        const int16_t c2x = SaturateSigned(p3.x + lx * Cos(b90) / 16384);
        const int16_t c2y = SaturateSigned(p3.y + ly * Sin(b90) / 16384);
        if (const uint16_t result = BuildPathCurveTo(outline, c1x, c1y, c2x, c2y, p3.x, p3.y))
            return result;
        a = b;
    }
    return 0;
}

uint16_t BuildPathEnd(Outline* outline)
{
    const uint8_t current = outline->current;
    outline->current = 0;
    if (current == 0)
        return 0;
    // A trailing move draws nothing, so its vertex is taken back and the last bit goes to the
    // command stored before it.
    if (IsLoneMove(current)) {
        --outline->count;
        if (outline->commandCount > 0)
            outline->commands[outline->commandCount - 1] |= Outline::kLastBit;
        return 0;
    }
    if (const uint16_t result = CountContour(outline))
        return result;
    return StoreCommand(outline, uint8_t(current | Outline::kLastBit));
}

// Appends an encoded path: a big-endian vertex count, three bytes for each vertex, then kind bytes
// up to the one with kLastBit. The checks count on local copies, so a refused path leaves the
// outline untouched. It expects no run in progress, as current is cleared and not stored.
uint16_t BuildPathDapTo(Outline* outline, std::span<const uint8_t> dapPath)
{
    ByteCursor in(dapPath);
    uint16_t n = 0;
    if (!in.BE16(&n))
        return TYPERESULT_MALFORMED_PATH;
    if (outline->count + n > Outline::kMaxVertices)
        return TYPERESULT_TOO_MANY_VERTICES;
    std::span<const uint8_t> packed;
    if (!in.Take(std::size_t(n) * 3, &packed))
        return TYPERESULT_MALFORMED_PATH;

    // Check the kind bytes before touching the outline.
    uint32_t vertices = 0;
    uint16_t contours = outline->contours;
    uint16_t commandCount = outline->commandCount;
    const std::size_t firstKind = in.Position();
    bool ended = false;
    for (uint8_t kind = 0; !ended;) {
        if (!in.U8(&kind))
            return TYPERESULT_MALFORMED_PATH;
        const unsigned run = kind & Outline::kRunMask;
        const bool move = (kind & Outline::kMoveBit) != 0;
        // The first kind must be a move, and only a move may have an empty run. A vertex count of
        // 0 therefore fails, since the move needs a vertex.
        if ((!move && run == 0) || (!move && in.Position() == firstKind + 1))
            return TYPERESULT_MALFORMED_PATH;
        if (commandCount >= Outline::kMaxCommands)
            return TYPERESULT_TOO_MANY_PATH_KINDS;
        ++commandCount;
        if (move) {
            if (contours >= Outline::kMaxContours)
                return TYPERESULT_TOO_MANY_SUBPATHS;
            ++contours;
            ++vertices;
        }
        // A curve takes three vertices: 0x63 is a move and three lines, 4 vertices, while 0x42 is
        // a move and two curves, 7.
        vertices += (kind & Outline::kStraightBit) ? run : 3 * run;
        if (vertices > n)
            return TYPERESULT_MALFORMED_PATH;
        ended = (kind & Outline::kLastBit) != 0;
    }
    if (vertices != n)
        return TYPERESULT_MALFORMED_PATH;

    Calclib::ExpandPathVertices(&outline->x[outline->count], &outline->y[outline->count], n, packed.data());
    outline->count = uint16_t(outline->count + n);
    // The old end is no longer the end; the copied kinds bring their own last bit.
    if (outline->commandCount > 0)
        outline->commands[outline->commandCount - 1] &= uint8_t(~Outline::kLastBit);
    std::copy(dapPath.begin() + std::ptrdiff_t(firstKind), dapPath.begin() + std::ptrdiff_t(in.Position()),
              outline->commands.begin() + outline->commandCount);
    outline->commandCount = commandCount;
    outline->contours = contours;
    outline->current = 0;
    return 0;
}

// Copies stored commands only, so the added path must have been ended. The limits are checked
// before anything is written.
uint16_t BuildPathAppend(Outline* outline, const Outline& path)
{
    if (outline->count + path.count > Outline::kMaxVertices)
        return TYPERESULT_TOO_MANY_VERTICES;
    if (outline->commandCount + path.commandCount > Outline::kMaxCommands)
        return TYPERESULT_TOO_MANY_PATH_KINDS;
    if (outline->contours + path.contours > Outline::kMaxContours)
        return TYPERESULT_TOO_MANY_SUBPATHS;
    // Appending an empty path must leave the last bit where it is.
    if (outline->commandCount > 0 && path.commandCount > 0)
        outline->commands[outline->commandCount - 1] &= uint8_t(~Outline::kLastBit);
    std::copy_n(path.x.begin(), path.count, outline->x.begin() + outline->count);
    std::copy_n(path.y.begin(), path.count, outline->y.begin() + outline->count);
    std::copy_n(path.commands.begin(), path.commandCount, outline->commands.begin() + outline->commandCount);
    outline->count = uint16_t(outline->count + path.count);
    outline->commandCount = uint16_t(outline->commandCount + path.commandCount);
    outline->contours = uint16_t(outline->contours + path.contours);
    return 0;
}

void BuildRectanglePath(Outline* outline, uint16_t insetX, uint16_t insetY)
{
    BuildPathStart(outline);
    const uint16_t left = insetX, top = insetY;
    const uint16_t right = uint16_t(65535 - insetX), bottom = uint16_t(65535 - insetY);
    const uint16_t xs[4] = {left, right, right, left};
    const uint16_t ys[4] = {top, top, bottom, bottom};
    for (int i = 0; i < 4; ++i) {
        outline->x[i] = xs[i];
        outline->y[i] = ys[i];
    }
    outline->count = 4;
    // One byte, 0xE3, holds the move and three lines; the fourth side is left to the closed flag
    // set by BuildPathStart.
    outline->commands[0] = Outline::kLastBit | Outline::kMoveBit | Outline::kStraightBit | 3;
    outline->commandCount = 1;
    outline->contours = 1;
    outline->orientation = 1;
}
