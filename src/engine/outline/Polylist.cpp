/*
 * Replaces the curves of a path with straight steps fine enough for the current vector scales and
 * collects the vertices as counted polygons. BuildThePathPolylist drives this: StartPolylist
 * resets the target, WalkPath decodes the command bytes and feeds AddVertex and AddCurve, and
 * FinishPolygon completes closed polygons. They share the vector workspace, which holds the
 * polylist, the scales and the first and last points of the open polygon, so StartPolylist must
 * run before vertices are added. When the vertex limit is hit, the scales are lowered and the
 * whole path is flattened again.
 */
#include "engine/outline/Polylist.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Calclib.h"
#include "engine/outline/VectorMapping.h"
#include "engine/outline/VectorWorkspace.h"

namespace {

// 64 bits because the products outgrow 32: a doubled distance of up to 131070 times a scale of up
// to 65535 is about 8.6 billion.
struct Point
{
    int64_t x;
    int64_t y;
};

// The point at t/256 of the curve, on unsigned coordinates.
Point BezierAt(const Point c[4], int t)
{
    // The ends are returned exactly, and the table has no row for them: the index t - 1 would be
    // -1 at t = 0, and 256 - t - 1 would be -1 at t = 256.
    if (t <= 0)
        return c[0];
    if (t >= 256)
        return c[3];
    // The weights of the last two points at t are those of the first two at 256 - t, so one table
    // serves both ends. At t = 64 the rows are 63 and 191.
    const auto& near = Calclib::bezierPointBlendingTable[std::size_t(t - 1)];
    const auto& far = Calclib::bezierPointBlendingTable[std::size_t(256 - t - 1)];
    const auto blend = [&](int64_t p0, int64_t p1, int64_t p2, int64_t p3) {
        // The weights are in units of 1/65536; adding 0x8000 rounds to the nearest whole
        // coordinate.
        return (p0 * near[0] + p1 * near[1] + p2 * far[1] + p3 * far[0] + 0x8000) >> 16;
    };
    return {blend(c[0].x, c[1].x, c[2].x, c[3].x), blend(c[0].y, c[1].y, c[2].y, c[3].y)};
}

// Chooses curve parameters by halving: a stretch whose middle lies close to its chord's midpoint
// becomes one line, otherwise it is split. The scales are copied at construction, but the curve is
// held by pointer and must outlive the flattener.
class CurveFlattener
{
public:
    explicit CurveFlattener(const Point curve[4]) : mCurve(curve)
    {
        const VectorWorkspace& w = TheVectorWorkspace();
        mXScale = w.vectorXScale;
        mYScale = w.vectorYScale;
    }

    // Fills the kept parameters in order; returns their count.
    int Flatten(int kept[256])
    {
        mKept = kept;
        mCount = 0;
        // The midpoint is always kept; when the quarter point lies on its chord too, the curve is straight.
        if (!Far(0, 256) && !Far(0, 128))
            return 0;
        // Left half, 128, right half: this order leaves the parameters ascending, which AddCurve
        // relies on. They are distinct whole numbers from 1 to 255, so 256 places are enough.
        Examine(0, 128);
        mKept[mCount++] = 128;
        Examine(128, 256);
        return mCount;
    }

private:
    bool Beyond(const Point& p, const Point& a, const Point& b) const
    {
        // Doubling p avoids halving a + b, which would lose half a unit: p = 10, a = 4, b = 13
        // gives 3, standing for 1.5.
        const int64_t dx = std::llabs(2 * p.x - a.x - b.x);
        const int64_t dy = std::llabs(2 * p.y - a.y - b.y);
        // Twice the distance from the chord's midpoint against curveScalar / scale.
        return dx * mXScale > 2 * int64_t(VectorWorkspace::curveScalar) ||
               dy * mYScale > 2 * int64_t(VectorWorkspace::curveScalar);
    }
    bool Far(int a, int b) const
    {
        return Beyond(BezierAt(mCurve, (a + b) / 2), BezierAt(mCurve, a), BezierAt(mCurve, b));
    }
    void Examine(int a, int b)
    {
        // Widths halve from 128 down to 1, where no whole parameter is left between a and b, so
        // the recursion is bounded.
        if (b - a < 2 || !Far(a, b))
            return;
        const int m = (a + b) / 2;
        Examine(a, m);
        mKept[mCount++] = m;
        Examine(m, b);
    }

