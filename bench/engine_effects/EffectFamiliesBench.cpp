// One basic shape drawn at 512 x 512 in each effect family, beside the same outline filled straight
// with QPainter.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <vector>

#include "engine/device/GPainterContext.h"
#include "engine/entry/SDapLib.h"
#include "engine/shapes/BasicShapes.h"
#include "engine/render/RenderFixtures.h"

using namespace renderfixtures;

namespace {

constexpr int kSize = 512;
void DrawFamily(benchmark::State& state, EffectData recipe, bool outlined = true)
{
    std::array<uint32_t, 23> colours = kColours;
    if (!outlined)
        colours[3] = 0;
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    DapBasicShape shape = ShapeOf(Star(), recipe, colours.data(), kSize);
    shape.placement.pivot = {kSize / 2, kSize / 2};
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
        if (lineWidth > 0) {
            QPen pen(QColor(250, 250, 250), lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin);
            pen.setMiterLimit(5.0);
            painter.strokePath(path, pen);
        }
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
BENCHMARK_CAPTURE(DrawFamily, StrataVertical, Recipe(EffectData::kStrata, 3, 0, 0x1000));
BENCHMARK_CAPTURE(DrawFamily, AnchoredShadow, Recipe(EffectData::kAnchoredShadow, 1, 14000, 0xD800));
BENCHMARK_CAPTURE(DrawFamily, AnchoredShadowBanded, Recipe(EffectData::kAnchoredShadow, 3, 16000, 0xD000));
BENCHMARK_CAPTURE(DrawFamily, FloatingShadow, Recipe(EffectData::kFloatingShadow, 1, 14000, 0xE000));
BENCHMARK_CAPTURE(DrawFamily, Layer, Recipe(EffectData::kLayer, 2, 3000, 0x2000));
BENCHMARK_CAPTURE(DrawFamily, Block, Recipe(EffectData::kBlock, 2, 5000, 0x2000));
BENCHMARK_CAPTURE(DrawFamily, BlockBanded, Recipe(EffectData::kBlock, 3, 7000, 0x6000));
BENCHMARK_CAPTURE(DrawFamily, Perspective, Recipe(EffectData::kPerspective, 2, 12000, 0));
BENCHMARK_CAPTURE(DrawFamily, PerspectiveTurning, Recipe(EffectData::kPerspective, 4, 6000, 0x0400, 0x20));
BENCHMARK_CAPTURE(DrawFamily, PerspectiveZoom, Recipe(EffectData::kPerspective, 3, 12000, 0, 2));
