/*
 * Links each polygon's vertices into rings, groups edges that face one way into sides sorted by
 * depth, and cuts polygons to a horizontal band. All of this walks the shared wrap table, which
 * describes just the outline it was last built from. Sides are built and compared on the polylist,
 * so its wrap table comes first, then BuildTheSideArray, then SortTheSideArray. Slicing rebuilds
 * the table for the path workspace, so it must be built again before sides are taken from the
 * sliced polylist.
 */
#include "engine/outline/WrapTables.h"

#include <algorithm>
#include <memory>

#include "engine/core/Calclib.h"
#include "engine/outline/Polylist.h"
#include "engine/outline/VectorWorkspace.h"

namespace {

constexpr uint16_t kNoUpperLimit = 0xFFFF;
constexpr int kMaxCrossings = 50;
constexpr int kMaxSortPasses = 3;
constexpr int kCoincidentNeighbours = 5;

// Calls visit(first, last) for each polygon of the outline.
template <class Visit> void ForEachPolygon(const Outline& outline, Visit&& visit)
{
    // A zero count ends the list, and so does a polygon that would reach past the vertex count, so
    // visitors get no index beyond outline.count.
    uint32_t first = 0;
    for (std::size_t p = 0; p < outline.polygonCounts.size() && outline.polygonCounts[p] != 0; ++p) {
        const uint32_t n = outline.polygonCounts[p];
        if (first + n > outline.count)
            break;
        visit(uint16_t(first), uint16_t(first + n - 1));
        first += n;
    }
}

bool Coincide(const Outline& o, int a, int b)
{
    return o.x[std::size_t(a)] == o.x[std::size_t(b)] && o.y[std::size_t(a)] == o.y[std::size_t(b)];
}

void SettleOrientation(Outline* outline, bool halved)
{
    if (outline->orientation != 0 || outline->count < 3)
        return;
    const Outline& o = *outline;
    const WrapTable& w = TheWrapTable();
    int top = -1;
    // The smallest y is topmost. The scan runs from the end, so a tie keeps the later vertex
    // normally and the earlier one when halved.
    for (int i = o.count - 1; i >= 0; --i) {
        const bool higher = top < 0 || o.y[std::size_t(i)] < o.y[std::size_t(top)];
        const bool tieToLower = halved && top >= 0 && o.y[std::size_t(i)] == o.y[std::size_t(top)];
        if (higher || tieToLower)
            top = i;
    }
    int next = w.successor[std::size_t(top)];
    int previous = w.predecessor[std::size_t(top)];
    if (!halved) {
        // A neighbour on the same point gives no direction, so up to five duplicates are stepped
        // over on either side.
        for (int k = 0; k < kCoincidentNeighbours && Coincide(o, next, top); ++k)
            next = w.successor[std::size_t(next)];
        for (int k = 0; k < kCoincidentNeighbours && Coincide(o, previous, top); ++k)
            previous = w.predecessor[std::size_t(previous)];
    }
    const int shift = halved ? 1 : 0;
    const auto angleTo = [&](int v) {
        // Shifting before subtracting keeps the difference within signed 16 bits: 65535 and 0 give
        // 32767.
        const int32_t dx =
            (int32_t(o.x[std::size_t(v)]) >> shift) - (int32_t(o.x[std::size_t(top)]) >> shift);
        const int32_t dy =
            (int32_t(o.y[std::size_t(v)]) >> shift) - (int32_t(o.y[std::size_t(top)]) >> shift);
        return Calclib::Arctan(Calclib::SaturateSigned(dx), Calclib::SaturateSigned(dy));
    };
    // The sign comes from the order of the two edges' angles at the top vertex. On -1 the table is
    // rebuilt with its links swapped, so that successors turn the same way for both orientations.
    outline->orientation = angleTo(next) >= angleTo(previous) ? -1 : 1;
    if (outline->orientation < 0)
        BuildTheWrapTable(*outline);
}

} // namespace

WrapTable& TheWrapTable()
{
    static const std::unique_ptr<WrapTable> table = std::make_unique<WrapTable>();
    return *table;
}

SideArray& TheSideArray()
{
    static SideArray sides;
    return sides;
}

