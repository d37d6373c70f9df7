/*
 * Shows a panel by way of a cached image: paint() decides whether the cache still serves, render()
 * sets up a new one, and drawPart() adds sites to it until its time is up, with a timer asking for
 * the next part. Signals from the panel, its sites and its document end in invalidate(), which
 * marks the cache stale and asks for a repaint; the new rendering waits for the next paint(). A
 * change of zoom goes another way: the old image is shown stretched until the settle timer lets
 * settleZoom() drop it. Geometry passes between panel units, working-area points and device
 * pixels, and the cached area is kept in points.
 */
#include "workspace/mw_WorkspaceView.h"

#include <algorithm>
#include <cmath>

#include <QDeadlineTimer>
#include <QPainter>

#include "document/mw_Document.h"
#include "engine/graphics/cf_PdfDrawing.h"
#include "engine/graphics/cf_PdfDrawingNotifier.h"
#include "foundation/CReportError.h"
#include "platform/Bundle.h"
#include "widgets/RulerMarker.h"
#include "widgets/WorkWithProgress.h"
#include "workspace/uit_RulerGuideTracker.h"

namespace {

// The drop shadow: offset down and right, softened over a few points. Only the strips beside and below
// the page show, drawn in opaque tones of the backdrop the caller filled (the painter's background):
// Qt hands every translucent fill of a tall strip to its thread pool, which cost more than the rest of a
// repaint from the cache.
void paintShadow(QPainter& painter, const QRectF& page)
{
    constexpr double kOffset = 5.0;
    constexpr int kSteps = 5;
    constexpr double kLayerOpacity = 18.0 / 255.0;
    const QColor backdrop = painter.background().color();
    const QRectF shadow = page.translated(kOffset, kOffset);
    painter.setPen(Qt::NoPen);
    // Largest layer first, because the tones are opaque: in the other order the outer layer would
    // cover the darker ones inside it. Layer 5 keeps 0.93 of the backdrop's brightness, layer 1
    // about 0.69.
    for (int i = kSteps; i >= 1; --i) {
        // Layers nest: inside layer i, the layers i to kSteps darken the backdrop.
        const double kept = std::pow(1.0 - kLayerOpacity, kSteps - i + 1);
        painter.setBrush(QColor::fromRgbF(float(backdrop.redF() * kept), float(backdrop.greenF() * kept),
                                          float(backdrop.blueF() * kept)));
        const double grow = i * 1.0;
        // Layer 1 is the shadow itself and layer 5 reaches 4 points further on each side. With the
        // offset that makes 9 points beyond the page's right and bottom edges, just what the
        // default margin holds.
        const QRectF layer = shadow.adjusted(-grow + 1, -grow + 1, grow - 1, grow - 1);
        const QRectF beside(QPointF(page.right(), layer.top()), layer.bottomRight());
        const QRectF below(QPointF(layer.left(), page.bottom()), QPointF(page.right(), layer.bottom()));
        // The strip beside takes the corner and the one below stops at the page's right edge, so
        // they do not overlap. On a page 3 points wide the inner layer starts 5 points in, beyond
        // that edge, and its lower strip has a negative width and is skipped.
        for (const QRectF& strip : {beside, below})
            if (strip.isValid())
                painter.drawRect(strip);
    }
}

} // namespace

mw_WorkspaceView::mw_WorkspaceView(QObject* parent) : QObject(parent)
{
    mSettle.setSingleShot(true);
    mSettle.setInterval(kZoomSettleMs);
    connect(&mSettle, &QTimer::timeout, this, &mw_WorkspaceView::settleZoom);
    mNextPart.setSingleShot(true);
    // Zero lets the event loop deal with waiting events before each part, which keeps the window
    // responsive.
    mNextPart.setInterval(0);
    connect(&mNextPart, &QTimer::timeout, this, [this] {
        // settleZoom() drops the cache without stopping this timer, so a tick may find no current
        // drawing to go on with.
        if (!isDrawing())
            return;
        drawPart(kDrawingPartMs);
        emit needsDisplay();
    });
    // A graphic that drew a placeholder is drawn again once its drawing has arrived.
    connect(&cf_PdfDrawing::Notifier(), &cf_PdfDrawingNotifier::drawingArrived, this, [this] {
        // The notifier is shared and this handler does not look at which drawing arrived; a page
        // without placeholders keeps its cache.
        if (mAwaitsDrawings)
            invalidate();
    });
}

