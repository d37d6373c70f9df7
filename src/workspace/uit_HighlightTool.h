#pragma once

#include <memory>

#include <QRectF>
#include <QVariantAnimation>

#include "document/mw_Panel.h"
#include "document/mw_Site.h"
#include "workspace/uit_Tool.h"

// Shows which placeholder a drop would replace: the outline of each given site, along its rotated
// shape, in green with a glow that pulses while there is something to highlight. Draws in the
// overlay over the page (its parent view); mouse input passes through the overlay to the page.
class uit_HighlightTool : public uit_Tool
{
    Q_OBJECT

public:
    // The glow's intensity swings between 0 and this and back, each way in kGlowHalfPeriodMs.
    static constexpr double kMaximumGlow = 1.5;
    static constexpr int kGlowHalfPeriodMs = 800;
    static constexpr double kLineWidth = 4.0;

    explicit uit_HighlightTool(QWidget* parentView = nullptr, QObject* parent = nullptr);
    ~uit_HighlightTool() override;

    // The panel the sites stand on and where it shows in the parent view.
    void setPanel(const std::shared_ptr<mw_Panel>& panel) { mPanel = panel; }
    void setPanelFrame(const QRectF& frameInView);

    [[nodiscard]] const mw_SiteList& highlightSites() const { return mSites; }
    // The glow runs exactly while the list is not empty.
    void setHighlightSites(const mw_SiteList& sites);
    [[nodiscard]] bool isHighlightEnabled() const;

    [[nodiscard]] double glowIntensity() const { return mGlow; }
    // Holds the glow at an intensity (still pictures); a negative value lets it pulse again.
    void setFixedGlowIntensity(double intensity);

    void draw(QPainter& painter, const QRectF& exposed) override;

private:
    void setHighlightEnabled(bool enabled);
    void onGlowProgress(const QVariant& value);

    std::shared_ptr<mw_Panel> mPanel;
    QRectF mPanelFrame;
    mw_SiteList mSites;
    QVariantAnimation mHighlightAnimation;
    double mGlow = 0;
    double mFixedGlow = -1;
};
