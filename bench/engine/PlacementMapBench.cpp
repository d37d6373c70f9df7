// Mapping unit-square content through a turned, skewed placement, beside QTransform doing the same
// affine map on the same points in floating point, point by point and as one polygon (the target).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include <QPointF>
#include <QPolygonF>
#include <QTransform>

#include "engine/core/CalclibPlacement.h"
#include "engine/core/PlacementMapper.h"

namespace {

constexpr std::size_t kPoints = 1000000;

struct Points
{
    std::vector<int16_t> u;
    std::vector<int16_t> v;
    std::vector<QPointF> unit;
};

const Points& SourcePoints()
{
    static const Points points = [] {
        Points p;
        std::mt19937 random(42);
        std::uniform_int_distribution<int> word(0, 0xFFFF);
        for (std::size_t i = 0; i < kPoints; ++i) {
            p.u.push_back(int16_t(word(random)));
            p.v.push_back(int16_t(word(random)));
            p.unit.emplace_back(uint16_t(p.u.back()) / 65535.0, uint16_t(p.v.back()) / 65535.0);
        }
        return p;
    }();
    return points;
}

Placement TurnedSkewedPlacement()
{
    Placement p;
    p.length = 6000;
    p.breadth = 2500;
    p.pivot = APoint{1200, -800};
    p.baselineAngle = 0x1555; // 30 degrees
    p.skew = 0x071C;          // 10 degrees
    return p;
}

// The affine map that takes the unit square to the placement's corners.
QTransform EquivalentTransform(const Placement& placement)
{
    APoint c[4];
    Calclib::QuadPlacement(c, placement);
    return QTransform(c[1].x - c[0].x, c[1].y - c[0].y, c[2].x - c[0].x, c[2].y - c[0].y, c[0].x, c[0].y);
}

void SetPerPointCounter(benchmark::State& state)
{
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kPoints));
    state.counters["time_per_point"] = benchmark::Counter(
        double(kPoints), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void MapThroughPlacement(benchmark::State& state, const Placement& placement)
{
    // The mapper works in place: each run maps what the run before left, so that, like the batch
    // map, a run reads the points once and writes them once (the word-sized maps cost the same
    // whatever the values).
    std::vector<int16_t> x = SourcePoints().u;
    std::vector<int16_t> y = SourcePoints().v;
    PlacementMapper map;
    map.SetUp(placement);
    for (auto _ : state) {
        map.Map(x.data(), y.data(), kPoints);
        benchmark::DoNotOptimize(x.data());
        benchmark::DoNotOptimize(y.data());
        benchmark::ClobberMemory();
    }
    SetPerPointCounter(state);
}

void BM_PlacementMapTurnedSkewed(benchmark::State& state)
{
    MapThroughPlacement(state, TurnedSkewedPlacement());
}
BENCHMARK(BM_PlacementMapTurnedSkewed)->Unit(benchmark::kMillisecond);

void BM_QTransformMapTurnedSkewed(benchmark::State& state)
{
    const Points& source = SourcePoints();
    const QTransform transform = EquivalentTransform(TurnedSkewedPlacement());
    std::vector<QPointF> out(kPoints);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kPoints; ++i)
            out[i] = transform.map(source.unit[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    SetPerPointCounter(state);
}
BENCHMARK(BM_QTransformMapTurnedSkewed)->Unit(benchmark::kMillisecond);

void BM_QTransformBatchMapTurnedSkewed(benchmark::State& state)
{
    const QPolygonF polygon(QList<QPointF>(SourcePoints().unit.begin(), SourcePoints().unit.end()));
    const QTransform transform = EquivalentTransform(TurnedSkewedPlacement());
    for (auto _ : state) {
        const QPolygonF out = transform.map(polygon);
        benchmark::DoNotOptimize(out.constData());
        benchmark::ClobberMemory();
    }
    SetPerPointCounter(state);
}
BENCHMARK(BM_QTransformBatchMapTurnedSkewed)->Unit(benchmark::kMillisecond);

// For scale: the polar map of arcs, which costs two table sines per point.
void BM_PlacementMapArc(benchmark::State& state)
{
    Placement arc;
    arc.type = Placement::kClockwiseArc;
    arc.breadth = 800;
    arc.angleRange = 0x6000;
    Calclib::SetArcPlacementLength(&arc, 5000);
    MapThroughPlacement(state, arc);
}
BENCHMARK(BM_PlacementMapArc)->Unit(benchmark::kMillisecond);

} // namespace