void mw_WorkspaceView::setPanel(const std::shared_ptr<mw_Panel>& panel)
{
    if (panel == mPanel)
        return;
    // Taken before the panel is exchanged, because minFrameSize() reads mPanel. Panels of equal
    // size then cause a repaint but no new layout.
    const QSizeF oldSize = minFrameSize();
    mPanel = panel;
    observePanel();
    invalidate();
    if (minFrameSize() != oldSize)
        emit frameSizeChanged();
}

void mw_WorkspaceView::observePanel()
{
    // The former panel may live on elsewhere through its shared pointer; without this its changes
    // would go on invalidating the view.
    for (const auto& connection : mPanelConnections)
        disconnect(connection);
    mPanelConnections.clear();
    if (!mPanel) {
        // Without a panel this call just drops the connections to the former panel's sites.
        observeSites();
        return;
    }
    mPanelConnections.push_back(connect(mPanel.get(), &mw_Panel::placementChanged, this, [this] {
        invalidate();
        emit frameSizeChanged();
    }));
    const auto sitesChanged = [this] {
        observeSites();
        invalidate();
    };
    mPanelConnections.push_back(connect(mPanel.get(), &mw_Panel::sitesInserted, this, sitesChanged));
    mPanelConnections.push_back(connect(mPanel.get(), &mw_Panel::sitesRemoved, this, sitesChanged));
    mPanelConnections.push_back(connect(mPanel.get(), &mw_Panel::sitesReset, this, sitesChanged));
    if (mw_Document* document = mPanel->document())
        mPanelConnections.push_back(
            connect(document, &mw_Document::documentDidChange, this, [this] { invalidate(); }));
    observeSites();
}

// Starts afresh from the panel's present list, so inserted sites are heard and removed ones fall
// silent without working out which of them changed.
void mw_WorkspaceView::observeSites()
{
    for (const auto& connection : mSiteConnections)
        disconnect(connection);
    mSiteConnections.clear();
    if (!mPanel)
        return;
    for (const std::shared_ptr<mw_Site>& site : mPanel->sites()) {
        mSiteConnections.push_back(
            connect(site.get(), &mw_Site::geometryChanged, this, [this] { invalidate(); }));
        mSiteConnections.push_back(
            connect(site.get(), &mw_Site::needsRedrawChanged, this, [this] { invalidate(); }));
    }
}

void mw_WorkspaceView::setMargin(double margin)
{
    margin = std::abs(margin);
    if (margin == mMargin)
        return;
    mMargin = margin;
    emit frameSizeChanged();
    emit needsDisplay();
}

// A placement 2176 units wide, 8.5 inches, gives 2176 * 72 / 256 = 612 points.
QSizeF mw_WorkspaceView::panelViewSize() const
{
    return mPanel ? mPanel->placement().size() * kPointsPerUnit : QSizeF(0, 0);
}

QSizeF mw_WorkspaceView::minFrameSize() const
{
    return panelViewSize() + QSizeF(2 * mMargin, 2 * mMargin);
}

// Centres the page on each axis by itself. A page 612 points wide in a working area of 630 starts
// at 9, the margin; in an area of 500 it starts at 0 and runs over the far side.
QRectF mw_WorkspaceView::panelViewFrame(const QSizeF& workspaceSize) const
{
    const QSizeF panel = panelViewSize();
    return QRectF(QPointF(std::max(0.0, (workspaceSize.width() - panel.width()) / 2),
                          std::max(0.0, (workspaceSize.height() - panel.height()) / 2)),
                  panel);
}

// The placement need not begin at zero, so its corner is added last. With the page at x = 9, the
// point x = 81 lies 72 points in, which is 256 units from the placement's left edge. Points off
// the page are not clamped and give positions outside the placement.
QPointF mw_WorkspaceView::panelPointFromWorkspace(const QPointF& point) const
{
    const QPointF origin = mPanel ? mPanel->placement().topLeft() : QPointF();
    return (point - panelViewFrame().topLeft()) / kPointsPerUnit + origin;
}

