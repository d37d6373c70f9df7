// One basic shape drawn at 512 x 512 in each effect family, beside the same outline filled straight
// with QPainter, and the engine's own share of each family's drawing.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <string>
#include <vector>

#include "engine/device/GPainterContext.h"
#include "engine/entry/SDapLib.h"
#include "engine/shapes/BasicShapes.h"
#include "engine/render/RenderFixtures.h"
#include "EngineShare.h"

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

// The family into the recording device, then the recorded paths painted: engine_share is the engine's part.
void EngineShare(benchmark::State& state, EffectData recipe)
{
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    DapBasicShape shape = ShapeOf(Star(), recipe, kColours.data(), kSize);
    shape.placement.pivot = {kSize / 2, kSize / 2};
    MeasureEngineShare(state, painter, [&] {
        shape.progress = -1;
        return DaptypeDrawBasicShape(&shape);
    });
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

namespace {

struct Family
{
    const char* name;
    EffectData recipe;
};

// Each family drawn whole, then each into the recording device with its engine share.
const bool kFamiliesRegistered = [] {
    const Family families[] = {
        {"Plain", Recipe(EffectData::kPlain, 1, 0, 0)},
        {"Strata", Recipe(EffectData::kStrata, 3, 0, 0x4000)},
        {"Outlines", Recipe(EffectData::kOutlines, 3, 0, 0)},
        {"Balloon", Recipe(EffectData::kBalloon, 1, 0, 0)},
        {"StrataVertical", Recipe(EffectData::kStrata, 3, 0, 0x1000)},
        {"AnchoredShadow", Recipe(EffectData::kAnchoredShadow, 1, 14000, 0xD800)},
        {"AnchoredShadowBanded", Recipe(EffectData::kAnchoredShadow, 3, 16000, 0xD000)},
        {"FloatingShadow", Recipe(EffectData::kFloatingShadow, 1, 14000, 0xE000)},
        {"Layer", Recipe(EffectData::kLayer, 2, 3000, 0x2000)},
        {"Block", Recipe(EffectData::kBlock, 2, 5000, 0x2000)},
        {"BlockBanded", Recipe(EffectData::kBlock, 3, 7000, 0x6000)},
        {"Perspective", Recipe(EffectData::kPerspective, 2, 12000, 0)},
        {"PerspectiveTurning", Recipe(EffectData::kPerspective, 4, 6000, 0x0400, 0x20)},
        {"PerspectiveZoom", Recipe(EffectData::kPerspective, 3, 12000, 0, 2)},
    };
    for (const Family& family : families)
        benchmark::RegisterBenchmark((std::string("DrawFamily/") + family.name).c_str(), DrawFamily,
                                     family.recipe, true);
    for (const Family& family : families)
        benchmark::RegisterBenchmark((std::string("EngineShare/") + family.name).c_str(), EngineShare,
                                     family.recipe);
    return true;
}();

} // namespace
