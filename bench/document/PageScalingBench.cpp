// One page of real content at 10, 100, 1,000 and 5,000 sites: saved, opened, drawn the first time at
// 150 dpi by the page view and printed to PDF. The sites cycle through ten of the bundled designs'
// own: the Baker business card's eight, a photo card's photo frame and a business card's basic shape,
// each copy shifted a little: fills, clip art, body text, a photo frame and a shape. "per_site_ms" is each
// road's wall time over its site count (run it on a quiet machine); the ratio benchmarks set 5,000 sites
// against 100, and one page of 5,000 against 500 pages of 10.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include "document/mw_Document.h"
#include "document/mw_Panel.h"
#include "engine/graphics/cf_PdfDrawing.h"
#include "model/SPanel.h"
#include "model/SSite.h"
#include "model/dm_MWModel.h"
#include "persistence/ds_FileRegistry.h"
#include "platform/Bundle.h"
#include "printing/PrintInfo.h"
#include "printing/prn_PrintSink.h"
#include "workspace/mw_ThumbnailAhead.h"
#include "workspace/mw_WorkspaceView.h"
#include "RunCounts.h"

namespace {

constexpr int kCycle = 10;
constexpr int kBakerSites = 8;

QString templatePath(const char* name)
{
    return pf::Bundle::main().root() + QStringLiteral("/SharedSupport/Templates/Predesigned/") +
           QString::fromUtf8(name);
}

std::unique_ptr<dm_MWModel> readModel(const QString& path)
{
    ds_FileRegistry::ReadStatus status;
    auto model = ds_FileRegistry::Instance().MakeModel(QUrl::fromLocalFile(path), 0, 2, QString(), &status);
    if (!model)
        qFatal("cannot read %s", qPrintable(path));
    return model;
}

HORef<SSite> firstOfKind(const QString& path, uint16_t kind)
{
    const auto model = readModel(path);
    for (const HORef<SSite>& site : model->GetPanel(0)->GetSiteList())
        if (site->Kind() == kind)
            return site->Clone();
    qFatal("no site of kind %d in %s", kind, qPrintable(path));
}

// The ten sites every page cycles through, and the business card they are set on.
struct Cycle
{
    Cycle() : card(readModel(templatePath("Business Cards/Baker.plwx")))
    {
        // Its three fills, its first three pieces of clip art and its two texts.
        int clipArt = 0;
        for (const HORef<SSite>& site : card->GetPanel(0)->GetSiteList())
            if (site->Kind() != SSite::kGraphicKind || clipArt++ < 3)
                sites.push_back(site->Clone());
        if (sites.size() != kBakerSites)
            qFatal("the Baker card has changed");
        sites.push_back(
            firstOfKind(templatePath("Photo Cards/Family Photo Card.plwx"), SSite::kPhotoFrameKind));
        sites.push_back(firstOfKind(templatePath("Business Cards/Tutor.plwx"), SSite::kBasicShapeKind));
    }

