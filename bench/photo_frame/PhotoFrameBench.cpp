// Redrawing a letter-size panel of 12 photo frames, each showing its own 12-megapixel photo, at 100 %
// (72 pixels an inch), warm: every photo decoded and scaled by an earlier draw. Beside it, the same
// pre-scaled photos drawn with QPainter::drawImage into the same clips, straight onto device pixels.
#include <benchmark/benchmark.h>

#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include "engine/graphics/mw_CGImage.h"
#include "model/SPanel.h"
#include "model/SPhotoCache.h"
#include "model/SSitePhotoFrame.h"
#include "model/dm_EnginePanelRenderer.h"
#include "RunCounts.h"

namespace {

constexpr int kPhotoWidth = 4000;
constexpr int kPhotoHeight = 3000;
constexpr int kColumns = 3;
constexpr int kRows = 4;
constexpr uint16_t kPanelWidth = 2176; // 8.5 x 11 inches in 1/256 inch
constexpr uint16_t kPanelHeight = 2816;
constexpr int kPanelPoints[2] = {612, 792};
constexpr float kResolution = 72.0f;
constexpr uint16_t kFrameLength = 600;
constexpr uint16_t kFrameBreadth = 450;

struct Scene
{
    QTemporaryDir folder;
    HORef<SPanel> panel;
    // The pixels of the panel's picture, and where each frame lands in it.
    double scale = 0;
    QPointF origin;
    std::vector<QRectF> frames;
};

QString WritePhoto(const QTemporaryDir& folder, int index)
{
    // Run once as a test, the photos are a fifth as wide: still larger than their frames, so they are
    // decoded and scaled down as the large ones are.
    const int width = benchrun::once() ? kPhotoWidth / 5 : kPhotoWidth;
    const int height = benchrun::once() ? kPhotoHeight / 5 : kPhotoHeight;
    QImage photo(width, height, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor::fromHsv(index * 30 % 360, 200, 240));
    gradient.setColorAt(1, QColor::fromHsv((index * 30 + 120) % 360, 180, 90));
    painter.fillRect(photo.rect(), gradient);
    painter.setPen(QPen(Qt::white, 24.0 * width / kPhotoWidth));
    for (int x = 0; x < width; x += width / 16)
        painter.drawLine(x, 0, width - x, height);
    painter.end();
    const QString path = folder.filePath(QStringLiteral("photo-%1.jpg").arg(index));
    QImageWriter writer(path, "jpeg");
    writer.setQuality(85);
    writer.write(photo);
    return path;
}

Scene& TheScene()
{
    static Scene scene = [] {
        Scene s;
        SPanel::PanelStruct record;
        record.layoutWidth = kPanelWidth;
        record.layoutHeight = kPanelHeight;
        SPanel::SiteList sites;
        for (int i = 0; i < kColumns * kRows; ++i) {
            auto* frame = new SSitePhotoFrame();
            Placement& p = frame->GetSiteStruct().placement;
            // The panel's layout space is centred on its middle.
            p.pivot = APoint{int16_t((i % kColumns - 1) * (kPanelWidth / kColumns)),
                             int16_t((i / kColumns) * (kPanelHeight / kRows) - kPanelHeight * 3 / 8)};
            p.length = kFrameLength;
            p.breadth = kFrameBreadth;
            frame->SetPhotoPath(WritePhoto(s.folder, i));
            sites.push_back(HORef<SSite>(frame));
        }
        s.panel = HORef<SPanel>(new SPanel(record, std::move(sites)));
        // As the panel renderer maps it: its middle at the picture's, layout units scaled to pixels.
        s.scale = kResolution / 256.0;
        s.origin = QPointF(kPanelPoints[0] / 2.0, kPanelPoints[1] / 2.0);
        for (const HORef<SSite>& site : s.panel->GetSiteList())
            s.frames.push_back(mw_CGImage::ImageFrame(site->GetSiteStruct().placement));
        return s;
    }();
    return scene;
}

QImage DrawPanel(const Scene& scene)
{
    return dm_EnginePanelRenderer::Instance().DrawPanel(scene.panel, kPanelPoints[0], kPanelPoints[1],
                                                        Qt::white, kResolution, true);
}

void BM_PanelRedraw(benchmark::State& state)
{
    const Scene& scene = TheScene();
    if (DrawPanel(scene).isNull())
        state.SkipWithError("the panel did not draw");
    const SPhotoCache& cache = SPhotoCache::Shared();
    const int decodes = cache.Decodes();
    const int scalings = cache.Scalings();
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawPanel(scene));
    if (cache.Decodes() != decodes || cache.Scalings() != scalings)
        state.SkipWithError("a redraw decoded or scaled a photo again");
}

void BM_PrescaledDrawImage(benchmark::State& state)
{
    const Scene& scene = TheScene();
    // Each photo decoded and scaled beforehand to the pixels its frame covers.
    std::vector<QImage> photos;
    std::vector<QPainterPath> clips;
    std::vector<QPoint> corners;
    const QTransform toPixels = QTransform::fromScale(scene.scale, scene.scale) *
                                QTransform::fromTranslate(scene.origin.x(), scene.origin.y());
    int index = 0;
    for (const HORef<SSite>& site : scene.panel->GetSiteList()) {
        const QRectF target = toPixels.mapRect(scene.frames[std::size_t(index++)]);
        const QImage whole(dynamic_cast<const SSitePhotoFrame&>(*site).GetPhotoPath());
        photos.push_back(whole.scaled(target.size().toSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        QPainterPath clip;
        clip.addPolygon(QPolygonF(target));
        clip.closeSubpath();
        clips.push_back(clip);
        corners.push_back(target.topLeft().toPoint());
    }
    const QSize size(int(kPanelPoints[0] * kResolution / 72), int(kPanelPoints[1] * kResolution / 72));
    for (auto _ : state) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            for (std::size_t i = 0; i < photos.size(); ++i) {
                painter.save();
                painter.setClipPath(clips[i]);
                painter.drawImage(corners[i], photos[i]);
                painter.restore();
            }
        }
        benchmark::DoNotOptimize(image);
    }
}

BENCHMARK(BM_PanelRedraw)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(benchrun::seconds(2.0));
BENCHMARK(BM_PrescaledDrawImage)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(benchrun::seconds(2.0));

} // namespace
