/*
 * Keeps a detached copy of one site and paints it scaled to the widget around its pivot.
 * setPreviewSite() replaces the copies and their signal connections. A geometry signal from the
 * copy, a resize or a new site leads to updateBoundsChange(), which moves the member copies along
 * and computes mBounds; paintEvent() turns mBounds into the painter's transform. mPreviewPlacement
 * holds the placement the members were last laid out for, so it must change only together with
 * them.
 */
#include "workspace/mw_SitePreviewView.h"

#include <algorithm>
#include <cmath>

#include <QPaintEvent>
#include <QPainter>

#include "engine/core/Mapping.h"
#include "engine/device/GPainterContext.h"
#include "foundation/CReportError.h"

mw_SitePreviewView::mw_SitePreviewView(QWidget* parent) : QWidget(parent)
{
    mBounds = QRectF(QPointF(0, 0), QSizeF(size()));
}

mw_SitePreviewView::~mw_SitePreviewView()
{
    stopObservingSite();
}

void mw_SitePreviewView::setPreviewSite(const std::shared_ptr<mw_Site>& site)
{
    stopObservingSite();
    mPreviewSite.reset();
    mPreviewPlacement.reset();
    mPreviewSubSites.clear();
    if (site) {
        mPreviewSite = site->copy();
        if (mPreviewSite && mPreviewSite->placement()) {
            mPreviewPlacement = mPreviewSite->placement()->clone();
            // Members come from the original's subsites, and a member whose copy() gives null is
            // left out.
            for (const auto& member : site->subsites()) {
                if (std::shared_ptr<mw_Site> copy = member->copy())
                    mPreviewSubSites.push_back(std::move(copy));
            }
            startObservingSite();
        } else {
            mPreviewSite.reset();
            CReportError::ReportError(__FILE__, __LINE__);
        }
    }
    updateBoundsChange();
    update();
}

void mw_SitePreviewView::startObservingSite()
{
    // A geometry change needs a new scale and new member placements as well as a repaint; the
    // redraw signal below needs only the repaint.
    mConnections.push_back(connect(mPreviewSite.get(), &mw_Site::geometryChanged, this, [this] {
        updateBoundsChange();
        update();
    }));
    mConnections.push_back(
        connect(mPreviewSite.get(), &mw_Site::needsRedrawChanged, this, qOverload<>(&QWidget::update)));
}

void mw_SitePreviewView::stopObservingSite()
{
    for (const auto& connection : mConnections)
        disconnect(connection);
    mConnections.clear();
}

void mw_SitePreviewView::setDrawsBackground(bool draws)
{
    mDrawsBackground = draws;
    update();
}

void mw_SitePreviewView::setBackgroundColor(const QColor& colour)
{
    mBackgroundColor = colour;
    update();
}

void mw_SitePreviewView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateBoundsChange();
}

void mw_SitePreviewView::updateBoundsChange()
{
    const QSizeF frame(size());
    mBounds = QRectF(QPointF(0, 0), frame);
    if (!mPreviewSite || !mPreviewPlacement || !mPreviewSite->placement()) {
        if (mPreviewSite)
            CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    const Placement current = mPreviewSite->placement()->placement();
    // Members are carried from the last laid-out placement to the present one, and the clone below
    // then becomes the next starting point. Without it, a second geometry change would apply the
    // first move to them again.
    for (const auto& member : mPreviewSubSites)
        member->groupEditPlacement(mPreviewPlacement->placement(), current);
    mPreviewPlacement = mPreviewSite->placement()->clone();
    const QRectF bounds = mPreviewPlacement->bounds();
    if (bounds.width() == 0 || bounds.height() == 0) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    if (frame.isEmpty())
        return;
    // The frame's proportions around the origin, large enough for the whole site.
    const double scale = std::min(frame.width() / bounds.width(), frame.height() / bounds.height());
    // A 200 by 100 frame and a site 50 by 50 give scale min(4, 2) = 2, so 100 by 50 units are
    // shown and mBounds runs from (-50, -25) to (50, 25).
    const QSizeF shown = frame / scale;
    mBounds = QRectF(QPointF(-shown.width() / 2, -shown.height() / 2), shown);
}

void mw_SitePreviewView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRectF dirty = event->rect();
    if (mDrawsBackground && mBackgroundColor.isValid())
        painter.fillRect(dirty, mBackgroundColor);
    painter.setClipRect(dirty.adjusted(2, 2, -2, -2));
    if (!mPreviewSite || !mPreviewSite->placement() || mBounds.isEmpty())
        return;
    const QPointF pivot = mPreviewSite->placement()->pivot();
    const QRectF bounds = mPreviewSite->placement()->bounds();
    if (bounds.width() == 0 || bounds.height() == 0) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    // The site at its own scale with its pivot at the origin, the centre of the view's bounds.
    const auto top = int16_t(std::trunc(bounds.y()));
    const auto left = int16_t(std::trunc(bounds.x()));
    const auto bottom = int16_t(std::trunc(bounds.y() + bounds.height()));
    const auto right = int16_t(std::trunc(bounds.x() + bounds.width()));
    const auto px = int16_t(std::trunc(pivot.x()));
    const auto py = int16_t(std::trunc(pivot.y()));
    // A site from x 100 to 150 with its pivot at 125 maps to -25 to 25: shifted, not resized.
    Mapping mapping;
    mapping.source = Rect{top, left, bottom, right};
    mapping.destination.rect =
        Rect{int16_t(top - py), int16_t(left - px), int16_t(bottom - py), int16_t(right - px)};
    painter.setRenderHint(QPainter::Antialiasing);
    // Points are translated first and scaled second, so the top left of mBounds lands on widget
    // (0, 0) and the pivot, at the origin, lands in the middle.
    painter.scale(width() / mBounds.width(), height() / mBounds.height());
    painter.translate(-mBounds.topLeft());
    GPainterContext context(painter);
    if (mPreviewSubSites.empty() || mPreviewSite->siteType() != mw_Site::kGroup) {
        mw_Site::drawSite(*mPreviewSite, mapping, context);
        return;
    }
    for (const auto& member : mPreviewSubSites)
        mw_Site::drawSite(*member, mapping, context);
}
