// One basic shape drawn at 512 x 512 in each effect family, beside the same outline filled straight
// with QPainter.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <vector>

#include "engine/dap/DapBuilder.h"
#include "engine/device/GPainterContext.h"
#include "engine/entry/SDapLib.h"
#include "engine/shapes/BasicShapes.h"

namespace {

constexpr int kSize = 512;
constexpr std::array<int16_t, 20> kStar = {500, 0,   618, 360, 1000, 360, 690, 590, 810, 950,
                                           500, 730, 190, 950, 310,  590, 0,   360, 382, 360};
constexpr std::array<uint32_t, 23> kColours = {0,  0,  12, 2,  20, 28, 36, 44, 52, 60, 68, 76,
                                               84, 92, 14, 22, 30, 38, 46, 54, 62, 70, 78};

const std::vector<uint8_t>& Star()
{
    static const std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> block(65500);
        const std::vector<std::string_view> names{"Colour"};
        DapBuilder::GraphicOpen(block, {}, names, 0, 0, 1000, 1000);
        DapBuilder::GraphicItemOpen();
        DapBuilder::GraphicPolygon(std::vector<int16_t>(kStar.begin(), kStar.end()), 0);
        DapBuilder::GraphicItemClose(0x05, 0, std::vector<DapBuilder::ColourPair>{{9, 0}});
        block.resize(DapBuilder::GraphicClose(1000, 1000));
        return block;
    }();
    return bytes;
}

EffectData Recipe(uint8_t family, uint16_t stages, uint16_t depth, uint16_t direction)
{
    EffectData r;
    r.family = family;
    r.stages = stages;
    r.depth = depth;
    r.direction = direction;
    r.vanishingX = 0x8000;
    r.vanishingY = 0x4000;
    r.finish = 0x4000;
    return r;
}

void DrawFamily(benchmark::State& state, EffectData recipe, bool outlined = true)
{
    std::array<uint32_t, 23> colours = kColours;
    if (!outlined)
        colours[3] = 0;
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    DapBasicShape shape;
    shape.placement.length = kSize;
    shape.placement.breadth = kSize;
    shape.placement.pivot = {kSize / 2, kSize / 2};
    shape.graphicData = Star();
    shape.alignment = 0x11;
    shape.outlineWidth = 300;
    shape.recipe = recipe;
    shape.colours = colours.data();
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        GPainterContext context(painter);
        SDapLib::InitContextDrawDevice(&context);
        shape.progress = -1;
        benchmark::DoNotOptimize(DaptypeDrawBasicShape(&shape));
        SDapLib::CloseDrawDevice();
    }
}

// The star as the engine's device paints it: antialiased, filled, and stroked when lineWidth is set.
void StraightQPainter(benchmark::State& state, qreal lineWidth)
{
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        path.moveTo(kStar[0] * kSize / 1000.0, kStar[1] * kSize / 1000.0);
        for (std::size_t i = 2; i < kStar.size(); i += 2)
            path.lineTo(kStar[i] * kSize / 1000.0, kStar[i + 1] * kSize / 1000.0);
        path.closeSubpath();
        painter.fillPath(path, QColor(80, 80, 80));
        if (lineWidth > 0)
            painter.strokePath(
                path, QPen(QColor(250, 250, 250), lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    }
}

} // namespace

BENCHMARK_CAPTURE(StraightQPainter, Filled, 0.0);
BENCHMARK_CAPTURE(DrawFamily, PlainFilled, Recipe(EffectData::kPlain, 1, 0, 0), false);
BENCHMARK_CAPTURE(StraightQPainter, Outlined, 9.0);
BENCHMARK_CAPTURE(DrawFamily, Plain, Recipe(EffectData::kPlain, 1, 0, 0));
BENCHMARK_CAPTURE(DrawFamily, Strata, Recipe(EffectData::kStrata, 3, 0, 0x4000));
BENCHMARK_CAPTURE(DrawFamily, Outlines, Recipe(EffectData::kOutlines, 3, 0, 0));
BENCHMARK_CAPTURE(DrawFamily, Balloon, Recipe(EffectData::kBalloon, 1, 0, 0));
BENCHMARK_CAPTURE(DrawFamily, AnchoredShadow, Recipe(EffectData::kAnchoredShadow, 1, 14000, 0x2800));
BENCHMARK_CAPTURE(DrawFamily, FloatingShadow, Recipe(EffectData::kFloatingShadow, 1, 14000, 0x2000));
BENCHMARK_CAPTURE(DrawFamily, Layer, Recipe(EffectData::kLayer, 2, 3000, 0x2000));
BENCHMARK_CAPTURE(DrawFamily, Block, Recipe(EffectData::kBlock, 2, 5000, 0x2000));
BENCHMARK_CAPTURE(DrawFamily, Perspective, Recipe(EffectData::kPerspective, 2, 12000, 0));
