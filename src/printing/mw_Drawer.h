#pragma once

#include <memory>

#include <QColor>
#include <QImage>
#include <QTransform>
#include <QVariantMap>

#include "document/mw_Panel.h"
#include "foundation/HORef.h"
#include "model/dm_PanelRenderer.h"

class SPanel;
class SSite;
class mw_Site;

// Renders one panel or one site off screen into an image of a requested size in points at a requested
// resolution, through the same drawing as the screen: the panel and the site draw themselves. What to
// make is told by a settings map (keys below, every key optional). The image's device pixel ratio is
// resolution / 72, so its device-independent size is the size in points. Main thread only.
class mw_Drawer
{
public:
    static constexpr char kDrawerSettingDimensionKey[] = "dimension";             // QSizeF, points; 800 x 600
    static constexpr char kDrawerSettingResolutionKey[] = "resolution";           // dots per inch; 72
    static constexpr char kDrawerSettingBackgroundColorKey[] = "bkgColor";        // QColor
    static constexpr char kDrawerSettingKeepAspectRatioKey[] = "keepAspectRatio"; // bool; true
    static constexpr char kDrawerSettingAdjustSizeToFitKey[] = "adjustSizeToFit"; // bool; false

    [[nodiscard]] static const mw_Drawer& sharedDrawer();

    [[nodiscard]] static QVariantMap defaultPanelThumbnailSetting();
    [[nodiscard]] static QVariantMap defaultSiteThumbnailSetting();

    // Null (reported) on failure.
    [[nodiscard]] QImage drawPanel(const mw_Panel& panel, const QVariantMap& settings) const;
    [[nodiscard]] QImage drawSite(const mw_Site& site, const QVariantMap& settings) const;
    [[nodiscard]] QImage drawSPanel(const HORef<SPanel>& panel, const QVariantMap& settings) const;
    [[nodiscard]] QImage drawSSite(const HORef<SSite>& site, const QVariantMap& settings) const;
    [[nodiscard]] QImage drawSPanel(const HORef<SPanel>& panel, int width, int height,
                                    const QColor& background, float resolution) const;
    // As drawSPanel(panel, width, height, ...), for an image that is encoded at once: drawn at its final
    // size and opaque, the panel comes as RGB32 (the same pixels, no pass over them to change format).
    [[nodiscard]] QImage drawSPanelForEncoding(const HORef<SPanel>& panel, int width, int height,
                                               const QColor& background, float resolution) const;
    // The bitmap resampled to the settings' size.
    [[nodiscard]] QImage drawBitmap(QImage bitmap, const QVariantMap& settings) const;

    // The raw renders: the panel at the fitted pixel size, the site at one pixel per layout unit.
    [[nodiscard]] QImage pixelDrawPanel(const mw_Panel& panel, const QVariantMap& settings,
                                        mw_Panel::DrawPurpose purpose = mw_Panel::DrawPurpose::Screen) const;
    [[nodiscard]] QImage pixelDrawSite(const mw_Site& site, const QVariantMap& settings) const;

    // Makes this renderer the one the model's panel thumbnails use.
    static void installAsPanelRenderer();

    // drawSPanel(panel, settings) drawn a part at a time: the bitmap set up once, the sites drawn into it
    // part by part, the image made of it once the last is drawn.
    class PanelDrawing : public dm_PanelRenderer::Drawing
    {
    public:
        PanelDrawing(const HORef<SPanel>& panel, const QVariantMap& settings);
        ~PanelDrawing() override;
        bool DrawPart(const QDeadlineTimer& deadline) override;
        [[nodiscard]] QImage Image() const override { return mImage; }

    private:
        std::unique_ptr<mw_Panel> mPanel;
        QVariantMap mSettings;
        QTransform mToBitmap;
        QImage mBitmap;
        QImage mImage;
        std::size_t mNext = 0;
    };

private:
    mw_Drawer() = default;
    // The blank bitmap a panel is drawn into for the settings and the transform from the panel onto it;
    // null when the panel has no size.
    [[nodiscard]] static QImage panelBitmap(const mw_Panel& panel, const QVariantMap& settings,
                                            QTransform* toBitmap);
    static void setUpPainter(QPainter& painter, const QTransform& toBitmap);
    [[nodiscard]] QImage placeBitmap(QImage bitmap, const QVariantMap& settings, bool forEncoding) const;
};
