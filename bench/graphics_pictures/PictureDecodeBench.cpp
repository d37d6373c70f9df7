// Each picture of the test corpus (every bitmap format in its conformance variants, and damaged files of
// the kinds that crash or stall decoders) decoded as a placed picture is: the time and the memory each
// takes. A decode, or a refusal, may take at most 2 seconds and 256 MB more than the process had; the run
// names every file past either bound.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include "engine/graphics/cf_Image.h"
#include "RunCounts.h"

namespace {

constexpr double kMaxSeconds = 2.0;
constexpr qint64 kMaxMegabytes = 256;

// The process's resident memory at its peak since the peak was last reset, in kB.
qint64 PeakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

void ResetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void BM_DecodeCorpus(benchmark::State& state)
{
    const QDir corpus(QStringLiteral(PW_PICTURE_CORPUS));
    const QStringList names = corpus.entryList(QDir::Files, QDir::Name);
    if (names.isEmpty()) {
        state.SkipWithError("no pictures in the corpus");
        return;
    }
    double slowest = 0;
    qint64 largestMegabytes = 0;
    QStringList outside;
    for (auto _ : state) {
        for (const QString& name : names) {
            QFile file(corpus.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = file.readAll();
            ResetPeak();
            const qint64 before = PeakKilobytes();
            QElapsedTimer clock;
            clock.start();
            benchmark::DoNotOptimize(cf_Image::CreateImage(bytes, QString()));
            const double seconds = double(clock.nsecsElapsed()) * 1e-9;
            const qint64 megabytes = (PeakKilobytes() - before) / 1024;
            slowest = std::max(slowest, seconds);
            largestMegabytes = std::max(largestMegabytes, megabytes);
            if (seconds > kMaxSeconds || megabytes > kMaxMegabytes)
                outside
                    << QStringLiteral("%1 (%2 s, %3 MB)").arg(name).arg(seconds, 0, 'f', 2).arg(megabytes);
        }
    }
    state.counters["files"] = double(names.size());
    state.counters["slowest_s"] = slowest;
    state.counters["largest_MB"] = double(largestMegabytes);
    if (!outside.isEmpty()) {
        const std::string message = "past the bounds: " + outside.join(QStringLiteral(", ")).toStdString();
        state.SkipWithError(message.c_str());
    }
}
BENCHMARK(BM_DecodeCorpus)->Unit(benchmark::kMillisecond)->Iterations(benchrun::count(3));

} // namespace
