/*
 * Renders panels and sites off screen into QImages, driven by a settings map of size in points,
 * resolution, background, aspect and fit. Drawing takes two steps: the content is painted into a
 * bitmap of its own proportions, then placeBitmap brings that bitmap to the requested pixel size
 * and format. PanelDrawing runs the same two steps in slices, keeping the half-painted bitmap
 * between calls. A renderer object installed as a service gives the model layer access to all
 * this. Failures come back as null images.
 */
#include "printing/mw_Drawer.h"

#include <cmath>

#include <QPainter>

#include "document/mw_Panel.h"
#include "document/mw_Site.h"
#include "engine/core/Mapping.h"
#include "engine/device/GPainterContext.h"
#include "foundation/CReportError.h"
#include "foundation/mat_Geometry.h"
#include "foundation/ns_BitmapImageRepExt.h"
#include "model/SPanel.h"
#include "model/dm_PanelRenderer.h"

namespace {

const QSizeF kDefaultDimension(800, 600);
constexpr double kDefaultResolution = 72;

// In points; the resolution turns it into pixels.
QSizeF dimension(const QVariantMap& settings)
{
    const QVariant value = settings.value(QLatin1String(mw_Drawer::kDrawerSettingDimensionKey));
    return value.isValid() ? value.toSizeF() : kDefaultDimension;
}

double resolution(const QVariantMap& settings)
{
    const QVariant value = settings.value(QLatin1String(mw_Drawer::kDrawerSettingResolutionKey));
    return value.isValid() ? value.toDouble() : kDefaultResolution;
}

// The caller picks the fallback, because the steps differ: the painting step passes an invalid
// colour, which newBitmap turns into transparent, while placing falls back to white.
QColor background(const QVariantMap& settings, const QColor& missing)
{
    const QVariant value = settings.value(QLatin1String(mw_Drawer::kDrawerSettingBackgroundColorKey));
    return value.isValid() ? value.value<QColor>() : missing;
}

bool flag(const QVariantMap& settings, const char* key, bool missing)
{
    const QVariant value = settings.value(QLatin1String(key));
    return value.isValid() ? value.toBool() : missing;
}

// Whether every pixel of a 32-bit bitmap is opaque; false for other formats.
bool isOpaque(const QImage& bitmap)
{
    // RGB32 has no alpha to check, so it passes without a scan.
    const QImage::Format format = bitmap.format();
    if (format == QImage::Format_RGB32)
        return true;
    if (format != QImage::Format_ARGB32 && format != QImage::Format_ARGB32_Premultiplied)
        return false;
    const int width = bitmap.width();
    const int height = bitmap.height();
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(bitmap.constScanLine(y));
        // Pixels are ANDed together, so an alpha bit survives only if every pixel in the row has
        // it: 255 and 254 leave 254. The scan stops at the first row that isn't fully opaque.
        QRgb all = 0xff000000u;
        for (int x = 0; x < width; ++x)
            all &= line[x];
        if (qAlpha(all) != 255)
            return false;
    }
    return true;
}

// A panel drawn into width x height points at the resolution over the background, aspect kept.
QVariantMap panelSettings(int width, int height, const QColor& background, float resolution, bool fit)
{
    return {
        {QLatin1String(mw_Drawer::kDrawerSettingDimensionKey), QSizeF(width, height)},
        {QLatin1String(mw_Drawer::kDrawerSettingResolutionKey), double(resolution)},
        {QLatin1String(mw_Drawer::kDrawerSettingBackgroundColorKey), background},
        {QLatin1String(mw_Drawer::kDrawerSettingKeepAspectRatioKey), true},
        {QLatin1String(mw_Drawer::kDrawerSettingAdjustSizeToFitKey), fit},
    };
}