QRectF mw_WorkspaceView::workspaceRectFromPanel(const QRectF& rect) const
{
    const QPointF origin = mPanel ? mPanel->placement().topLeft() : QPointF();
    return QRectF((rect.topLeft() - origin) * kPointsPerUnit + panelViewFrame().topLeft(),
                  rect.size() * kPointsPerUnit);
}

// The pixel buffer stays allocated so that render() can reuse it. The pending part is cancelled
// because it would continue an outdated page.
void mw_WorkspaceView::invalidate()
{
    mCacheValid = false;
    mNextPart.stop();
    emit needsDisplay();
    emit contentChanged();
}

// A page too large to cache whole fails the comparison of areas and gives a null image. The result
// shares its pixels with the cache until the next rendering writes there, at which point QImage
// separates the two and the holder keeps its picture.
QImage mw_WorkspaceView::pageImage() const
{
    // A page drawn with placeholders for graphics still to come is no picture of it.
    return mCacheValid && !isDrawing() && !mAwaitsDrawings && mCacheArea == panelViewFrame() ? mCache
                                                                                             : QImage();
}

void mw_WorkspaceView::paint(QPainter& painter, const QRectF& exposed, double zoom, double pixelRatio)
{
    if (!mPanel)
        return;
    const QRectF page = panelViewFrame();
    painter.save();
    paintShadow(painter, page);

    // At 150 percent on a display of ratio 2 this is 3.
    const double scale = zoom / 100 * pixelRatio; // device pixels per point
    const QRectF wanted = exposed.intersected(page);
    // Kept for settleZoom(), which runs outside painting and has no other way to know the scale
    // and the part last shown.
    mLastExposed = wanted;
    mLastScale = scale;
    if (!wanted.isEmpty()) {
        // The cached area is in points, which zooming does not alter, so an image of another scale
        // can still cover what is wanted. Each repaint at a foreign scale restarts the settle
        // timer, so it fires once repaints have paused for kZoomSettleMs.
        if (!mCacheValid || !mCacheArea.contains(wanted)) {
            render(wanted, scale);
        } else if (mCacheScale != scale) {
            // Zooming: show the cached page scaled until the zoom settles.
            mSettle.start();
        }
    }
    // The cache is opaque: the whole page at this scale needs no paper beneath it.
    if (wanted.isEmpty() || mCacheArea != page || mCacheScale != scale)
        painter.fillRect(page, Qt::white);
    if (!wanted.isEmpty()) {
        painter.setClipRect(page);
        drawCache(painter, scale, pixelRatio);
        // A drawing that ends within the delay never shows the bar, which would otherwise flash up
        // briefly.
        if (isDrawing() && mDrawingClock.elapsed() >= pf::WorkWithProgress::kProgressDelayMs)
            paintProgress(painter, exposed);
    }
    painter.restore();
}

void mw_WorkspaceView::drawCache(QPainter& painter, double scale, double pixelRatio) const
{
    // At the cache's own scale its pixels land on device pixels: copied, not resampled.
    const QTransform toPixels = painter.combinedTransform() * QTransform::fromScale(pixelRatio, pixelRatio);
    const QRectF target = toPixels.mapRect(mCacheArea);
    painter.save();
    // render() rounds the image up to whole pixels, so its size may differ from the exact one by
    // less than a pixel: 612 points at scale 1.1 are 673.2 pixels, held in 674. Rotation, shear or
    // a greater difference needs the resampling branch.
    if (mCacheScale == scale && toPixels.type() <= QTransform::TxScale &&
        std::abs(target.width() - mCache.width()) < 1 && std::abs(target.height() - mCache.height()) < 1) {
        // Replaces the painter's transform, since `target` already includes it. Undoing the pixel
        // ratio makes one unit one device pixel, and the rounded position below keeps the copy
        // from being blurred between pixels.
        painter.setWorldTransform(QTransform::fromScale(1 / pixelRatio, 1 / pixelRatio));
        painter.drawImage(QPointF(std::round(target.left()), std::round(target.top())), mCache);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(mCacheArea, mCache);
    }
    painter.restore();
}

