// Drawing a Dap graphic of about 2,000 vertices into a 1024 x 1024 image, beside drawing the same
// paths straight with QPainter, and the engine's own share of the drawing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include <QImage>
#include <QPainter>

#include "engine/dap/DapBuilder.h"
#include "engine/dap/DapRenderer.h"
#include "engine/device/GPainterContext.h"
#include "engine/device/GRecordingContext.h"
#include "engine/entry/SDapLib.h"
#include "EngineShare.h"

namespace {

constexpr int kItems = 40;
constexpr int kVerticesPerItem = 50;
constexpr int kImageSize = 1024;
// Engine units per pixel.
constexpr int kScale = 8;

std::vector<uint8_t> BuildGraphic()
{
    std::vector<uint8_t> block(65500);
    const std::vector<std::string_view> names = {"Colour"};
    DapBuilder::GraphicOpen(block, {}, names, 0, 0, 4000, 4000);
    for (int item = 0; item < kItems; ++item) {
        const double cx = 500 + (item % 8) * 430;
        const double cy = 500 + (item / 8) * 700;
        std::vector<int16_t> points;
        for (int v = 0; v < kVerticesPerItem; ++v) {
            const double a = v * 2 * M_PI / kVerticesPerItem;
            const double r = (v % 2 ? 250 : 420) + 40 * std::sin(5 * a);
            points.push_back(int16_t(cx + r * std::cos(a)));
            points.push_back(int16_t(cy + r * std::sin(a)));
        }
        DapBuilder::GraphicItemOpen();
        DapBuilder::GraphicPolygon(points, 0);
        const std::vector<DapBuilder::ColourPair> colours = {{uint8_t(40 + item * 4), 2}};
        DapBuilder::GraphicItemClose(0x07, 12, colours);
    }
    block.resize(DapBuilder::GraphicClose(4000, 4000));
    return block;
}

DapGraphic GraphicRecord(const std::vector<uint8_t>& bytes)
{
    DapGraphic g;
    g.graphicData = bytes;
    g.placement.length = kImageSize * kScale - 2 * kScale;
    g.placement.breadth = kImageSize * kScale - 2 * kScale;
    g.placement.pivot = {kImageSize * kScale / 2, kImageSize * kScale / 2};
    return g;
}

struct Fixture
{
    Fixture() : bytes(BuildGraphic()), image(kImageSize, kImageSize, QImage::Format_ARGB32_Premultiplied)
    {
        image.fill(Qt::white);
        // What the engine sends, to draw the same paths straight.
        GRecordingContext recording;
        SDapLib::InitContextDrawDevice(&recording);
        DapGraphic g = GraphicRecord(bytes);
        DaptypeDrawGraphic(&g);
        SDapLib::CloseDrawDevice();
        paints = recording.paints();
    }
    std::vector<uint8_t> bytes;
    QImage image;
    std::vector<GRecordingContext::Operation> paints;
};

Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

void BM_DapRender(benchmark::State& state)
{
    Fixture& f = TheFixture();
    QPainter painter(&f.image);
    painter.scale(1.0 / kScale, 1.0 / kScale);
    GPainterContext context(painter);
    for (auto _ : state) {
        SDapLib::InitContextDrawDevice(&context);
        DapGraphic g = GraphicRecord(f.bytes);
        benchmark::DoNotOptimize(DaptypeDrawGraphic(&g));
        SDapLib::CloseDrawDevice();
    }
    state.counters["vertices"] = double(kItems * kVerticesPerItem);
}
BENCHMARK(BM_DapRender)->Unit(benchmark::kMillisecond);

void BM_QPainterDrawPath(benchmark::State& state)
{
    Fixture& f = TheFixture();
    QPainter painter(&f.image);
    painter.scale(1.0 / kScale, 1.0 / kScale);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    for (auto _ : state) {
        for (const GRecordingContext::Operation& op : f.paints) {
            painter.setBrush(op.fill);
            QPen pen(op.stroke, op.lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
            painter.setPen(pen);
            painter.drawPath(op.path);
        }
    }
}
BENCHMARK(BM_QPainterDrawPath)->Unit(benchmark::kMillisecond);

// The engine into the recording device, then the recorded paths painted: engine_share is the engine's part.
void BM_DapEngineShare(benchmark::State& state)
{
    Fixture& f = TheFixture();
    QPainter painter(&f.image);
    painter.scale(1.0 / kScale, 1.0 / kScale);
    MeasureEngineShare(state, painter, [&] {
        DapGraphic g = GraphicRecord(f.bytes);
        return DaptypeDrawGraphic(&g);
    });
}
BENCHMARK(BM_DapEngineShare)->Unit(benchmark::kMillisecond);

} // namespace