    const Point* mCurve;
    uint16_t mXScale = 0;
    uint16_t mYScale = 0;
    int* mKept = nullptr;
    int mCount = 0;
};

// Adds the path workspace's vertices and curves to the polylist; 0 or -1 at the vertex limit.
int WalkPath(const Outline& path)
{
    unsigned v = 0;
    for (uint16_t c = 0; c < path.commandCount; ++c) {
        const uint8_t command = path.commands[c];
        if (command & Outline::kMoveBit) {
            // This must come before the flag is cleared below, because FinishPolygon does nothing
            // once polygonStarted is false.
            if (path.closed && FinishPolygon() < 0)
                return -1;
            // Open paths skip FinishPolygon, so the flag is cleared here to make AddVertex begin a
            // new polygon.
            TheVectorWorkspace().polygonStarted = false;
            // Running out of path vertices ends the walk with 0 and keeps what was added; only the
            // vertex limit gives -1, which makes the caller retry.
            if (v >= path.count || AddVertex(path.x[v], path.y[v]) < 0)
                return v >= path.count ? 0 : -1;
            ++v;
        }
        const unsigned run = command & Outline::kRunMask;
        if (command & Outline::kStraightBit) {
            for (unsigned i = 0; i < run && v < path.count; ++i, ++v)
                if (AddVertex(path.x[v], path.y[v]) < 0)
                    return -1;
        } else {
            // The curve starts at the vertex used last, v - 1, hence the test v > 0.
            for (unsigned i = 0; i < run && v + 2 < path.count && v > 0; ++i, v += 3)
                if (AddCurve(path.x[v - 1], path.y[v - 1], path.x[v], path.y[v], path.x[v + 1], path.y[v + 1],
                             path.x[v + 2], path.y[v + 2]) < 0)
                    return -1;
        }
        if (command & Outline::kLastBit)
            break;
    }
    if (path.closed && FinishPolygon() < 0)
        return -1;
    TheVectorWorkspace().polygonStarted = false;
    return 0;
}

} // namespace

void StartPolylist(uint16_t code)
{
    VectorWorkspace& w = TheVectorWorkspace();
    Outline& p = w.polylist;
    p.count = 0;
    p.contours = 0;
    p.polygonCounts[0] = 0;
    p.closed = 1;
    p.orientation = 0;
    w.polygonStarted = false;
    w.lineBreakingXScale = 0;
    w.lineBreakingYScale = 0;
    // A non-zero line-breaking scale makes AddVertex split long edges. Mapping moves vertices
    // only, so an unsplit edge would stay straight under a curved mapping.
    if (code == 2) {
        w.lineBreakingXScale = w.vectorXScale;
        w.lineBreakingYScale = w.vectorYScale;
    } else if (code == 1 && MappingCurvy()) {
        w.lineBreakingXScale = w.vectorXScale;
    }
}

int AddVertex(uint16_t x, uint16_t y)
{
    VectorWorkspace& w = TheVectorWorkspace();
    Outline& p = w.polylist;
    int64_t n = 0;
    if (!w.polygonStarted) {
        // The second test keeps a place after the new polygon's count for the 0 that ends the
        // list.
        if (p.count + 1 > Outline::kMaxVertices || p.contours + 1 >= int(p.polygonCounts.size()))
            return -1;
        p.polygonCounts[p.contours] = 0;
        p.polygonCounts[p.contours + 1] = 0;
        ++p.contours;
        w.polygonStarted = true;
        w.firstPointX = x;
        w.firstPointY = y;
    } else if (w.lineBreakingXScale || w.lineBreakingYScale) {
        const int64_t dx = std::llabs(int64_t(x / 2) - w.lastPointX / 2) * 2;
        const int64_t dy = std::llabs(int64_t(y / 2) - w.lastPointY / 2) * 2;
        // About one extra vertex per 10 scaled units. With dx = 32768 and a scale of 1000 the edge
        // is 500 units long, and (500 - 1) / 10 gives 49 vertices, so 50 steps of 10. An edge of
        // exactly 10 units is not split.
        const int64_t nx = (dx * w.lineBreakingXScale / 65536 - 1) / 10;
        const int64_t ny = (dy * w.lineBreakingYScale / 65536 - 1) / 10;
        n = std::max<int64_t>({nx, ny, 0});
    }
    // Room for the whole run is checked before anything is written, so a failing call leaves
    // vertices and counts unchanged.
    if (p.count + n + 1 > Outline::kMaxVertices)
        return -1;
    if (n > 0) {
        // Intermediate vertices at equal steps, in 16.16 and rounded.
        const int64_t x0 = int64_t(w.lastPointX) << 16;
        const int64_t y0 = int64_t(w.lastPointY) << 16;
        const int64_t sx = ((int64_t(x) << 16) - x0) / (n + 1);
        const int64_t sy = ((int64_t(y) << 16) - y0) / (n + 1);
        for (int64_t i = 1; i <= n; ++i) {
            p.x[p.count] = uint16_t((x0 + sx * i + 0x8000) >> 16);
            p.y[p.count] = uint16_t((y0 + sy * i + 0x8000) >> 16);
            ++p.count;
        }
    }
    p.x[p.count] = x;
    p.y[p.count] = y;
    ++p.count;
    p.polygonCounts[p.contours - 1] = uint16_t(p.polygonCounts[p.contours - 1] + n + 1);
    w.lastPointX = x;
    w.lastPointY = y;
    return 0;
}