void mw_WorkspaceView::paintProgress(QPainter& painter, const QRectF& visible) const
{
    constexpr QSizeF kBox(240, 46);
    constexpr double kInset = 12;
    constexpr double kBarHeight = 6;
    painter.save();
    // In the viewport's pixels, at the foot of what is visible.
    const QRectF area = painter.transform().mapRect(visible);
    // The visible area has to be mapped before this reset; afterwards the box keeps its size at
    // every zoom. Clipping is turned off because paint() has limited it to the page, while the box
    // may lie over the margin.
    painter.resetTransform();
    painter.setClipping(false);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(QPointF(area.center().x() - kBox.width() / 2, area.bottom() - kBox.height() - kInset),
                     kBox);
    painter.setPen(QColor(0, 0, 0, 60));
    painter.setBrush(QColor(255, 255, 255, 235));
    painter.drawRoundedRect(box, 6, 6);
    const QRectF text = box.adjusted(kInset, 6, -kInset, -(kBarHeight + 12));
    painter.setPen(Qt::black);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, tr("Drawing the page…"));
    const QRectF bar(text.left(), box.bottom() - kBarHeight - 10, text.width(), kBarHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawRoundedRect(bar, kBarHeight / 2, kBarHeight / 2);
    // With 125 of 500 sites drawn a quarter of the 216-pixel bar is filled, 54 pixels. A count of
    // zero fills it all instead of dividing by zero.
    const double done = mSitesToDraw ? double(mSitesDrawn) / double(mSitesToDraw) : 1.0;
    painter.setBrush(QColor(48, 120, 220));
    painter.drawRoundedRect(QRectF(bar.topLeft(), QSizeF(bar.width() * done, bar.height())), kBarHeight / 2,
                            kBarHeight / 2);
    painter.restore();
}

// Renders nothing itself: it makes the cache stale, and the repaint it asks for renders at the
// scale then in force. If the zoom has come back to the cache's scale, or nothing of the page has
// been painted, the cache stays. What the page holds is unchanged, hence no contentChanged().
void mw_WorkspaceView::settleZoom()
{
    mSettle.stop();
    if (mLastScale > 0 && mCacheScale != mLastScale && !mLastExposed.isEmpty()) {
        mCacheValid = false;
        emit needsDisplay();
    }
}

void mw_WorkspaceView::render(const QRectF& wanted, double scale)
{
    const QRectF page = panelViewFrame();
    // A page of 612 by 792 points at scale 3 has about 4.4 million pixels and is cached whole; at
    // scale 6 it has 17.4 million, over the limit of 16.8 million, and is cached in part.
    const qint64 pagePixels = qint64(page.width() * scale) * qint64(page.height() * scale);
    QRectF area = page;
    if (pagePixels > kWholePageCacheLimit) {
        // Cache the visible part with room to scroll a little.
        const double grow = std::max(wanted.width(), wanted.height()) / 2;
        // A visible part of 400 by 300 points grows by 200 on every side, to 800 by 700, and is
        // then cut to the page. Scrolling within that needs no new rendering.
        area = wanted.adjusted(-grow, -grow, grow, grow).intersected(page);
    }
    // At least one pixel each way, since a QImage without pixels is null and cannot be painted on.
    const QSize pixels(std::max(1, int(std::ceil(area.width() * scale))),
                       std::max(1, int(std::ceil(area.height() * scale))));
    // A redraw at the same size reuses the buffer: fresh memory costs more to touch than to clear.
    // Opaque, on the page's white: the screen takes its pixels as they are, with nothing to blend.
    if (mCache.size() != pixels)
        mCache = QImage(pixels, QImage::Format_RGB32);
    mCache.fill(Qt::white);
    mCacheArea = area;
    mCacheScale = scale;
    // Must be set before drawPart(): isDrawing() asks for it, and without it no further part would
    // be scheduled.
    mCacheValid = true;
    mAwaitsDrawings = false;
    mSitesDrawn = 0;
    mSitesToDraw = mPanel->panelRef() ? mPanel->panelRef()->GetSiteList().size() : 0;
    mDrawingClock.start();
    ++mRenderCount;
    // With 499 sites the page is drawn in one go, however long it takes; from 500 on the first
    // part stops at its deadline and the timer carries on.
    drawPart(mSitesToDraw >= kPartedDrawingSites ? kFirstDrawingPartMs : -1);
}

