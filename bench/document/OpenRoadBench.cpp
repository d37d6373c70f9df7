// The road of a project opened from the command line: Plumewick started with a 20-panel project of 50
// sites per panel until its window is drawn and the work it queued on the way is done, beside a minimal
// Qt Widgets program that reads the same file through the persistence layer and shows its first panel
// drawn by the engine (start-up, read and one draw). Both are started in turn in each iteration; the
// counters give the medians of the pairs' ratios in wall and processor time.
#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <QUrl>

#include "ProgramLaunch.h"
#include "app/mw_FirstWindowReporter.h"
#include "model/dm_MWModel.h"
#include "model/dm_MWModelRegistry.h"
#include "model/ds_DocumentTypes.h"
#include "persistence/ds_FileRegistry.h"
#include "support/SampleProject.h"
#include "RunCounts.h"

namespace {

constexpr int kPanels = 20;
constexpr int kSitesPerPanel = 50;

const QString& projectFile()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = QDir(folder.path()).filePath(QStringLiteral("Open Road.plwx"));
        const auto model = pwtest::makeSampleProject(kPanels, kSitesPerPanel);
        if (!ds_FileRegistry::Instance().FormatModel(QUrl::fromLocalFile(file), *model, 0))
            qFatal("cannot write the project");
        return file;
    }();
    return path;
}

benchlaunch::Launch drawn(const char* program, const QProcessEnvironment& environment)
{
    return benchlaunch::TimeToLine(QString::fromLocal8Bit(program), {projectFile()}, environment,
                                   mw_FirstWindowReporter::kDrawnLine);
}

void Measure(benchmark::State& state, const char* program)
{
    const benchlaunch::AnsweredHome home;
    const QProcessEnvironment environment = home.environment();
    double cpuSeconds = 0;
    for (auto _ : state) {
        const benchlaunch::Launch launch = drawn(program, environment);
        if (launch.seconds < 0) {
            state.SkipWithError("the program drew no window");
            break;
        }
        state.SetIterationTime(launch.seconds);
        cpuSeconds += launch.cpuSeconds;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpuSeconds * 1e3, benchmark::Counter::kAvgIterations);
}

void BM_ReadAndDrawProgram(benchmark::State& state)
{
    Measure(state, PW_OPEN_ROAD_READER);
}
BENCHMARK(BM_ReadAndDrawProgram)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchrun::count(9));

void BM_PlumewickOpensFromCommandLine(benchmark::State& state)
{
    Measure(state, PW_PLUMEWICK);
}
BENCHMARK(BM_PlumewickOpensFromCommandLine)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchrun::count(9));

// Each iteration starts the yardstick, then Plumewick; the time shown is Plumewick's.
void BM_OpenRoadRatio(benchmark::State& state)
{
    const benchlaunch::AnsweredHome home;
    const QProcessEnvironment environment = home.environment();
    std::vector<double> wallRatios;
    std::vector<double> cpuRatios;
    for (auto _ : state) {
        const benchlaunch::Launch parts = drawn(PW_OPEN_ROAD_READER, environment);
        const benchlaunch::Launch road = drawn(PW_PLUMEWICK, environment);
        if (parts.seconds <= 0 || road.seconds < 0) {
            state.SkipWithError("a program drew no window");
            break;
        }
        state.SetIterationTime(road.seconds);
        wallRatios.push_back(road.seconds / parts.seconds);
        if (parts.cpuSeconds > 0)
            cpuRatios.push_back(road.cpuSeconds / parts.cpuSeconds);
    }
    state.counters["wall_ratio"] = benchlaunch::Median(wallRatios);
    state.counters["cpu_ratio"] = benchlaunch::Median(cpuRatios);
    std::sort(wallRatios.begin(), wallRatios.end());
    if (!wallRatios.empty()) {
        state.counters["wall_ratio_min"] = wallRatios.front();
        state.counters["wall_ratio_max"] = wallRatios.back();
    }
}
BENCHMARK(BM_OpenRoadRatio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchrun::count(11));

} // namespace
