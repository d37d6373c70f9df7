// Drawing a 50-path EPS graphic into a 512 x 512 image through the PostScript layer, beside one
// interpreter rendering of the same file to PNG at the same size. The first draw interprets the
// document; every later draw replays its cached paths. The site redraw draws the same file as a
// graphic site, through its drawing element and the graphic data cache.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "engine/device/GPainterContext.h"
#include "engine/entry/SDapLib.h"
#include "engine/graphics/mw_EPS.h"
#include "model/SGraphicDataCache.h"
#include "model/SSiteGraphic.h"
#include "platform/PostScript.h"
#include "RunCounts.h"

namespace {

constexpr int kSide = 512;

// 25 filled and 25 stroked paths with curves, in a 512-point box.
QByteArray FiftyPathEps()
{
    QByteArray eps = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 512 512\n%%EndComments\n";
    for (int i = 0; i < 25; ++i) {
        const QByteArray x = QByteArray::number(20 + (i % 5) * 95);
        const QByteArray y = QByteArray::number(20 + (i / 5) * 95);
        eps += QByteArray::number(i / 25.0, 'f', 3) + " 0.4 " + QByteArray::number(1 - i / 25.0, 'f', 3) +
               " setrgbcolor newpath " + x + ' ' + y +
               " moveto 40 0 rlineto 20 20 20 60 0 80 rcurveto -40 0 "
               "rlineto closepath fill\n";
        eps += "0 0 0 setrgbcolor 3 setlinewidth newpath " + x + ' ' + y +
               " moveto 80 80 rlineto 0 -30 "
               "rlineto -20 10 -40 20 -60 0 rcurveto stroke\n";
    }
    return eps + "showpage\n%%EOF\n";
}

const QByteArray& Document()
{
    static const QByteArray eps = FiftyPathEps();
    return eps;
}

int16_t DrawOnce(QImage& image)
{
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(kSide / 2.0, kSide / 2.0);
    GPainterContext context(painter);
    SDapLib::InitContextDrawDevice(&context);
    Placement placement;
    placement.length = kSide;
    placement.breadth = kSide;
    const int16_t result = mw_EPS::DrawEPSGraphic(Document(), placement, 0x11, nullptr, nullptr);
    SDapLib::CloseDrawDevice();
    return result;
}

QString WriteDocument(const QTemporaryDir& folder)
{
    const QString path = folder.filePath(QStringLiteral("fifty.eps"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(Document());
    return path;
}

void BM_GhostscriptPng(benchmark::State& state)
{
    const QTemporaryDir folder;
    const QString input = WriteDocument(folder);
    const QString gs = QStandardPaths::findExecutable(QStringLiteral("gs"));
    for (auto _ : state) {
        const int code = QProcess::execute(
            gs, {QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"), QStringLiteral("-dNOPAUSE"),
                 QStringLiteral("-q"), QStringLiteral("-sDEVICE=png16m"), QStringLiteral("-g512x512"),
                 QStringLiteral("-r72"),
                 QStringLiteral("-sOutputFile=") + folder.filePath(QStringLiteral("out.png")), input});
        if (code != 0)
            state.SkipWithError("gs failed");
    }
}

void BM_FirstDraw(benchmark::State& state)
{
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        pf::PostScript::clearCache();
        state.ResumeTiming();
        if (DrawOnce(image) != 0)
            state.SkipWithError("draw failed");
    }
}

void BM_CachedRedraw(benchmark::State& state)
{
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    DrawOnce(image);
    const int runs = pf::PostScript::runCount();
    for (auto _ : state)
        if (DrawOnce(image) != 0)
            state.SkipWithError("draw failed");
    if (pf::PostScript::runCount() != runs)
        state.SkipWithError("a redraw started the interpreter");
}

void BM_SiteRedraw(benchmark::State& state)
{
    const QTemporaryDir folder;
    SSiteGraphic site(SSite::kGraphicKind);
    Placement& placement = site.GetSiteStruct().placement;
    placement.pivot = {kSide / 2, kSide / 2};
    placement.length = kSide;
    placement.breadth = kSide;
    site.SetMiscGraphicName(QStringLiteral("fifty"));
    site.SetMiscGraphicFile(WriteDocument(folder));
    const Mapping pixels{Rect{0, 0, kSide, kSide}, Rotangle{Rect{0, 0, kSide, kSide}, 0, 0}};
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    const auto draw = [&] {
        image.fill(Qt::white);
        QPainter painter(&image);
        GPainterContext context(painter);
        SDapLib::InitContextDrawDevice(&context);
        site.Draw(pixels, 0x2000, nullptr);
        SDapLib::CloseDrawDevice();
    };
    SGraphicDataCache::Shared().Clear();
    draw();
    const int runs = pf::PostScript::runCount();
    for (auto _ : state)
        draw();
    if (pf::PostScript::runCount() != runs)
        state.SkipWithError("a redraw started the interpreter");
}

BENCHMARK(BM_GhostscriptPng)
    ->Iterations(1)
    ->Repetitions(benchrun::count(5))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FirstDraw)
    ->Iterations(1)
    ->Repetitions(benchrun::count(5))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_CachedRedraw)->Iterations(benchrun::count(100))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SiteRedraw)->Iterations(benchrun::count(100))->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