void BuildTheWrapTable(const Outline& outline)
{
    WrapTable& w = TheWrapTable();
    const bool reversed = outline.orientation < 0;
    // Vertices 4 to 6 link as 4, 5, 6, 4 along the successors, or as 4, 6, 5, 4 when the
    // orientation is negative.
    auto& forward = reversed ? w.predecessor : w.successor;
    auto& backward = reversed ? w.successor : w.predecessor;
    ForEachPolygon(outline, [&](uint16_t first, uint16_t last) {
        for (uint16_t i = first; i <= last; ++i) {
            forward[i] = int16_t(i == last ? first : i + 1);
            backward[i] = int16_t(i == first ? last : i - 1);
        }
    });
}

void BuildSafeWrapTable(Outline* outline)
{
    BuildTheWrapTable(*outline);
    SettleOrientation(outline, false);
}

void BuildSafe64KWrapTable(Outline* outline)
{
    BuildTheWrapTable(*outline);
    SettleOrientation(outline, true);
}

void AddToTheSideArray(uint16_t first, uint16_t last)
{
    SideArray& s = TheSideArray();
    if (s.count < SideArray::kMaxSides)
        s.sides[std::size_t(s.count++)] = Side{first, last};
}

// Walks each ring once and records its runs of visible edges. A run at the start is not recorded
// at once, since it may continue one at the end of the ring; its end is kept in remembered. With
// vertices 0 to 4 and only edges 1-2 and 3-4 hidden, the walk adds (2, 3), then joins the run from
// 4 through 0 to 1 as (4, 1).
void BuildTheSideArray(SegmentVisible visible)
{
    TheSideArray().count = 0;
    const Outline& o = ThePolylist();
    const WrapTable& w = TheWrapTable();
    ForEachPolygon(o, [&](uint16_t first, uint16_t last) {
        bool runOpen = false;
        bool seenHidden = false;
        bool leadingVisible = false;
        uint16_t runStart = first;
        uint16_t remembered = first;
        uint16_t v = first;
        for (int steps = 0; steps <= last - first; ++steps) {
            const uint16_t next = uint16_t(w.successor[v]);
            // Zero-length edges face nowhere, so they neither open nor close a run.
            if (!Coincide(o, v, next)) {
                if (!visible(v, next)) {
                    if (runOpen)
                        AddToTheSideArray(runStart, v);
                    runOpen = false;
                    if (!seenHidden)
                        remembered = v;
                    seenHidden = true;
                } else if (seenHidden) {
                    if (!runOpen)
                        runStart = v;
                    runOpen = true;
                } else {
                    leadingVisible = true;
                }
            }
            v = next;
            if (v == first)
                break;
        }
        // Without a hidden edge the side is the whole ring, written with equal ends. CompareSides
        // returns 0 for such a side, so it is not ordered against others.
        if (!seenHidden)
            AddToTheSideArray(first, first);
        else if (runOpen)
            AddToTheSideArray(runStart, remembered);
        else if (leadingVisible)
            AddToTheSideArray(first, remembered);
    });
}

int CompareSegmentToPoint(uint16_t i, uint16_t j, uint16_t k)
{
    const Outline& o = ThePolylist();
    const int32_t yi = o.y[i], yj = o.y[j], yk = o.y[k];
    if (yi < yk && yj < yk)
        return -1;
    if (yi > yk && yj > yk)
        return 1;
    const int32_t xi = o.x[i], xj = o.x[j], xk = o.x[k];
    // A vertical edge has no single y at k's x, so its upper end decides, reduced to a sign.
    if (xi == xj)
        return std::clamp<int32_t>(std::min(yi, yj) - yk, -1, 1);
    // The product can exceed 32 bits. For an edge from (0, 100) to (200, 300) and a point (50,
    // 120), y is 150 and the result 30: the edge lies below the point. The clamp leaves a value
    // that CompareSides can negate.
    const int64_t y = yi + int64_t(yj - yi) * (xk - xi) / (xj - xi);
    return int(std::clamp<int64_t>(y - yk, INT32_MIN / 2, INT32_MAX / 2));
}

