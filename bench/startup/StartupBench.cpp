// Time from process start to the first window on screen (offscreen platform): Plumewick up to its Welcome
// window, beside a minimal Qt Widgets program that shows one empty window, in the same run.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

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

// Seconds from starting the program to its report of the first window; negative when none came.
double TimeToFirstWindow(const QString& program, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    QByteArray output;
    double seconds = -1;
    while (process.waitForReadyRead(30000)) {
        output += process.readAllStandardOutput();
        if (output.contains(mw_FirstWindowReporter::kLine)) {
            seconds = double(timer.nsecsElapsed()) / 1e9;
            break;
        }
    }
    process.kill();
    process.waitForFinished();
    return seconds;
}

void Measure(benchmark::State& state, const char* program)
{
    const AnsweredHome home;
    const QProcessEnvironment environment = home.environment();
    for (auto _ : state) {
        const double seconds = TimeToFirstWindow(QString::fromLocal8Bit(program), environment);
        if (seconds < 0) {
            state.SkipWithError("the program showed no window");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_MinimalWidgetsWindow(benchmark::State& state)
{
    Measure(state, PW_MINIMAL_WINDOW);
}

void BM_PlumewickWelcome(benchmark::State& state)
{
    Measure(state, PW_PLUMEWICK);
}

} // namespace

BENCHMARK(BM_MinimalWidgetsWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_PlumewickWelcome)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