    std::unique_ptr<dm_MWModel> card;
    std::vector<HORef<SSite>> sites;
};

const Cycle& cycle()
{
    static const Cycle* const made = new Cycle;
    return *made;
}

// The n-th copy of a cycle's site, shifted so that copies do not lie exactly on one another.
HORef<SSite> copyOf(int n)
{
    HORef<SSite> site = cycle().sites[std::size_t(n % kCycle)]->Clone();
    const int round = n / kCycle;
    const APoint pivot = site->GetSiteStruct().placement.pivot;
    site->SetPivot(
        APoint{int16_t(pivot.x + (round % 9 - 4) * 6), int16_t(pivot.y + (round / 9 % 9 - 4) * 6)});
    return site;
}

// A business card of `pages` pages, each holding `sites` of the cycle.
std::unique_ptr<dm_MWModel> project(int pages, int sites)
{
    auto model = readModel(templatePath("Business Cards/Baker.plwx"));
    model->SetPanelCount(uint32_t(pages));
    for (int p = 0; p < pages; ++p) {
        HORef<SPanel> panel = model->BuildBlankPanel();
        for (int s = 0; s < sites; ++s)
            panel->GetSiteList().push_back(copyOf(p * sites + s));
        model->SetPanel(panel, uint32_t(p));
    }
    return model;
}

// Wall time of one call of work: the page view and the engine draw on threads of their own too.
template <class Work> double secondsOf(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A project written once per shape for the whole run.
struct Written
{
    Written(int pages, int sites)
    {
        file = QUrl::fromLocalFile(QDir(folder.path()).filePath(QStringLiteral("page.plwx")));
        const auto model = project(pages, sites);
        if (!ds_FileRegistry::Instance().FormatModel(file, *model, 0))
            qFatal("cannot write the project");
    }
    QTemporaryDir folder;
    QUrl file;
};

const QUrl& writtenFile(int pages, int sites)
{
    static std::map<std::pair<int, int>, std::unique_ptr<Written>> files;
    auto& entry = files[{pages, sites}];
    if (!entry)
        entry = std::make_unique<Written>(pages, sites);
    return entry->file;
}

std::unique_ptr<mw_Document> openDocument(const QUrl& file)
{
    auto document = std::make_unique<mw_Document>();
    pf::Document::Error error;
    if (!document->readFromUrl(file, QString(), &error))
        qFatal("cannot read the project");
    return document;
}

// The project's first page on screen at 150 dpi, drawn whole, and the window then idle until the
// thumbnail a save writes is drawn ahead, as it is by the time a person saves.
struct Shown
{
    explicit Shown(mw_Document& document)
    {
        constexpr double kZoom = 150.0 / 72.0 * 100;
        view.setPanel(document.panels().front());
        QImage screen((view.minFrameSize() * (kZoom / 100)).toSize(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&screen);
        painter.scale(kZoom / 100, kZoom / 100);
        view.paint(painter, QRectF(QPointF(0, 0), view.minFrameSize()), kZoom);
        view.finishDrawing();
        const QDeadlineTimer deadline(120000);
        while (!ahead.isKept() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(1);
        }
        if (!ahead.isKept())
            qFatal("the thumbnail was not drawn ahead");
    }
    mw_WorkspaceView view;
    mw_ThumbnailAhead ahead{view};
};

// The save a person makes: search text, thumbnail and file, of a project in its window or, unshown, of
// one that no window has drawn (its thumbnail drawn by the save).
double saveSeconds(int pages, int sites, bool shown = true)
{
    auto document = std::make_unique<mw_Document>();
    document->setMwModel(project(pages, sites), QString());
    const std::unique_ptr<Shown> window = shown ? std::make_unique<Shown>(*document) : nullptr;
    QTemporaryDir folder;
    const QUrl file = QUrl::fromLocalFile(QDir(folder.path()).filePath(QStringLiteral("saved.plwx")));
    pf::Document::Error error;
    return secondsOf([&] {
        if (!document->writeToUrl(file, QString(), &error))
            qFatal("cannot save the project");
    });
}

// The first open of the project: a fresh copy of its file, so that its resource part, the index of its
// entries and the graphics decoded from it are made anew (pictures decoded process-wide stay cached).
double coldOpenSeconds(int pages, int sites)
{
    QTemporaryDir folder;
    const QString copy = QDir(folder.path()).filePath(QStringLiteral("first-open.plwx"));
    if (!QFile::copy(writtenFile(pages, sites).toLocalFile(), copy))
        qFatal("cannot copy the project");
    return secondsOf([&] { benchmark::DoNotOptimize(openDocument(QUrl::fromLocalFile(copy))); });
}

double openSeconds(int sites)
{
    const QUrl& file = writtenFile(1, sites);
    return secondsOf([&] { benchmark::DoNotOptimize(openDocument(file)); });
}

// Each page drawn the first time at 150 dpi as the page view draws it, with the graphics it draws
// elsewhere waited for.
double drawSeconds(int pages, int sites)
{
    const auto document = openDocument(writtenFile(pages, sites));
    constexpr double kPixelsPerUnit = 150.0 / 256.0;
    double seconds = 0;
    for (const auto& panel : document->panels()) {
        const QRectF placement = panel->placement();
        QImage screen((placement.size() * kPixelsPerUnit).toSize(), QImage::Format_ARGB32_Premultiplied);
        seconds += secondsOf([&] {
            for (;;) {
                screen.fill(Qt::white);
                const cf_PdfDrawing::ScreenDrawing drawing;
                {
                    QPainter painter(&screen);
                    painter.setRenderHint(QPainter::Antialiasing);
                    painter.scale(kPixelsPerUnit, kPixelsPerUnit);
                    painter.translate(-placement.topLeft());
                    panel->drawFrom(painter, 0, QDeadlineTimer(QDeadlineTimer::Forever));
                }
                if (!drawing.awaitsDrawings())
                    return;
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                QThread::msleep(1);
            }
        });
        benchmark::DoNotOptimize(screen.constBits());
    }
    return seconds;
}

// The page printed to PDF on paper of its size.
double printSeconds(int sites)
{
    const auto document = openDocument(writtenFile(1, sites));
    const mw_Panel& panel = *document->panels().front();
    QTemporaryDir folder;
    constexpr double kPointsPerUnit = 72.0 / 256.0;
    const QRectF placement = panel.placement();
    PrintInfo info;
    info.setJobDisposition(PrintInfo::JobDisposition::Save);
    info.setOutputFile(QDir(folder.path()).filePath(QStringLiteral("page.pdf")));
    info.setPaper(QStringLiteral("Panel"), placement.size() * kPointsPerUnit);
    return secondsOf([&] {
        const std::unique_ptr<prn_PrintSink> sink = prn_PrintSink::forPrintInfo(info);
        if (!sink || !sink->begin(info) || !sink->startPage())
            qFatal("cannot start the print");
        QPainter& painter = sink->painter();
        painter.scale(sink->deviceScale().x() * kPointsPerUnit, sink->deviceScale().y() * kPointsPerUnit);
        painter.translate(-placement.topLeft());
        panel.draw(painter, mw_Panel::DrawPurpose::Print);
        if (!sink->end())
            qFatal("cannot finish the print");
    });
}

enum Road
{
    kSave,
    kOpen,
    kDraw,
    kPrint,
};

double secondsFor(Road road, int sites)
{
    switch (road) {
    case kSave:
        return saveSeconds(1, sites);
    case kOpen:
        return openSeconds(sites);
    case kDraw:
        return drawSeconds(1, sites);
    case kPrint:
        return printSeconds(sites);
    }
    return 0;
}

void BM_Page(benchmark::State& state)
{
    const auto road = Road(state.range(0));
    const int sites = int(state.range(1));
    double seconds = 0;
    for (auto _ : state) {
        const double taken = secondsFor(road, sites);
        state.SetIterationTime(taken);
        seconds += taken;
    }
    state.counters["per_site_ms"] = 1000 * seconds / double(state.iterations()) / sites;
}
// Every road at every size; a run that only checks the benchmarks still work takes the small sizes.
void PageSizes(benchmark::internal::Benchmark* benchmark)
{
    const std::vector<int64_t> sizes =
        benchrun::once() ? std::vector<int64_t>{10, 100} : std::vector<int64_t>{10, 100, 1000, 5000};
    benchmark->ArgsProduct({{kSave, kOpen, kDraw, kPrint}, sizes});
}
BENCHMARK(BM_Page)
    ->ArgNames({"road", "sites"})
    ->Apply(PageSizes)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchrun::count(3));

// Per-site time at 5,000 sites over per-site time at 100, each road in turn in one run.
void BM_PerSiteRatio(benchmark::State& state)
{
    const auto road = Road(state.range(0));
    const int few = benchrun::once() ? 10 : 100, many = benchrun::once() ? 20 : 5000;
    double small = 0, large = 0;
    for (auto _ : state) {
        small += secondsFor(road, few) / few;
        large += secondsFor(road, many) / many;
    }
    state.counters["per_site_ms_100"] = 1000 * small / double(state.iterations());
    state.counters["per_site_ms_5000"] = 1000 * large / double(state.iterations());
    state.counters["ratio"] = large / small;
}
BENCHMARK(BM_PerSiteRatio)
    ->ArgName("road")
    ->DenseRange(kSave, kPrint)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchrun::count(2))
    ->Repetitions(benchrun::count(3));

// One page of 5,000 sites over the same sites on 500 pages of 10, drawn at 150 dpi, saved or opened the
// first time. A save writes the first page's thumbnail: drawn ahead in a window ("ratio"), drawn by the
// save itself for a project no window has shown ("ratio_unshown").
void BM_OnePageOverManyPages(benchmark::State& state)
{
    const auto road = Road(state.range(0));
    const int pages = benchrun::once() ? 2 : 500;
    const auto seconds = [road](int pageCount, int sites) {
        switch (road) {
        case kSave:
            return saveSeconds(pageCount, sites);
        case kOpen:
            return coldOpenSeconds(pageCount, sites);
        default:
            return drawSeconds(pageCount, sites);
        }
    };
    double one = 0, many = 0, oneUnshown = 0, manyUnshown = 0;
    for (auto _ : state) {
        one += seconds(1, pages * kCycle);
        many += seconds(pages, kCycle);
        if (road == kSave) {
            oneUnshown += saveSeconds(1, pages * kCycle, false);
            manyUnshown += saveSeconds(pages, kCycle, false);
        }
    }
    state.counters["one_page_ms"] = 1000 * one / double(state.iterations());
    state.counters["many_pages_ms"] = 1000 * many / double(state.iterations());
    state.counters["ratio"] = one / many;
    if (road == kSave)
        state.counters["ratio_unshown"] = oneUnshown / manyUnshown;
}
BENCHMARK(BM_OnePageOverManyPages)
    ->ArgName("road")
    ->Arg(kSave)
    ->Arg(kOpen)
    ->Arg(kDraw)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(benchrun::count(5));

} // namespace