QImage newBitmap(int width, int height, const QColor& fill)
{
    QImage bitmap(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so it has to be filled before anything is painted
    // over it. A null image, from an empty size or failed allocation, is passed on for the caller
    // to report.
    if (!bitmap.isNull())
        bitmap.fill(fill.isValid() ? fill : QColor(Qt::transparent));
    return bitmap;
}

// The model's panel thumbnails through the off-screen renderer.
class DrawerPanelRenderer : public dm_PanelRenderer
{
public:
    QImage DrawPanel(const HORef<SPanel>& panel, int width, int height, const QColor& background,
                     float resolution, bool adjustSizeToFit) const override
    {
        return mw_Drawer::sharedDrawer().drawSPanel(
            panel, panelSettings(width, height, background, resolution, adjustSizeToFit));
    }
    QImage DrawPanelForEncoding(const HORef<SPanel>& panel, int width, int height, const QColor& background,
                                float resolution) const override
    {
        return mw_Drawer::sharedDrawer().drawSPanelForEncoding(panel, width, height, background, resolution);
    }
    std::unique_ptr<Drawing> StartDrawPanel(const HORef<SPanel>& panel, int width, int height,
                                            const QColor& background, float resolution,
                                            bool adjustSizeToFit) const override
    {
        // A null panel is answered with a null drawing before a PanelDrawing, which wraps the
        // panel in its constructor, is made.
        if (!panel)
            return nullptr;
        return std::make_unique<mw_Drawer::PanelDrawing>(
            panel, panelSettings(width, height, background, resolution, adjustSizeToFit));
    }
};

} // namespace

const mw_Drawer& mw_Drawer::sharedDrawer()
{
    static const mw_Drawer drawer;
    return drawer;
}

void mw_Drawer::installAsPanelRenderer()
{
    // Static, since the service is handed only a pointer and the renderer has to outlive this
    // call.
    static const DrawerPanelRenderer renderer;
    pf::Service<dm_PanelRenderer::Installation>::install(&renderer);
}

QVariantMap mw_Drawer::defaultPanelThumbnailSetting()
{
    return {
        {QLatin1String(kDrawerSettingDimensionKey), QSizeF(256, 256)},
        {QLatin1String(kDrawerSettingResolutionKey), 72.0},
        {QLatin1String(kDrawerSettingBackgroundColorKey), QColor(Qt::white)},
        {QLatin1String(kDrawerSettingKeepAspectRatioKey), true},
        {QLatin1String(kDrawerSettingAdjustSizeToFitKey), true},
    };
}

QVariantMap mw_Drawer::defaultSiteThumbnailSetting()
{
    // No aspect key here: site drawing takes its size from the site's own bounds and doesn't read
    // it.
    return {
        {QLatin1String(kDrawerSettingDimensionKey), QSizeF(64, 64)},
        {QLatin1String(kDrawerSettingResolutionKey), 72.0},
        {QLatin1String(kDrawerSettingBackgroundColorKey), QColor(Qt::white)},
        {QLatin1String(kDrawerSettingAdjustSizeToFitKey), false},
    };
}

QImage mw_Drawer::drawPanel(const mw_Panel& panel, const QVariantMap& settings) const
{
    return drawBitmap(pixelDrawPanel(panel, settings), settings);
}

QImage mw_Drawer::drawSite(const mw_Site& site, const QVariantMap& settings) const
{
    return drawBitmap(pixelDrawSite(site, settings), settings);
}

QImage mw_Drawer::drawSPanel(const HORef<SPanel>& panel, const QVariantMap& settings) const
{
    if (!panel) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    // A temporary wrapper, needed only while the drawing runs.
    const mw_Panel wrapper(panel);
    return drawPanel(wrapper, settings);
}

QImage mw_Drawer::drawSSite(const HORef<SSite>& site, const QVariantMap& settings) const
{
    // A null site and a wrapper that can't be made end in the same report below.
    const std::shared_ptr<mw_Site> wrapper = site ? mw_Site::siteWithSSiteRef(site) : nullptr;
    if (!wrapper) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    return drawSite(*wrapper, settings);
}

QImage mw_Drawer::drawSPanel(const HORef<SPanel>& panel, int width, int height, const QColor& background,
                             float resolution) const
{
    // Without fitting, the result is brought to exactly the requested pixel size over the
    // background.
    return drawSPanel(panel, panelSettings(width, height, background, resolution, false));
}

