// A sign of 5,000 gradient fills drawn the first time at 150 dpi by the workspace view (the road a
// person waits on), beside the same fills drawn straight with QPainter (each site's rotated rectangle
// filled with its gradient) in the same run; "ratio" is the road's thread time over the straight draw's.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include "ThreadTime.h"
#include "document/mw_Document.h"
#include "document/mw_Panel.h"
#include "engine/device/SCDraw.h"
#include "model/SPanel.h"
#include "model/SSiteGraphic.h"
#include "model/dm_MWModel.h"
#include "model/dm_MWModelRegistry.h"
#include "workspace/mw_WorkspaceView.h"
#include "RunCounts.h"

namespace {

constexpr int kColumns = 50;
constexpr int kRows = 100;
constexpr double kZoom = 150.0 / 72.0 * 100; // 150 dpi

constexpr std::array<RGBColor, 5> kColours{{
    {0xE5E5, 0x3939, 0x3535},
    {0xF9F9, 0xA8A8, 0x2525},
    {0x2B2B, 0x8C8C, 0x5A5A},
    {0x1E1E, 0x6464, 0xC8C8},
    {0x7A7A, 0x3E3E, 0xB0B0},
}};

QColor colour(const RGBColor& rgb)
{
    return QColor::fromRgba64(rgb.red, rgb.green, rgb.blue);
}

// What each site shows, in panel units, for the straight draw.
struct Fill
{
    QPointF centre;
    QSizeF size;
    double angle; // degrees, clockwise
    bool radial;
    QColor start;
    QColor end;
    double gradientAngle;
};

struct Sign
{
    Sign()
    {
        auto model = dm_MWModelRegistry::TheRegistry().MakeModel(dm_MWModelRegistry::FourCharCode("MWSN"), 2,
                                                                 QString());
        model->SetPanelCount(1);
        HORef<SPanel> panel = model->BuildBlankPanel();
        const SPanel::PanelStruct& record = panel->GetPanelStruct();
        const int cellWidth = record.layoutWidth / kColumns;
        const int cellHeight = record.layoutHeight / kRows;
        for (int n = 0; n < kColumns * kRows; ++n) {
            const auto x = int16_t(-record.layoutWidth / 2 + cellWidth / 2 + (n % kColumns) * cellWidth);
            const auto y = int16_t(-record.layoutHeight / 2 + cellHeight / 2 + (n / kColumns) * cellHeight);
            const auto width = uint16_t(cellWidth * 3 / 4);
            const auto height = uint16_t(cellHeight * 3 / 4);
            auto* site = new SSiteGraphic(SSite::kFillKind, 0, APoint{x, y}, width, height, 0, nullptr);
            HORef<SSite> handle(site);
            site->GetSiteStruct().alignment = 0x54;
            const auto turn = uint16_t((n % 4) * 2048);
            site->GetSiteStruct().placement.baselineAngle = turn;
            const bool radial = n % 3 == 0;
            site->SetGradientStyle(radial ? kFillStyleRadialGradient : kFillStyleLinearGradient);
            const RGBColor start = kColours[std::size_t(n) % kColours.size()];
            const RGBColor end = kColours[std::size_t(n + 2) % kColours.size()];
            site->SetGradientStart(start);
            site->SetGradientEnd(end);
            site->SetGradientAngle(int16_t(30 * (n % 6)));
            panel->GetSiteList().push_back(handle);
            fills.push_back({QPointF(x + record.layoutWidth / 2.0, y + record.layoutHeight / 2.0),
                             QSizeF(width, height), turn * 360.0 / 65536.0, radial, colour(start),
                             colour(end), 30.0 * (n % 6)});
        }
        model->SetPanel(panel, 0);
        pageSize = QSizeF(record.layoutWidth, record.layoutHeight);
        document->setMwModel(std::move(model), QStringLiteral("/projects/sign.plwx"));
        view.setPanel(document->panels()[0]);
        const QSizeF frame = view.minFrameSize() * (kZoom / 100);
        screen = QImage(frame.toSize(), QImage::Format_ARGB32_Premultiplied);
    }

    // The view's first draw of the whole page at 150 dpi.
    void drawRoad()
    {
        view.invalidate();
        screen.fill(Qt::gray);
        QPainter painter(&screen);
        painter.scale(kZoom / 100, kZoom / 100);
        view.paint(painter, QRectF(QPointF(0, 0), view.minFrameSize()), kZoom);
        // The rest of the page, drawn part by part between events in the program.
        view.finishDrawing();
        view.paint(painter, QRectF(QPointF(0, 0), view.minFrameSize()), kZoom);
    }

    // The same fills drawn straight onto an image of the page at 150 dpi.
    void drawStraight()
    {
        const double scale = 150.0 / 256.0;
        QImage page((pageSize * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
        page.fill(Qt::white);
        QPainter painter(&page);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        painter.setPen(Qt::NoPen);
        for (const Fill& fill : fills) {
            painter.save();
            painter.translate(fill.centre);
            painter.rotate(fill.angle);
            const QRectF box(QPointF(-fill.size.width() / 2, -fill.size.height() / 2), fill.size);
            if (fill.radial) {
                QRadialGradient gradient(box.center(), std::hypot(box.width(), box.height()) / 2);
                gradient.setColorAt(0, fill.start);
                gradient.setColorAt(1, fill.end);
                painter.fillRect(box, gradient);
            } else {
                const double radians = fill.gradientAngle * M_PI / 180;
                const QPointF axis(std::cos(radians) * box.width() / 2, std::sin(radians) * box.height() / 2);
                QLinearGradient gradient(box.center() - axis, box.center() + axis);
                gradient.setColorAt(0, fill.start);
                gradient.setColorAt(1, fill.end);
                painter.fillRect(box, gradient);
            }
            painter.restore();
        }
        benchmark::DoNotOptimize(page.constBits());
    }

    std::unique_ptr<mw_Document> document = std::make_unique<mw_Document>();
    mw_WorkspaceView view;
    std::vector<Fill> fills;
    QSizeF pageSize;
    QImage screen;
};

Sign& sign()
{
    static Sign* made = new Sign;
    return *made;
}

void BM_LargePanelFirstDraw(benchmark::State& state)
{
    Sign& s = sign();
    for (auto _ : state)
        s.drawRoad();
    state.counters["sites"] = kColumns * kRows;
}
BENCHMARK(BM_LargePanelFirstDraw)->Unit(benchmark::kMillisecond);

void BM_LargePanelStraightQPainter(benchmark::State& state)
{
    Sign& s = sign();
    for (auto _ : state)
        s.drawStraight();
}
BENCHMARK(BM_LargePanelStraightQPainter)->Unit(benchmark::kMillisecond);

// Both in turn in one run, repeated to show the spread.
void BM_LargePanelRatio(benchmark::State& state)
{
    Sign& s = sign();
    double road = 0;
    double straight = 0;
    for (auto _ : state) {
        road += secondsOf([&] { s.drawRoad(); });
        straight += secondsOf([&] { s.drawStraight(); });
    }
    state.counters["road_ms"] = 1000 * road / double(state.iterations());
    state.counters["straight_ms"] = 1000 * straight / double(state.iterations());
    state.counters["ratio"] = road / straight;
}
BENCHMARK(BM_LargePanelRatio)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchrun::count(3))
    ->Repetitions(benchrun::count(5));

} // namespace