int CompareSides(const Side& a, const Side& b)
{
    const Outline& o = ThePolylist();
    const WrapTable& w = TheWrapTable();
    // Sides are taken to run from right to left along the successors, so a's left end beyond b's
    // right end means they share no x.
    if (o.x[a.last] > o.x[b.first])
        return 0;
    uint16_t ia = a.last;  // a walked rightward, against the successors
    uint16_t ib = b.first; // b walked leftward, along them
    // Bounds the walk in case the links do not lead to the ends of the sides.
    for (int steps = 0; steps < 2 * Outline::kMaxVertices; ++steps) {
        if (ia == a.first || ib == b.last)
            return 0;
        const uint16_t pa = uint16_t(w.predecessor[ia]);
        const uint16_t nb = uint16_t(w.successor[ib]);
        const int32_t aLow = std::min(o.x[ia], o.x[pa]), aHigh = std::max(o.x[ia], o.x[pa]);
        const int32_t bLow = std::min(o.x[ib], o.x[nb]), bHigh = std::max(o.x[ib], o.x[nb]);
        // While the two edges share no x, one side steps on; the first pair that overlaps decides
        // the order of the whole sides.
        if (aHigh < bLow) {
            ia = pa;
            continue;
        }
        if (bHigh < aLow) {
            ib = nb;
            continue;
        }
        for (uint16_t k : {ib, nb})
            if (o.x[k] >= aLow && o.x[k] <= aHigh)
                return CompareSegmentToPoint(ia, pa, k);
        // Here the edge belongs to b and the point to a, so the sign is turned round to keep
        // negative meaning a above b.
        for (uint16_t k : {ia, pa})
            if (o.x[k] >= bLow && o.x[k] <= bHigh)
                return -CompareSegmentToPoint(ib, nb, k);
        return 0;
    }
    return 0;
}

void SortTheSideArray()
{
    SideArray& s = TheSideArray();
    std::array<int, SideArray::kMaxSides> depth{};
    // Puts one side a level behind another. The first time a side serves as the base in a pass,
    // all sides deeper than it move back one to free that level. With depths 1, 0, 0 and side 1
    // found above side 2, side 0 goes to 2 and side 1 to 1.
    const auto deepen = [&](int deeper, int than, bool& raised) {
        if (!raised) {
            for (int k = 0; k < s.count; ++k)
                if (depth[std::size_t(k)] > depth[std::size_t(than)])
                    ++depth[std::size_t(k)];
            raised = true;
        }
        depth[std::size_t(deeper)] = depth[std::size_t(than)] + 1;
    };
    // Sides that overlap in a circle never settle, so the passes are limited; a pass without a
    // change ends the work early.
    for (int pass = 0; pass < kMaxSortPasses; ++pass) {
        bool changed = false;
        std::array<bool, SideArray::kMaxSides> raised{};
        for (int i = 0; i < s.count; ++i)
            for (int j = i + 1; j < s.count; ++j) {
                const int r = CompareSides(s.sides[std::size_t(i)], s.sides[std::size_t(j)]);
                if (r < 0 && depth[std::size_t(j)] >= depth[std::size_t(i)]) {
                    deepen(i, j, raised[std::size_t(i)]);
                    changed = true;
                } else if (r > 0 && depth[std::size_t(i)] >= depth[std::size_t(j)]) {
                    deepen(j, i, raised[std::size_t(j)]);
                    changed = true;
                }
            }
        if (!changed)
            break;
    }
    // Deepest first; equal depths keep their order.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int i = 0; i + 1 < s.count; ++i)
            if (depth[std::size_t(i)] < depth[std::size_t(i + 1)]) {
                std::swap(depth[std::size_t(i)], depth[std::size_t(i + 1)]);
                std::swap(s.sides[std::size_t(i)], s.sides[std::size_t(i + 1)]);
                swapped = true;
            }
    }
}

// A quarter turn with y pointing down: the top right corner (65535, 0) lands on the top left, (0,
// 0).
int AddVertex90Counterclockwise(uint16_t x, uint16_t y)
{
    return AddVertex(y, uint16_t(65535 - x));
}

namespace {

// One run of a polygon's boundary inside the band: it enters across one band edge, passes its inside
// vertices (a successor chain) and leaves across a band edge.
struct Run
{
    // An index is the slice number times 50 plus the position at insertion. Sorting makes the
    // position stale, but dividing by 50 still names the band edge.
    int entry = -1; // crossing indexes
    int exit = -1;
    uint16_t firstVertex = 0;
    uint16_t vertexCount = 0;
};

struct Crossing
{
    uint16_t x = 0;
    bool entry = false;
    int run = -1;
};

struct Slice
{
    uint16_t y = 0;
    std::array<Crossing, kMaxCrossings> crossings{};
    int count = 0;
};

// Finds the runs inside the band and their crossings, sorts the crossings along each band edge,
// then joins the runs into closed polygons. Nothing is reset between calls, so each attempt needs
// a new Slicer.
class Slicer
{
public:
    Slicer(uint16_t low, uint16_t high) : mLow(low), mHigh(high)
    {
        mSlices[0].y = low;
        mSlices[1].y = high;
    }