QImage mw_Drawer::drawSPanelForEncoding(const HORef<SPanel>& panel, int width, int height,
                                        const QColor& background, float resolution) const
{
    if (!panel) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    const QVariantMap settings = panelSettings(width, height, background, resolution, false);
    const mw_Panel wrapper(panel);
    // Encoded pictures leave the page as printed pages do.
    return placeBitmap(pixelDrawPanel(wrapper, settings, mw_Panel::DrawPurpose::Export), settings, true);
}

QImage mw_Drawer::panelBitmap(const mw_Panel& panel, const QVariantMap& settings, QTransform* toBitmap)
{
    // Points to pixels: 256 points at a resolution of 144 make 512 pixels.
    const QSizeF box = dimension(settings) * (resolution(settings) / 72.0);
    const QRectF placement = panel.placement();
    // The sizes are divisors below. The negated tests refuse NaN as well as zero and negative
    // sizes.
    if (!(placement.width() > 0) || !(placement.height() > 0)) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    double fittedWidth = box.width();
    double fittedHeight = box.height();
    if (flag(settings, kDrawerSettingKeepAspectRatioKey, true)) {
        const float s = mat_Geometry::UniformScalef(float(placement.width()), float(placement.height()),
                                                    float(box.width()), float(box.height()));
        fittedWidth = float(placement.width() * double(s));
        fittedHeight = float(placement.height() * double(s));
    }
    const int width = int(std::floor(fittedWidth));
    const int height = int(std::floor(fittedHeight));
    // A side under one pixel gives a null image without a report here; placeBitmap reports it when
    // it receives the null.
    if (width <= 0 || height <= 0)
        return {};
    QImage bitmap = newBitmap(width, height, background(settings, QColor()));
    if (bitmap.isNull()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    *toBitmap = QTransform::fromScale(width / placement.width(), height / placement.height());
    // This shift applies to points before the scale does, so the placement's corner lands on pixel
    // 0, 0. The scale uses the floored size: a 601-unit width fitted to 300.5 pixels is drawn at
    // 300 / 601, so the panel still spans the bitmap exactly. toBitmap is written only on success.
    toBitmap->translate(-placement.left(), -placement.top());
    return bitmap;
}

void mw_Drawer::setUpPainter(QPainter& painter, const QTransform& toBitmap)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Replaces the painter's transform instead of adding to it, so each new painter on the same
    // bitmap starts from the same mapping.
    painter.setTransform(toBitmap);
}

QImage mw_Drawer::pixelDrawPanel(const mw_Panel& panel, const QVariantMap& settings,
                                 mw_Panel::DrawPurpose purpose) const
{
    QTransform toBitmap;
    // Fills toBitmap too, so the null check has to come before the painter is set up.
    QImage bitmap = panelBitmap(panel, settings, &toBitmap);
    if (bitmap.isNull())
        return {};
    QPainter painter(&bitmap);
    setUpPainter(painter, toBitmap);
    panel.draw(painter, purpose);
    return bitmap;
}

mw_Drawer::PanelDrawing::PanelDrawing(const HORef<SPanel>& panel, const QVariantMap& settings)
    : mPanel(std::make_unique<mw_Panel>(panel)), mSettings(settings)
{
    // Done in the body because it needs the wrapped panel and settings and writes mToBitmap. If it
    // fails, the null bitmap makes the first DrawPart report the drawing as finished, with no
    // image.
    mBitmap = panelBitmap(*mPanel, mSettings, &mToBitmap);
}

mw_Drawer::PanelDrawing::~PanelDrawing() = default;