// Blocks until the remaining sites are drawn. It completes a current rendering but does not start
// one: with a stale cache isDrawing() is false and nothing happens.
void mw_WorkspaceView::finishDrawing()
{
    if (!isDrawing())
        return;
    mNextPart.stop();
    drawPart(-1);
    emit needsDisplay();
}

// Needs a panel and a prepared cache. paint() returns early without a panel, and the other callers
// ask isDrawing() first, which setPanel() turns false through invalidate().
void mw_WorkspaceView::drawPart(int milliseconds)
{
    const QRectF page = panelViewFrame();
    // Graphics still being drawn elsewhere show placeholders; the window never waits for them.
    const cf_PdfDrawing::ScreenDrawing screen;
    QPainter painter(&mCache);
    painter.setRenderHint(QPainter::Antialiasing);
    // The steps apply to a site's coordinates from the last to the first: off with the placement's
    // corner, units to points, page to cached area, points to pixels. The scale comes from the
    // image's real size, not from mCacheScale, because that size was rounded up and the drawing
    // must fill it exactly.
    painter.scale(mCache.width() / mCacheArea.width(), mCache.height() / mCacheArea.height());
    painter.translate(page.topLeft() - mCacheArea.topLeft());
    painter.scale(kPointsPerUnit, kPointsPerUnit);
    painter.translate(-mPanel->placement().topLeft());
    // Drawing resumes at the first site not yet drawn, over what earlier parts left in the image.
    // A time of -1 makes a QDeadlineTimer that never expires.
    mSitesDrawn = mPanel->drawFrom(painter, mSitesDrawn, QDeadlineTimer(milliseconds));
    // Each part has its own `screen`, so a placeholder met in an earlier part must be carried
    // along; render() clears the flag for a new page.
    mAwaitsDrawings = mAwaitsDrawings || screen.awaitsDrawings();
    if (isDrawing())
        mNextPart.start();
}

// Ruler client

double mw_WorkspaceView::roundedMarkerLocation(double location)
{
    // 10.3 becomes 2637 / 256 = 10.30078125.
    return std::round(256 * location) / 256;
}

double mw_WorkspaceView::willMoveMarker(pf::RulerWidget&, pf::RulerMarker&, double location)
{
    return roundedMarkerLocation(location);
}

void mw_WorkspaceView::handleMouseDown(pf::RulerWidget& ruler, double location, QMouseEvent&)
{
    const bool horizontal = ruler.orientation() == Qt::Horizontal;
    const QString path = pf::Bundle::main().pathForResource(
        QString::fromLatin1(horizontal ? kHorizontalRulerMarkerImage : kVertialRulerMarkerImage), QString());
    const QImage image = path.isEmpty() ? QImage() : QImage(path);
    // A missing file and one that cannot be decoded both end here, before any marker or guide is
    // made.
    if (image.isNull()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    // Half the image's extent along the ruler, so the marker is centred on its location: an image
    // of 10 by 8 gives (5, 0) on the horizontal ruler and (10, 4) on the vertical one.
    const QPointF origin =
        horizontal ? QPointF(image.width() / 2.0, 0) : QPointF(image.width(), image.height() / 2.0);
    auto marker = std::make_shared<pf::RulerMarker>(location, image, origin);
    marker->setMovable(false);
    marker->setRemovable(true);
    ruler.addMarker(marker);
    // The new guide follows the pointer at once.
    const QVariant info = uit_RulerGuideTracker::infoForMarker(marker);
    // Adding goes before tracking, and both commands carry the same marker's info, so the guide
    // being tracked is the one just added.
    tryToPerform(QStringLiteral("addRulerGuide:"), info);
    tryToPerform(QStringLiteral("trackRulerGuide:"), info);
}

double mw_WorkspaceView::rulerLocationOfMarker(const pf::RulerMarker* marker)
{
    if (!marker || !marker->ruler())
        return -1;
    return marker->ruler()->rulerPixelFromLocation(marker->markerLocation());
}
