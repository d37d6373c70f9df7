// A PDF graphic's first draw (the drawing program started, the page drawn as pixels and placed into a
// 1100-pixel image) beside pdftoppm drawing the same page at the same size, alone and in turn with it
// (ratio: the first draw's time over pdftoppm's), and its redraw from the kept drawing. The page is a
// generated A4 page of text and 1,500 filled curves; PW_BENCH_PDF names another PDF to measure instead. Each
// benchmark also counts the processor time of this thread and of the programs it started (cpu_ms), which a
// machine busy with other work disturbs less than the clock.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "ThreadTime.h"
#include "engine/device/GPainterContext.h"
#include "engine/graphics/cf_PdfDrawing.h"
#include "engine/graphics/mw_PDF.h"
#include "RunCounts.h"

namespace {

constexpr int kSide = 1100;
// Resizing keeps the placement's centre.
constexpr uint8_t kCentred = 0x11;

QByteArray OrdinaryPage()
{
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(72);
        writer.setPageMargins(QMarginsF());
        QPainter painter(&writer);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < 1500; ++i) {
            const double x = (i * 37) % 560 + 10;
            const double y = (i * 53) % 800 + 10;
            QPainterPath path(QPointF(x, y));
            path.cubicTo(x + 20, y - 15, x + 35, y + 25, x + 18, y + 30);
            path.lineTo(x - 4, y + 12);
            path.closeSubpath();
            painter.fillPath(path, QColor::fromHsv((i * 29) % 360, 160, 220));
        }
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 11));
        for (int line = 0; line < 50; ++line)
            painter.drawText(QPointF(40, 40 + line * 15),
                             QStringLiteral("Line %1: a placed PDF page with words and shapes on it, as "
                                            "flyers and forms are made.")
                                 .arg(line + 1));
    }
    return pdf;
}

const QByteArray& Page()
{
    static const QByteArray pdf = [] {
        const QString other = qEnvironmentVariable("PW_BENCH_PDF");
        QFile file(other);
        return !other.isEmpty() && file.open(QIODevice::ReadOnly) ? file.readAll() : OrdinaryPage();
    }();
    return pdf;
}

double ChildrenSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Processor time of this thread and of the programs it waited for, from construction to report.
class CpuClock
{
public:
    CpuClock() : mStart(threadSeconds() + ChildrenSeconds()) {}
    void Report(benchmark::State& state) const
    {
        state.counters["cpu_ms"] = benchmark::Counter((threadSeconds() + ChildrenSeconds() - mStart) * 1e3,
                                                      benchmark::Counter::kAvgIterations);
    }

private:
    double mStart;
};

// The page fitted into a kSide square, as a graphic site draws it.
int16_t Draw(QImage& image)
{
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(kSide / 2.0, kSide / 2.0);
    GPainterContext context(painter);
    Placement placement;
    placement.length = kSide;
    placement.breadth = kSide;
    return mw_PDF::Draw(&context, Page(), placement, kCentred);
}

// pdftoppm drawing the page to a file at kSide pixels on its longer side; false when it failed.
class Pdftoppm
{
public:
    Pdftoppm() : mProgram(QStandardPaths::findExecutable(QStringLiteral("pdftoppm")))
    {
        QFile file(mFolder.filePath(QStringLiteral("page.pdf")));
        file.open(QIODevice::WriteOnly);
        file.write(Page());
    }
    [[nodiscard]] bool Found() const { return !mProgram.isEmpty(); }
    bool Run() const
    {
        return QProcess::execute(mProgram,
                                 {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                  QStringLiteral("1"), QStringLiteral("-scale-to"), QString::number(kSide),
                                  mFolder.filePath(QStringLiteral("page.pdf")),
                                  mFolder.filePath(QStringLiteral("out"))}) == 0;
    }

private:
    QTemporaryDir mFolder;
    QString mProgram;
};

void BM_Pdftoppm(benchmark::State& state)
{
    const Pdftoppm pdftoppm;
    if (!pdftoppm.Found()) {
        state.SkipWithError("pdftoppm is not installed");
        return;
    }
    const CpuClock clock;
    for (auto _ : state)
        if (!pdftoppm.Run())
            state.SkipWithError("pdftoppm failed");
    clock.Report(state);
}

// Both in turn, so that both meet the same load: ratio is the first draw's time over pdftoppm's.
void BM_FirstDrawOverPdftoppm(benchmark::State& state)
{
    const Pdftoppm pdftoppm;
    if (!pdftoppm.Found()) {
        state.SkipWithError("pdftoppm is not installed");
        return;
    }
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    double ours = 0;
    double theirs = 0;
    for (auto _ : state) {
        cf_PdfDrawing::Clear();
        const QElapsedTimer clock = [] {
            QElapsedTimer started;
            started.start();
            return started;
        }();
        if (!pdftoppm.Run())
            state.SkipWithError("pdftoppm failed");
        theirs += double(clock.nsecsElapsed());
        const qint64 drawn = clock.nsecsElapsed();
        if (Draw(image) != 0)
            state.SkipWithError("draw failed");
        ours += double(clock.nsecsElapsed() - drawn);
    }
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}

void BM_FirstDraw(benchmark::State& state)
{
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    const CpuClock clock;
    for (auto _ : state) {
        state.PauseTiming();
        cf_PdfDrawing::Clear();
        state.ResumeTiming();
        if (Draw(image) != 0)
            state.SkipWithError("draw failed");
    }
    clock.Report(state);
}

void BM_CachedRedraw(benchmark::State& state)
{
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    cf_PdfDrawing::Clear();
    Draw(image);
    const int made = cf_PdfDrawing::DrawingsMade();
    const CpuClock clock;
    for (auto _ : state)
        if (Draw(image) != 0)
            state.SkipWithError("draw failed");
    clock.Report(state);
    if (cf_PdfDrawing::DrawingsMade() != made)
        state.SkipWithError("a redraw started the drawing program");
}

BENCHMARK(BM_Pdftoppm)
    ->Iterations(benchrun::count(3))
    ->Repetitions(benchrun::count(7))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FirstDraw)
    ->Iterations(benchrun::count(3))
    ->Repetitions(benchrun::count(7))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FirstDrawOverPdftoppm)
    ->Iterations(benchrun::count(3))
    ->Repetitions(benchrun::count(7))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_CachedRedraw)
    ->Iterations(benchrun::count(50))
    ->Repetitions(benchrun::count(7))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
