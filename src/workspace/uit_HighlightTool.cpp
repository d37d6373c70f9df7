/*
 * Strokes the outlines of the highlighted sites in the parent view, with a glow whose strength
 * comes from an endlessly looping animation. Setting the sites starts or stops that animation; its
 * ticks update the glow and ask for a redraw, unless a fixed intensity holds it. Drawing needs the
 * panel, a non-empty panel frame and at least one site, since the outlines are mapped from the
 * panel into that frame.
 */
#include "workspace/uit_HighlightTool.h"

#include <algorithm>

#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>

#include "engine/core/PlacementDrawing.h"
#include "model/SDapStruct.h"
#include "workspace/uit_PlacementTracker.h"

namespace {

const QColor kHighlightColour = QColor::fromRgbF(0.1f, 0.9f, 0.1f, 1.0f);
// Rings of the glow, from the line outwards.
constexpr int kGlowRings = 5;
constexpr double kGlowRingWidth = 3.0;

} // namespace

uit_HighlightTool::uit_HighlightTool(QWidget* parentView, QObject* parent) : uit_Tool(parentView, parent)
{
    // One cycle is up and down again; the intensity is eased on each half.
    mHighlightAnimation.setStartValue(0.0);
    mHighlightAnimation.setEndValue(1.0);
    mHighlightAnimation.setDuration(2 * kGlowHalfPeriodMs);
    // A count of -1 loops until stop() is called.
    mHighlightAnimation.setLoopCount(-1);
    connect(&mHighlightAnimation, &QVariantAnimation::valueChanged, this, &uit_HighlightTool::onGlowProgress);
}

uit_HighlightTool::~uit_HighlightTool() = default;

void uit_HighlightTool::setPanelFrame(const QRectF& frameInView)
{
    if (frameInView == mPanelFrame)
        return;
    mPanelFrame = frameInView;
    setNeedsDisplay();
}

void uit_HighlightTool::setHighlightSites(const mw_SiteList& sites)
{
    mSites = sites;
    setHighlightEnabled(!mSites.empty());
    setNeedsDisplay();
}

bool uit_HighlightTool::isHighlightEnabled() const
{
    return mHighlightAnimation.state() == QAbstractAnimation::Running;
}

void uit_HighlightTool::setHighlightEnabled(bool enabled)
{
    // Replacing one non-empty list with another leaves the pulse running instead of restarting it.
    if (enabled == isHighlightEnabled())
        return;
    if (enabled) {
        mHighlightAnimation.start();
    } else {
        mHighlightAnimation.stop();
        // Stopping sends no final value, so the last intensity would otherwise remain.
        mGlow = 0;
    }
}

void uit_HighlightTool::setFixedGlowIntensity(double intensity)
{
    mFixedGlow = intensity;
    // A negative value leaves the current glow in place until the next animation tick.
    if (intensity >= 0)
        mGlow = intensity;
    setNeedsDisplay();
}

void uit_HighlightTool::onGlowProgress(const QVariant& value)
{
    if (mFixedGlow >= 0)
        return;
    const double t = value.toDouble();
    // Folds the cycle into a rise and a fall: t = 0.25 and t = 0.75 both give 0.5, which eases to
    // 0.5 and a glow of 0.75.
    const double rising = t < 0.5 ? 2 * t : 2 - 2 * t;
    mGlow = kMaximumGlow * QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(rising);
    setNeedsDisplay();
}

void uit_HighlightTool::draw(QPainter& painter, const QRectF&)
{
    if (mSites.empty() || !mPanel || mPanelFrame.isEmpty())
        return;
    const Mapping mapping = uit_PlacementTracker::panelMapping(mPanel.get(), mPanelFrame);
    // All sites share one path, so neighbouring glows do not add up within a ring.
    QPainterPath outlines;
    for (const auto& site : mSites) {
        if (!site || !site->placement())
            continue;
        Placement mapped = site->placement()->placement();
        SDapStruct::RotangleMapPlacement(&mapped, mapping.source, mapping.destination);
        outlines.addPath(PlacementEditing::ConstructCGPathFromPlacement(mapped));
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // The glow: wider, fainter strokes around the outside of the line (the placeholder stays clear),
    // brighter as the intensity rises.
    const double reach = kLineWidth / 2 + kGlowRingWidth * kGlowRings + 1;
    // The clip is a box around the outlines with their insides cut out. The widest stroke is 34
    // across and reaches 17 from the outline; the box extends 18, so it never trims the glow.
    QPainterPath outside;
    outside.addRect(outlines.boundingRect().adjusted(-reach, -reach, reach, reach));
    painter.setClipPath(outside.subtracted(outlines), Qt::IntersectClip);
    // From the widest ring to the narrowest: the strokes overlap, so the colour builds up towards
    // the line.
    for (int ring = kGlowRings; ring >= 1 && mGlow > 0; --ring) {
        QColor glow = kHighlightColour;
        // At full glow the innermost ring has alpha 0.35 and the outermost 0.07. The cap matters
        // for a fixed intensity far above the maximum, as setAlphaF takes at most 1.
        glow.setAlphaF(
            float(std::min(1.0, mGlow / kMaximumGlow * 0.35 * (1.0 - double(ring - 1) / kGlowRings))));
        painter.setPen(
            QPen(glow, kLineWidth + 2 * kGlowRingWidth * ring, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(outlines);
    }
    // The line is centred on the outline, so the glow's clip would cut away its inner half.
    painter.setClipping(false);
    painter.setPen(QPen(kHighlightColour, kLineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(outlines);
    painter.restore();
}
