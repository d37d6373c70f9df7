#pragma once

#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/device/GRecordingContext.h"
#include "engine/entry/SDapLib.h"

class QPainter;

// Paints what a recording context recorded, as the painter context would have painted it: the raster
// half of a drawing. False when the recording holds what this replay does not paint (shadings, pictures,
// text).
bool PaintRecording(const std::vector<GRecordingContext::Operation>& operations, QPainter& painter);

// Each iteration runs one engine drawing into the recording device (no pixels), then paints the recorded
// paths with QPainter. Reports the engine's share of the time ("engine_share") and its time per drawing
// ("engine_ms"), so that an engine slower by any factor shows, however costly the painting.
template <class Draw> void MeasureEngineShare(benchmark::State& state, QPainter& painter, Draw&& draw)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration engine{};
    Clock::duration raster{};
    for (auto _ : state) {
        GRecordingContext recording;
        const Clock::time_point start = Clock::now();
        SDapLib::InitContextDrawDevice(&recording);
        benchmark::DoNotOptimize(draw());
        SDapLib::CloseDrawDevice();
        const Clock::time_point recorded = Clock::now();
        if (!PaintRecording(recording.operations(), painter)) {
            state.SkipWithError("the drawing holds operations the replay does not paint");
            break;
        }
        raster += Clock::now() - recorded;
        engine += recorded - start;
    }
    const double engineSeconds = std::chrono::duration<double>(engine).count();
    const double rasterSeconds = std::chrono::duration<double>(raster).count();
    if (engineSeconds + rasterSeconds > 0)
        state.counters["engine_share"] = engineSeconds / (engineSeconds + rasterSeconds);
    state.counters["engine_ms"] =
        benchmark::Counter(engineSeconds * 1000, benchmark::Counter::kAvgIterations);
}
