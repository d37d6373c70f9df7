// A 20-panel project of 50 sites per panel opened into document objects with its first panel drawn
// at 100 %, beside the persistence layer's read of the same file plus one engine draw of that panel;
// and undo and redo of a 1,000-step history against one full-panel draw.
#include <benchmark/benchmark.h>

#include <memory>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QUrl>

#include "document/mw_Document.h"
#include "engine/device/GPainterContext.h"
#include "engine/entry/SDapLib.h"
#include "model/SPanel.h"
#include "model/dm_MWModel.h"
#include "model/dm_MWModelRegistry.h"
#include "model/ds_DocumentTypes.h"
#include "persistence/ds_FileRegistry.h"
#include "platform/UndoManager.h"
#include "ThreadTime.h"
#include "support/SampleProject.h"
#include "RunCounts.h"

namespace {

constexpr int kPanels = 20;
constexpr int kSitesPerPanel = 50;
constexpr int kHistory = 1000;
// Panel units (1/256 inch) to pixels at 100 % (72 pixels per inch).
constexpr double kScreenScale = 72.0 / 256.0;

// The project written once for the whole run.
const QUrl& projectFile()
{
    static QTemporaryDir folder;
    static const QUrl url = [] {
        const QUrl file = QUrl::fromLocalFile(QDir(folder.path()).filePath(QStringLiteral("bench.plwx")));
        const auto model = pwtest::makeSampleProject(kPanels, kSitesPerPanel);
        if (!ds_FileRegistry::Instance().FormatModel(file, *model, 0))
            qFatal("cannot write the project");
        return file;
    }();
    return url;
}

QImage canvasFor(const QSizeF& panelSize)
{
    QImage image(QSize(int(panelSize.width() * kScreenScale), int(panelSize.height() * kScreenScale)),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// The document layer's road: document objects, then the panel object's draw.
void openAndDraw()
{
    mw_Document document;
    pf::Document::Error error;
    if (!document.readFromUrl(projectFile(), QString(), &error))
        qFatal("cannot read the project");
    const auto& panel = document.panels().front();
    QImage image = canvasFor(panel->placement().size());
    QPainter painter(&image);
    painter.scale(kScreenScale, kScreenScale);
    panel->draw(painter);
    benchmark::DoNotOptimize(image.constBits());
}

// The layers below alone: the persistence read and one engine draw of the same panel.
void readAndDraw()
{
    ds_FileRegistry::ReadStatus status;
    const auto model = ds_FileRegistry::Instance().MakeModel(projectFile(), 0, 2, QString(), &status);
    const HORef<SPanel> panel = model->GetPanel(0);
    const SPanel::PanelStruct& record = panel->GetPanelStruct();
    panel->SetDestMap(Rect{0, 0, int16_t(record.layoutHeight), int16_t(record.layoutWidth)}, 0, 0);
    QImage image = canvasFor(QSizeF(record.layoutWidth, record.layoutHeight));
    QPainter painter(&image);
    painter.scale(kScreenScale, kScreenScale);
    GPainterContext context(painter);
    SDapLib::InitContextDrawDevice(&context);
    panel->Draw(SPanel::kScreenDrawFlags, nullptr);
    SDapLib::CloseDrawDevice();
    benchmark::DoNotOptimize(image.constBits());
}

void BM_OpenDocumentAndDrawFirstPanel(benchmark::State& state)
{
    projectFile();
    for (auto _ : state)
        openAndDraw();
}
BENCHMARK(BM_OpenDocumentAndDrawFirstPanel)->Unit(benchmark::kMillisecond);

void BM_ReadModelAndDrawFirstPanel(benchmark::State& state)
{
    projectFile();
    for (auto _ : state)
        readAndDraw();
}
BENCHMARK(BM_ReadModelAndDrawFirstPanel)->Unit(benchmark::kMillisecond);

// Both roads in turn in one run; "ratio" is the document layer's time over the layers below.
void BM_OpenRatio(benchmark::State& state)
{
    projectFile();
    double document = 0;
    double below = 0;
    for (auto _ : state) {
        document += secondsOf(openAndDraw);
        below += secondsOf(readAndDraw);
    }
    state.counters["document_ms"] = 1000 * document / double(state.iterations());
    state.counters["below_ms"] = 1000 * below / double(state.iterations());
    state.counters["ratio"] = document / below;
}
BENCHMARK(BM_OpenRatio)->Unit(benchmark::kMillisecond)->Iterations(benchrun::count(20));

// A document with a history of kHistory moves of its first panel's sites, each its own step.
std::unique_ptr<mw_Document> documentWithHistory()
{
    auto document = std::make_unique<mw_Document>();
    pf::Document::Error error;
    document->readFromUrl(projectFile(), QString(), &error);
    const auto& sites = document->panels().front()->sites();
    for (int step = 0; step < kHistory; ++step) {
        sites[std::size_t(step) % sites.size()]->translatePlacementBy(QPointF(3, -2));
        document->undoManager()->setActionName(QStringLiteral("Move"));
        document->undoManager()->closeEventGroup();
    }
    return document;
}

double secondsPerDraw(const mw_Panel& panel)
{
    QImage image = canvasFor(panel.placement().size());
    QPainter painter(&image);
    painter.scale(kScreenScale, kScreenScale);
    constexpr int kDraws = 5;
    return secondsOf([&] {
               for (int i = 0; i < kDraws; ++i)
                   panel.draw(painter);
           }) /
           kDraws;
}

// One iteration undoes the whole history and redoes it; "step_over_draw" is the time of one step over
// the time of one full-panel draw.
void BM_UndoRedoHistory(benchmark::State& state)
{
    const auto document = documentWithHistory();
    pf::UndoManager& undo = *document->undoManager();
    const double draw = secondsPerDraw(*document->panels().front());
    double steps = 0;
    for (auto _ : state) {
        steps += secondsOf([&] {
            while (undo.canUndo())
                undo.undo();
            while (undo.canRedo())
                undo.redo();
        });
    }
    const double perStep = steps / double(state.iterations()) / (2 * kHistory);
    state.counters["step_us"] = 1e6 * perStep;
    state.counters["draw_ms"] = 1e3 * draw;
    state.counters["step_over_draw"] = perStep / draw;
}
BENCHMARK(BM_UndoRedoHistory)->Unit(benchmark::kMillisecond);

} // namespace
