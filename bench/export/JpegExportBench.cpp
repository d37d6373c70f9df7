// A greeting-card panel exported as a JPEG file at 300 pixels per inch (drawing, encoding and the
// atomic write), beside QImage::save of an image of the same size and quality.
#include <benchmark/benchmark.h>

#include <memory>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>

#include "export/ui_JPEGPreviewOperator.h"
#include "model/SPanel.h"
#include "model/dm_MWModel.h"
#include "model/dm_MWModelRegistry.h"
#include "support/SampleProject.h"

namespace {

constexpr OSType kGreeting = dm_MWModelRegistry::FourCharCode("MWGC");
constexpr int kSitesPerPanel = 12;
constexpr float kResolution = 300;

struct Fixture
{
    Fixture()
    {
        model = pwtest::makeSampleProject(4, kSitesPerPanel, kGreeting);
        const SPanel::PanelStruct& panel = model->GetPanel(0)->GetPanelStruct();
        settings = js_JPEGSettings::settings();
        settings.saveAllFaces = false;
        settings.enResolution = kResolution;
        settings.pixWidth = float(panel.layoutWidth * 72.0 / 256.0);
        settings.pixHeight = float(panel.layoutHeight * 72.0 / 256.0);
    }
    std::unique_ptr<dm_MWModel> model;
    js_JPEGSettings settings;
    QTemporaryDir folder;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_ExportPanelAsJpeg(benchmark::State& state)
{
    Fixture& f = fixture();
    const ui_JPEGPreviewOperator exporter;
    const QUrl file = QUrl::fromLocalFile(QDir(f.folder.path()).filePath(QStringLiteral("panel.jpg")));
    // The first drawing of a process also loads fonts and fills caches; the comparison draws its image
    // once before timing too.
    (void)exporter.saveImageWithSettings(f.settings, f.model.get(), file);
    for (auto _ : state) {
        if (exporter.saveImageWithSettings(f.settings, f.model.get(), file).size() != 1)
            state.SkipWithError("export failed");
    }
    const QImage image(QDir(f.folder.path()).filePath(QStringLiteral("panel.jpg")));
    state.counters["width"] = image.width();
    state.counters["height"] = image.height();
}
BENCHMARK(BM_ExportPanelAsJpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QImageSaveSameSize(benchmark::State& state)
{
    Fixture& f = fixture();
    // The same picture, drawn once outside the loop: only the encoding and the write are timed.
    const QImage image = ui_JPEGPreviewOperator::renderPanel(f.settings, f.model.get(), 0);
    const QString path = QDir(f.folder.path()).filePath(QStringLiteral("plain.jpg"));
    const int quality = int(f.settings.compressionFactor() * 100 + 0.5f);
    for (auto _ : state) {
        if (!image.save(path, "jpg", quality))
            state.SkipWithError("save failed");
    }
    state.counters["width"] = image.width();
    state.counters["height"] = image.height();
}
BENCHMARK(BM_QImageSaveSameSize)->Unit(benchmark::kMillisecond)->UseRealTime();

// The export's two halves on their own: drawing the panel, and encoding the drawn panel (no file).
void BM_ExportDrawingOnly(benchmark::State& state)
{
    Fixture& f = fixture();
    (void)ui_JPEGPreviewOperator::renderPanel(f.settings, f.model.get(), 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(ui_JPEGPreviewOperator::renderPanel(f.settings, f.model.get(), 0));
}
BENCHMARK(BM_ExportDrawingOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
// Qt hands large fills to its thread pool; this also counts what the pool's threads spend.
BENCHMARK(BM_ExportDrawingOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_ExportEncodingOnly(benchmark::State& state)
{
    Fixture& f = fixture();
    const QImage image = ui_JPEGPreviewOperator::renderPanel(f.settings, f.model.get(), 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(ui_JPEGPreviewOperator::encode(f.settings, image));
}
BENCHMARK(BM_ExportEncodingOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
