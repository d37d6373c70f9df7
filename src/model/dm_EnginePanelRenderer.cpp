#include "model/dm_EnginePanelRenderer.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>
#include <QPainter>
#include <QThread>

#include "engine/device/GPainterContext.h"
#include "engine/entry/SDapLib.h"
#include "foundation/cf_Failure.h"
#include "model/SPanel.h"
#include "model/dm_MWModel.h"

namespace {

constexpr double kPointsPerInch = 72.0;

bool OnMainThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

// Puts the panel's map back when the drawing is done, whatever happened.
class MapKeeper
{
public:
    explicit MapKeeper(SPanel& panel)
        : mPanel(panel), mSource(panel.GetPanelStruct().sourceRect), mDest(panel.GetPanelStruct().destRotangle)
    {
    }
    ~MapKeeper()
    {
        mPanel.GetPanelStruct().sourceRect = mSource;
        mPanel.GetPanelStruct().destRotangle = mDest;
    }
    MapKeeper(const MapKeeper&) = delete;
    MapKeeper& operator=(const MapKeeper&) = delete;

private:
    SPanel& mPanel;
    Rect mSource;
    Rotangle mDest;
};

// Closes the draw device on every way out.
struct DrawDeviceScope
{
    explicit DrawDeviceScope(GContext* context) { SDapLib::InitContextDrawDevice(context); }
    ~DrawDeviceScope() { SDapLib::CloseDrawDevice(); }
    DrawDeviceScope(const DrawDeviceScope&) = delete;
    DrawDeviceScope& operator=(const DrawDeviceScope&) = delete;
};

} // namespace

const dm_EnginePanelRenderer& dm_EnginePanelRenderer::Instance()
{
    static const dm_EnginePanelRenderer renderer;
    return renderer;
}

QImage dm_EnginePanelRenderer::DrawPanel(const HORef<SPanel>& panel, int width, int height,
                                         const QColor& background, float resolution,
                                         bool adjustSizeToFit) const
{
    return CF_GUARDED(QImage(), [&] {
        CF_FAIL_IF(!panel || width <= 0 || height <= 0 || !(resolution > 0.0f));
        CF_FAIL_IF(!OnMainThread());
        const SPanel::PanelStruct& record = panel->GetPanelStruct();
        CF_FAIL_IF(record.layoutWidth == 0 || record.layoutHeight == 0);

        // The target in pixels, and the panel fitted into it with its aspect kept.
        const double pixelsPerPoint = double(resolution) / kPointsPerInch;
        const int targetWidth = std::max(1, int(std::lround(width * pixelsPerPoint)));
        const int targetHeight = std::max(1, int(std::lround(height * pixelsPerPoint)));
        const double scale =
            std::min(double(targetWidth) / record.layoutWidth, double(targetHeight) / record.layoutHeight);
        const int fittedWidth = std::clamp(int(std::lround(record.layoutWidth * scale)), 1, targetWidth);
        const int fittedHeight = std::clamp(int(std::lround(record.layoutHeight * scale)), 1, targetHeight);
        const QSize size = adjustSizeToFit ? QSize(fittedWidth, fittedHeight) : QSize(targetWidth, targetHeight);

        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        CF_FAIL_IF(image.isNull());
        image.fill(background);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.translate(size.width() / 2.0, size.height() / 2.0);
            painter.scale(scale, scale);
            painter.setClipRect(QRectF(-record.layoutWidth / 2.0, -record.layoutHeight / 2.0,
                                       record.layoutWidth, record.layoutHeight));

            // Layout units straight onto the painter: the panel's source rectangle, centred on the
            // origin, is its own destination.
            const MapKeeper keeper(*panel);
            panel->UpdateSourceMap(0);
            panel->SetDestMap(panel->GetPanelStruct().sourceRect, 0, 0);
            // The picture starts empty: every site is drawn in full, whatever an earlier draw left
            // in its redraw level (a completed draw leaves "nothing to redraw").
            panel->SetDoLevelFromRect(Rect{});
            GPainterContext context(painter);
            const DrawDeviceScope device(&context);
            // With merge data the current record shows, as in print; without, the field names do.
            dm_MWModel* model = panel->GetModel();
            const SMergeValues* values = nullptr;
            if (model && !model->MergeInfo()->CurFields().empty())
                values = &model->MergeInfo()->CurFields();
            panel->Draw(SPanel::kPrintDrawFlags, values);
        }
        return image;
    });
}