int FinishPolygon()
{
    VectorWorkspace& w = TheVectorWorkspace();
    if (!w.polygonStarted)
        return 0;
    Outline& p = w.polylist;
    // The closing edge goes through AddVertex so that line breaking splits it like the others. A
    // square of 4 vertices grows to 5 here and drops back to 4 below, keeping any intermediate
    // vertices.
    if ((w.lastPointX != w.firstPointX || w.lastPointY != w.firstPointY) &&
        AddVertex(w.firstPointX, w.firstPointY) < 0)
        return -1;
    w.polygonStarted = false;
    // The closing vertex duplicates the first.
    --p.count;
    uint16_t& n = p.polygonCounts[p.contours - 1];
    // A polygon of a single vertex falls to 0 and is removed, which leaves its 0 count as the end
    // of the list.
    if (--n == 0)
        p.polygonCounts[--p.contours] = 0;
    return 0;
}

int AddCurve(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t x3,
             uint16_t y3)
{
    const Point curve[4] = {{x0, y0}, {x1, y1}, {x2, y2}, {x3, y3}};
    int kept[256];
    const int count = CurveFlattener(curve).Flatten(kept);
    for (int i = 0; i < count; ++i) {
        const Point q = BezierAt(curve, kept[i]);
        // Vertices added before a failure stay in the polylist; BuildThePathPolylist discards them
        // by starting over.
        if (AddVertex(Calclib::SaturateUnsigned(q.x), Calclib::SaturateUnsigned(q.y)) < 0)
            return -1;
    }
    return AddVertex(x3, y3);
}

int BuildThePathPolylist(uint16_t code)
{
    const Outline& path = ThePathWorkspace();
    Outline& polylist = ThePolylist();
    for (;;) {
        // Restarting empties the polylist and takes the line-breaking scales from the shrunk
        // vector scales. It also resets closed and orientation, so these are copied from the path
        // afterwards.
        StartPolylist(code);
        polylist.closed = path.closed;
        polylist.orientation = path.orientation;
        if (WalkPath(path) == 0)
            return 0;
        if (!DecrementVectorScale()) {
            StartPolylist(0);
            return -1;
        }
    }
}

int BuildThePolylistFullScale()
{
    VectorWorkspace& w = TheVectorWorkspace();
    // Flattening may shrink the scales, so they are saved first and put back on success and
    // failure alike.
    const uint16_t savedX = w.vectorXScale;
    const uint16_t savedY = w.vectorYScale;
    w.vectorXScale = VectorWorkspace::kFullScale;
    w.vectorYScale = VectorWorkspace::kFullScale;
    const int result = BuildThePathPolylist(0);
    w.vectorXScale = savedX;
    w.vectorYScale = savedY;
    return result;
}

void CopyPolylistToAlternate()
{
    VectorWorkspace& w = TheVectorWorkspace();
    // The path member doubles as the alternate store, so the path it held is lost.
    w.path = w.polylist;
}

void CopyAlternateToPolylist()
{
    VectorWorkspace& w = TheVectorWorkspace();
    w.polylist = w.path;
}

bool DecrementVectorScale()
{
    VectorWorkspace& w = TheVectorWorkspace();
    if (w.vectorXScale < 8 && w.vectorYScale < 8)
        return false;
    // Rounding down makes any non-zero scale smaller, as in 1000, 875, 765, so the retries in
    // BuildThePathPolylist come to an end. A line-breaking scale of 0 stays 0, which keeps line
    // breaking off.
    const auto shrink = [](uint16_t& s) { s = uint16_t(uint32_t(s) * 7 / 8); };
    shrink(w.vectorXScale);
    shrink(w.vectorYScale);
    shrink(w.lineBreakingXScale);
    shrink(w.lineBreakingYScale);
    return true;
}