    int Run(VertexFunction vertex)
    {
        Outline& path = ThePathWorkspace();
        BuildSafe64KWrapTable(&path);
        int result = 0;
        ForEachPolygon(path, [&](uint16_t first, uint16_t last) {
            if (result == 0)
                result = CollectRuns(path, first, last, vertex);
        });
        if (result != 0)
            return result;
        for (Slice& slice : mSlices)
            std::sort(slice.crossings.begin(), slice.crossings.begin() + slice.count,
                      [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        return Stitch(path, vertex);
    }

private:
    // -1 below the band, 0 inside, +1 above.
    int Region(uint16_t y) const
    {
        if (y < mLow)
            return -1;
        // A vertex at low is inside the band and one at high is outside, so bands that share an
        // edge do not both claim it.
        return mHigh != kNoUpperLimit && y >= mHigh ? 1 : 0;
    }
    int SliceOf(int region) const { return region < 0 ? 0 : 1; }

    // Records a crossing of the edge a->b with the band edge on the given side; -1 when dropped.
    int AddCrossing(const Outline& o, uint16_t a, uint16_t b, int side, bool entry, int run)
    {
        Slice& slice = mSlices[std::size_t(side)];
        if (slice.count >= kMaxCrossings)
            return -1;
        const int64_t ya = o.y[a], yb = o.y[b], xa = o.x[a], xb = o.x[b];
        // An edge from (0, 100) to (200, 300) crosses a band edge at y = 150 at x = 50.
        const int64_t x = ya == yb ? xa : xa + (xb - xa) * (int64_t(slice.y) - ya) / (yb - ya);
        const int index = side * kMaxCrossings + slice.count;
        slice.crossings[std::size_t(slice.count++)] = Crossing{Calclib::SaturateUnsigned(x), entry, run};
        return index;
    }

    int CollectRuns(const Outline& o, uint16_t first, uint16_t last, VertexFunction vertex)
    {
        const WrapTable& w = TheWrapTable();
        // Starting from a vertex outside the band means each run is met at its entry, not in its
        // middle.
        int start = -1;
        for (uint16_t i = first; i <= last && start < 0; ++i)
            if (Region(o.y[i]) != 0)
                start = i;
        if (start < 0) {
            // Wholly inside: unchanged.
            uint16_t v = first;
            for (int k = 0; k <= last - first; ++k, v = uint16_t(w.successor[v]))
                if (vertex(o.x[v], o.y[v]) < 0)
                    return -1;
            return FinishPolygon();
        }
        uint16_t v = uint16_t(start);
        int open = -1;
        for (int k = 0; k <= last - first; ++k) {
            const uint16_t n = uint16_t(w.successor[v]);
            const int from = Region(o.y[v]);
            const int to = Region(o.y[n]);
            // In a band from 100 to 200, vertices at y 50, 120, 150 and 250 give a run with two
            // inside vertices, entering at 100 and leaving at 200. The edge back gives a second
            // run without vertices, entering at 200 and leaving at 100.
            if (from != 0 && to == 0) {
                open = NewRun(n);
                mRuns[std::size_t(open)].entry = AddCrossing(o, v, n, SliceOf(from), true, open);
            } else if (from == 0 && to == 0 && open >= 0) {
                ++mRuns[std::size_t(open)].vertexCount;
            } else if (from == 0 && to != 0 && open >= 0) {
                mRuns[std::size_t(open)].exit = AddCrossing(o, v, n, SliceOf(to), false, open);
                open = -1;
            } else if (from != 0 && to != 0 && from != to) {
                const int run = NewRun(n);
                mRuns[std::size_t(run)].vertexCount = 0;
                mRuns[std::size_t(run)].entry = AddCrossing(o, v, n, SliceOf(from), true, run);
                mRuns[std::size_t(run)].exit = AddCrossing(o, v, n, SliceOf(to), false, run);
            }
            v = n;
        }
        return 0;
    }

    int NewRun(uint16_t firstVertex)
    {
        if (mRunCount >= int(mRuns.size()))
            mRunCount = int(mRuns.size()) - 1; // runs beyond the crossings' room cannot be joined anyway
        mRuns[std::size_t(mRunCount)] = ::Run{-1, -1, firstVertex, 1};
        return mRunCount++;
    }

    // The run's exit crossing and the crossing paired with it along its band edge (pairs in sorted
    // order); null when either is missing. Crossings are found by run, as sorting moved them.
    std::pair<const Crossing*, const Crossing*> ExitAndPartner(const ::Run& run, int runIndex) const
    {
        if (run.exit < 0)
            return {nullptr, nullptr};
        const Slice& slice = mSlices[std::size_t(run.exit / kMaxCrossings)];
        for (int k = 0; k < slice.count; ++k) {
            const Crossing& c = slice.crossings[std::size_t(k)];
            if (c.run == runIndex && !c.entry) {
                // Positions 0 and 1 pair up, then 2 and 3, since the stretches of band edge inside
                // the polygons lie between such pairs. An odd crossing at the end has no partner.
                const int pair = k ^ 1;
                return {&c, pair < slice.count ? &slice.crossings[std::size_t(pair)] : nullptr};
            }
        }
        return {nullptr, nullptr};
    }

    const Crossing* EntryOf(int runIndex) const
    {
        for (const Slice& slice : mSlices)
            for (int k = 0; k < slice.count; ++k)
                if (slice.crossings[std::size_t(k)].run == runIndex && slice.crossings[std::size_t(k)].entry)
                    return &slice.crossings[std::size_t(k)];
        return nullptr;
    }

    uint16_t SliceY(const Crossing* c) const
    {
        const Slice& lower = mSlices[0];
        // A crossing holds no y, so the slice that stores it tells the band edge. The pointer has
        // to point into mSlices.
        return c >= lower.crossings.data() && c < lower.crossings.data() + kMaxCrossings ? mSlices[0].y
                                                                                         : mSlices[1].y;
    }

    // Follows a run from entry to exit, then goes along the band edge to the run entering at the
    // partner crossing, until it is back at the first. In the example in CollectRuns, the exit at
    // 200 leads to the second run and its exit at 100 leads back, giving one polygon of six
    // vertices. Vertices added before a failure stay in the polylist until BuildSlicedPolylist
    // clears them.
    int Stitch(const Outline& o, VertexFunction vertex)
    {
        const WrapTable& w = TheWrapTable();
        std::array<bool, 2 * kMaxCrossings> used{};
        for (int r0 = 0; r0 < mRunCount; ++r0) {
            if (used[std::size_t(r0)])
                continue;
            for (int r = r0;;) {
                used[std::size_t(r)] = true;
                const ::Run& run = mRuns[std::size_t(r)];
                const Crossing* entry = EntryOf(r);
                const auto [exit, partner] = ExitAndPartner(run, r);
                if (!entry || !exit || !partner || !partner->entry)
                    return 1;
                if (vertex(entry->x, SliceY(entry)) < 0)
                    return -1;
                uint16_t v = run.firstVertex;
                for (uint16_t k = 0; k < run.vertexCount; ++k, v = uint16_t(w.successor[v]))
                    if (vertex(o.x[v], o.y[v]) < 0)
                        return -1;
                if (vertex(exit->x, SliceY(exit)) < 0)
                    return -1;
                r = partner->run;
                if (r == r0)
                    break;
                if (used[std::size_t(r)])
                    return 1;
            }
            if (FinishPolygon() < 0)
                return -1;
        }
        return 0;
    }

    uint16_t mLow;
    uint16_t mHigh;
    std::array<Slice, 2> mSlices;
    std::array<::Run, 2 * kMaxCrossings> mRuns{};
    int mRunCount = 0;
};

} // namespace

int AttemptSlicedPolylist(uint16_t low, uint16_t high, VertexFunction vertex)
{
    return Slicer(low, high).Run(vertex);
}

int BuildSlicedPolylist(uint16_t low, uint16_t high, uint16_t code, VertexFunction vertex)
{
    if (low > high)
        std::swap(low, high);
    VectorWorkspace& w = TheVectorWorkspace();
    const uint16_t savedX = w.vectorXScale, savedY = w.vectorYScale;
    int result = 0;
    for (;;) {
        StartPolylist(code);
        // The vertices come out in wrap-table order, which turns one way, so the result's
        // orientation is already known.
        w.polylist.orientation = 1;
        result = AttemptSlicedPolylist(low, high, vertex);
        if (result == 0)
            break;
        StartPolylist(code);
        // A smaller scale can cure an overflow (-1) but not crossings that fail to pair up (1), so
        // only an overflow is retried, until the scale can shrink no further.
        if (result > 0 || !DecrementVectorScale())
            break;
    }
    w.vectorXScale = savedX;
    w.vectorYScale = savedY;
    return result;
}
