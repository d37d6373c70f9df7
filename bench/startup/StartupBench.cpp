// Time from process start to the first window on screen (offscreen platform): Plumewick up to its Welcome
// window, beside a minimal Qt Widgets program that shows one empty window, in the same run. Each
// benchmark also reports the processor time the started program used until its first window (counter
// "cpu_ms", as the program reports it), which a machine busy with other work disturbs less than the wall
// time. BM_PlumewickOverMinimal starts the two programs
// in turn and reports the medians of the pairs' ratios, so that a change of load hits both sides alike.
#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

#include "ProgramLaunch.h"
#include "app/mw_FirstWindowReporter.h"
#include "RunCounts.h"

namespace {

using benchlaunch::AnsweredHome;
using benchlaunch::Launch;
using benchlaunch::Median;

Launch TimeToFirstWindow(const QString& program, const QProcessEnvironment& environment)
{
    return benchlaunch::TimeToLine(program, {}, environment, mw_FirstWindowReporter::kLine);
}

void Measure(benchmark::State& state, const char* program)
{
    const AnsweredHome home;
    const QProcessEnvironment environment = home.environment();
    double cpuSeconds = 0;
    for (auto _ : state) {
        const Launch launch = TimeToFirstWindow(QString::fromLocal8Bit(program), environment);
        if (launch.seconds < 0) {
            state.SkipWithError("the program showed no window");
            break;
        }
        state.SetIterationTime(launch.seconds);
        cpuSeconds += launch.cpuSeconds;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpuSeconds * 1e3, benchmark::Counter::kAvgIterations);
}

void BM_MinimalWidgetsWindow(benchmark::State& state)
{
    Measure(state, PW_MINIMAL_WINDOW);
}

void BM_PlumewickWelcome(benchmark::State& state)
{
    Measure(state, PW_PLUMEWICK);
}

// Each iteration starts the minimal program, then Plumewick; the time shown is Plumewick's.
void BM_PlumewickOverMinimal(benchmark::State& state)
{
    const AnsweredHome home;
    const QProcessEnvironment environment = home.environment();
    std::vector<double> wallRatios;
    std::vector<double> cpuRatios;
    for (auto _ : state) {
        const Launch minimal = TimeToFirstWindow(QString::fromLocal8Bit(PW_MINIMAL_WINDOW), environment);
        const Launch plumewick = TimeToFirstWindow(QString::fromLocal8Bit(PW_PLUMEWICK), environment);
        if (minimal.seconds <= 0 || plumewick.seconds < 0) {
            state.SkipWithError("a program showed no window");
            break;
        }
        state.SetIterationTime(plumewick.seconds);
        wallRatios.push_back(plumewick.seconds / minimal.seconds);
        if (minimal.cpuSeconds > 0)
            cpuRatios.push_back(plumewick.cpuSeconds / minimal.cpuSeconds);
    }
    state.counters["wall_ratio"] = Median(wallRatios);
    state.counters["cpu_ratio"] = Median(cpuRatios);
}

} // namespace

BENCHMARK(BM_MinimalWidgetsWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchrun::count(15));
BENCHMARK(BM_PlumewickWelcome)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchrun::count(15));
BENCHMARK(BM_PlumewickOverMinimal)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchrun::count(15));
