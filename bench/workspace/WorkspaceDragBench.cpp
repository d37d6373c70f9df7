// A 200-site panel at 100 %: one drag step of a selected site (the tracker edits copies of the
// selected placements, the overlay redraws its outlines, and the page area the outlines left and
// entered is painted from the cached page) beside one full render of the page in the same run.
#include <benchmark/benchmark.h>

#include <memory>

#include <QImage>
#include <QPainter>

#include "document/mw_Document.h"
#include "model/dm_MWModel.h"
#include "support/SampleProject.h"
#include "workspace/mw_SiteSelection.h"
#include "workspace/mw_WorkspaceView.h"
#include "workspace/uit_PlacementTracker.h"

namespace {

constexpr int kSites = 200;
constexpr double kZoom = 100;

struct Workspace
{
    Workspace()
    {
        document->setMwModel(pwtest::makeSampleProject(1, kSites), QStringLiteral("/projects/bench.plwx"));
        panel = document->panels()[0];
        view.setPanel(panel);
        tracker.setPanel(panel);
        tracker.setPanelFrame(view.panelViewFrame());
        selection.setPanel(panel);
        selection.setSiteSelection(pf::IndexSet(kSites / 2), mw_SiteSelection::kReplace);
        tracker.setSelectedSites(selection.selectedSites());
        const QSizeF size = view.minFrameSize();
        screen = QImage(size.toSize(), QImage::Format_ARGB32_Premultiplied);
        overlay = QImage(size.toSize(), QImage::Format_ARGB32_Premultiplied);
        paintPage(QRectF(QPointF(0, 0), size));
    }

    void paintPage(const QRectF& exposed)
    {
        QPainter painter(&screen);
        painter.setClipRect(exposed);
        view.paint(painter, exposed, kZoom);
    }

    // Where the primary outline lies in the overlay, with its handles.
    QRectF outlineBounds() const
    {
        QRectF bounds;
        for (const auto& area : tracker.trackingAreas())
            bounds |= area.rect;
        const auto& modified = tracker.modifiedPlacements();
        if (!modified.empty()) {
            const QRectF legacy = modified.back()->bounds();
            bounds |= view.workspaceRectFromPanel(panel->transformRectToPanelFromLegacyPanel(legacy));
        }
        return bounds.adjusted(-12, -12, 12, 12);
    }

    std::unique_ptr<mw_Document> document = std::make_unique<mw_Document>();
    std::shared_ptr<mw_Panel> panel;
    mw_WorkspaceView view;
    uit_PlacementTracker tracker;
    mw_SiteSelection selection{{[] { return 0u; }, [](uint32_t) {}}};
    QImage screen;
    QImage overlay;
};

void BM_DragStep(benchmark::State& state)
{
    Workspace w;
    const QRectF start = w.view.workspaceRectFromPanel(
        w.panel->transformRectToPanelFromLegacyPanel(w.tracker.primaryPlacement()->bounds()));
    if (!w.tracker.beginTracking(start.center()))
        state.SkipWithError("the drag did not start");
    int step = 0;
    QRectF before = w.outlineBounds();
    for (auto _ : state) {
        step = (step + 1) % 64;
        w.tracker.dragTo(start.center() + QPointF(step, step / 2), {});
        const QRectF after = w.outlineBounds();
        w.paintPage(before | after);
        {
            QPainter painter(&w.overlay);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(before | after, Qt::transparent);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            w.tracker.draw(painter, before | after);
        }
        before = after;
        benchmark::DoNotOptimize(w.overlay.constBits());
    }
    w.tracker.cancel();
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond);

void BM_FullPageRender(benchmark::State& state)
{
    Workspace w;
    const QRectF all(QPointF(0, 0), w.view.minFrameSize());
    for (auto _ : state) {
        w.view.invalidate();
        w.paintPage(all);
        benchmark::DoNotOptimize(w.screen.constBits());
    }
    state.counters["renders"] = double(w.view.renderCount());
}
BENCHMARK(BM_FullPageRender)->Unit(benchmark::kMicrosecond);

// The whole view painted again from the cached page, as a selection or focus change repaints it.
void BM_PagePaintFromCache(benchmark::State& state)
{
    Workspace w;
    const QRectF all(QPointF(0, 0), w.view.minFrameSize());
    for (auto _ : state) {
        w.paintPage(all);
        benchmark::DoNotOptimize(w.screen.constBits());
    }
    state.counters["renders"] = double(w.view.renderCount());
}
BENCHMARK(BM_PagePaintFromCache)->Unit(benchmark::kMicrosecond);

} // namespace