// Paints sites until the deadline and returns true once nothing is left to do, so the caller
// repeats it while it returns false. mNext carries the position from one call to the next: with 10
// sites and mNext at 4, the next call resumes at site 4.
bool mw_Drawer::PanelDrawing::DrawPart(const QDeadlineTimer& deadline)
{
    if (mBitmap.isNull() || !mImage.isNull())
        return true;
    {
        // The inner block ends the painter before the bitmap is moved away below; a QImage mustn't
        // change hands while it is being painted on.
        QPainter painter(&mBitmap);
        setUpPainter(painter, mToBitmap);
        mNext = mPanel->drawFrom(painter, mNext, deadline);
    }
    const HORef<const SPanel> panel = mPanel->panelRef();
    if (panel && mNext < panel->GetSiteList().size())
        return false;
    // Moving the bitmap in leaves no second owner, which lets placeBitmap convert its format in
    // place.
    mImage = sharedDrawer().drawBitmap(std::move(mBitmap), mSettings);
    // Marks the drawing as finished even when the placed image came back null, so a later call
    // returns at once.
    mBitmap = QImage();
    return true;
}

QImage mw_Drawer::pixelDrawSite(const mw_Site& site, const QVariantMap& settings) const
{
    const mw_Placement* placement = site.placementObject();
    const QRectF bounds = placement ? placement->bounds() : QRectF();
    // placement is tested before bounds because without a placement the bounds are only an empty
    // stand-by value.
    if (!placement || bounds.isEmpty()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    // One pixel per layout unit, whatever the resolution; placeBitmap does the scaling afterwards.
    // Bounds narrower than one unit truncate to 0 and end in the report below.
    QImage bitmap = newBitmap(int(bounds.width()), int(bounds.height()), background(settings, QColor()));
    if (bitmap.isNull()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moves the site's corner to pixel 0, 0. The mapping below changes nothing, so this shift
    // alone positions the site.
    painter.translate(-bounds.topLeft());
    // The site alone, its own bounds mapped onto themselves.
    const Rect rect{int16_t(bounds.y()), int16_t(bounds.x()), int16_t(bounds.y() + bounds.height()),
                    int16_t(bounds.x() + bounds.width())};
    const Mapping mapping{rect, Rotangle{rect, 0, 0}};
    GPainterContext context(painter);
    mw_Site::drawSite(site, mapping, context);
    return bitmap;
}

QImage mw_Drawer::drawBitmap(QImage bitmap, const QVariantMap& settings) const
{
    return placeBitmap(std::move(bitmap), settings, false);
}

QImage mw_Drawer::placeBitmap(QImage bitmap, const QVariantMap& settings, bool forEncoding) const
{
    const double r = resolution(settings);
    // The negated test refuses a NaN resolution too. Null bitmaps from the painting step are
    // reported here.
    if (bitmap.isNull() || !(r > 0)) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    const QSizeF size = dimension(settings);
    // Must give the same pixel box as panelBitmap, or the shortcut below would never match a panel
    // that fills its box.
    const int width = int(std::floor(r * size.width() / 72));
    const int height = int(std::floor(r * size.height() / 72));
    const bool fit = flag(settings, kDrawerSettingAdjustSizeToFitKey, false);
    QImage resampled;
    // All three conditions matter: fitting handles the size its own way, another size needs
    // resampling, and see-through pixels need the background behind them.
    if (!fit && bitmap.size() == QSize(width, height) && isOpaque(bitmap)) {
        // Drawn at its final size and opaque, the bitmap covers the background pixel for pixel: placing
        // it is a change of format, made in place when the bitmap is ours alone. For an encoder the
        // opaque premultiplied pixels are taken as they are: they are RGB32's own.
        if (forEncoding)
            bitmap.reinterpretAsFormat(QImage::Format_RGB32);
        else
            bitmap.convertTo(QImage::Format_RGBA8888_Premultiplied);
        resampled = std::move(bitmap);
    } else {
        // Fitting passes no background; the other path does, for whatever the bitmap leaves
        // uncovered.
        resampled = fit ? ns_BitmapImageRepExt::resampleBitmapToFitIntoPixelWide(bitmap, width, height)
                        : ns_BitmapImageRepExt::resampleBitmapIntoPixelWide(
                              bitmap, width, height, background(settings, Qt::white), true);
    }
    if (resampled.isNull()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    // Lets the image be shown at its size in points: 512 pixels at a resolution of 144 get a ratio
    // of 2 and show as 256.
    resampled.setDevicePixelRatio(r / 72);
    return resampled;
}
