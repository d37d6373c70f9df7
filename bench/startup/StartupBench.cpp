// Time from process start to the first window on screen (offscreen platform): Plumewick up to its Welcome
// window, beside a minimal Qt Widgets program that shows one empty window, in the same run. Each
// benchmark also reports the processor time the started program used (counter "cpu_ms"), which a machine
// busy with other work disturbs less than the wall time. BM_PlumewickOverMinimal starts the two programs
// in turn and reports the medians of the pairs' ratios, so that a change of load hits both sides alike.
#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include "app/mw_FirstWindowReporter.h"

namespace {

// A home folder where the consent question was answered already, so the Welcome window comes first.
class AnsweredHome
{
public:
    AnsweredHome()
    {
        QDir(mFolder.path()).mkpath(QStringLiteral("config"));
        QFile settings(mFolder.filePath(QStringLiteral("config/org.plumewick.Plumewick.conf")));
        if (settings.open(QIODevice::WriteOnly))
            settings.write("[General]\nUserExperienceRegistry=false\n");
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), mFolder.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), mFolder.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), mFolder.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), mFolder.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QLatin1String(mw_FirstWindowReporter::kEnvironmentVariable), QStringLiteral("1"));
        return environment;
    }

private:
    QTemporaryDir mFolder;
};

// Processor time (user and system) of the children this process has waited for.
double ChildrenCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& time) {
        return double(time.tv_sec) + double(time.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Launch
{
    double seconds = -1; // negative when no window came
    double cpuSeconds = 0;
};

// Starts the program and stops it once it reports its first window.
Launch TimeToFirstWindow(const QString& program, const QProcessEnvironment& environment)
{
    Launch launch;
    const double cpuBefore = ChildrenCpuSeconds();
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    QByteArray output;
    while (process.waitForReadyRead(30000)) {
        output += process.readAllStandardOutput();
        if (output.contains(mw_FirstWindowReporter::kLine)) {
            launch.seconds = double(timer.nsecsElapsed()) / 1e9;
            break;
        }
    }
    process.kill();
    process.waitForFinished();
    launch.cpuSeconds = ChildrenCpuSeconds() - cpuBefore;
    return launch;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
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

BENCHMARK(BM_MinimalWidgetsWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_PlumewickWelcome)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_PlumewickOverMinimal)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
