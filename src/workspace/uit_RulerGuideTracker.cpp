/*
 * Lets guide lines be hovered, dragged and drawn over a parent view, with mRulerMarkers as the
 * list of guides. Changes to that list, the view, the transform or the visibility go through
 * resetTrackingAreas(), which rebuilds the strips that hoverAt() and mousePressedAt() search. A
 * press or trackRulerGuide() sets mActiveRulerMarker and mLastLocation, then enters
 * trackActiveRulerMarker(), which returns once the drag is over. While mIsTracking is set the
 * strip list stays empty; endTrackingSession() rebuilds it and picks the active marker afresh from
 * the last location.
 */
#include "workspace/uit_RulerGuideTracker.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "foundation/CReportError.h"
#include "widgets/ModalTracker.h"
#include "widgets/RulerWidget.h"
#include "workspace/ui_CursorRegistry.h"
#include "workspace/uic_ToolTip.h"

namespace {

// Shared by the hit strips and the faint band in draw(), so the area that reacts to the pointer is
// as wide as the band.
constexpr double kStripWidth = 3.0;

// A marker of a horizontal ruler makes a vertical guide line. A marker without a ruler also
// answers false, so callers that must tell the two apart check ruler() first.
bool isHorizontalRuler(const pf::RulerMarker& marker)
{
    return marker.ruler() && marker.ruler()->orientation() == Qt::Horizontal;
}

} // namespace

uit_RulerGuideTracker::uit_RulerGuideTracker(QWidget* parentView, QObject* parent)
    : uit_Tool(parentView, parent)
{}

uit_RulerGuideTracker::~uit_RulerGuideTracker() = default;

void uit_RulerGuideTracker::setParentView(QWidget* view)
{
    uit_Tool::setParentView(view);
    // The strips are cut to the old view's rectangle, so they are rebuilt for the new one.
    resetTrackingAreas();
}

void uit_RulerGuideTracker::setClientTransform(const QTransform& clientToParent)
{
    if (clientToParent == mClientToParent)
        return;
    mClientToParent = clientToParent;
    resetTrackingAreas();
    setNeedsDisplay();
}

void uit_RulerGuideTracker::setGuidesVisible(bool visible)
{
    if (visible == mGuidesVisible)
        return;
    mGuidesVisible = visible;
    resetTrackingAreas();
    setNeedsDisplay();
}

void uit_RulerGuideTracker::setMeasurementUnit(mw_MeasurementUnit::Unit unit)
{
    mUnit = unit;
    // The tip exists during a drag only; at other times the new unit is picked up when the next
    // tip is made.
    if (mTrackToolTip)
        mTrackToolTip->setText(toolTipText());
}

// Guides

QVariant uit_RulerGuideTracker::infoForMarker(const Marker& marker)
{
    return QVariantMap{{QString::fromLatin1(kRulerMarkerKey), QVariant::fromValue(marker)}};
}

uit_RulerGuideTracker::Marker uit_RulerGuideTracker::markerFromInfo(const QVariant& info)
{
    // A missing key or a value of another type gives a null marker, which the callers report.
    return info.toMap().value(QString::fromLatin1(kRulerMarkerKey)).value<Marker>();
}

void uit_RulerGuideTracker::addRulerGuide(const QVariant& info)
{
    addGuideForRulerMarker(markerFromInfo(info));
}

void uit_RulerGuideTracker::removeRulerGuide(const QVariant& info)
{
    removeGuideForRulerMarker(markerFromInfo(info));
}

void uit_RulerGuideTracker::trackRulerGuide(const QVariant& info)
{
    const Marker marker = markerFromInfo(info);
    if (!marker) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    mActiveRulerMarker = marker;
    // A command brings no mouse position, so the pointer is asked. The tip is first placed here,
    // and complete() uses it if the mouse never moves.
    if (QWidget* view = parentView())
        mLastLocation = view->mapFromGlobal(QCursor::pos());
    trackActiveRulerMarker();
}

bool uit_RulerGuideTracker::addGuideForRulerMarker(const Marker& marker)
{
    if (!marker || std::find(mRulerMarkers.begin(), mRulerMarkers.end(), marker) != mRulerMarkers.end()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    // Refusing duplicates above keeps this to one connection per guide, so a move rebuilds the
    // strips once.
    connect(marker.get(), &pf::RulerMarker::markerLocationChanged, this,
            &uit_RulerGuideTracker::rulerMarkerDidMove);
    mRulerMarkers.push_back(marker);
    resetTrackingAreas();
    setNeedsDisplay();
    return true;
}

bool uit_RulerGuideTracker::removeGuideForRulerMarker(const Marker& marker)
{
    const auto found = std::find(mRulerMarkers.begin(), mRulerMarkers.end(), marker);
    if (!marker || found == mRulerMarkers.end()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    disconnect(marker.get(), nullptr, this, nullptr);
    mRulerMarkers.erase(found);
    // During a drag the removed marker stays active, because complete() removes the guide before
    // the session ends; endTrackingSession() then chooses the next active marker.
    if (mActiveRulerMarker == marker && !mIsTracking)
        mActiveRulerMarker.reset();
    resetTrackingAreas();
    setNeedsDisplay();
    return true;
}

void uit_RulerGuideTracker::rulerMarkerDidMove()
{
    resetTrackingAreas();
    setNeedsDisplay();
}

// Tracking areas

double uit_RulerGuideTracker::guidePositionInParent(const pf::RulerMarker& marker) const
{
    // The other coordinate is passed as 0, which suffices while the transform just scales and
    // shifts. Rounding puts the guide on a whole pixel: scale 2, shift 10 and location 36.3 give
    // 82.6, so 83.
    const double location = marker.markerLocation();
    return isHorizontalRuler(marker) ? std::round(mClientToParent.map(QPointF(location, 0)).x())
                                     : std::round(mClientToParent.map(QPointF(0, location)).y());
}

QCursor uit_RulerGuideTracker::cursorForRulerMarker(const pf::RulerMarker* marker)
{
    // Without a ruler there is no direction to show, hence the plain arrow. A named image that the
    // registry lacks is replaced by Qt's split cursor for the same direction.
    if (!marker || !marker->ruler())
        return QCursor(Qt::ArrowCursor);
    ui_CursorRegistry& registry = ui_CursorRegistry::sharedRegistry();
    return isHorizontalRuler(*marker)
               ? registry.cursorForNamedImage(QString::fromLatin1(ui_CursorRegistry::kMoveRulerGuideCursorEW))
                     .value_or(QCursor(Qt::SplitHCursor))
               : registry.cursorForNamedImage(QString::fromLatin1(ui_CursorRegistry::kMoveRulerGuideCursorNS))
                     .value_or(QCursor(Qt::SplitVCursor));
}

void uit_RulerGuideTracker::resetTrackingAreas()
{
    // Clearing comes before the early return, so hidden guides and a running drag leave nothing to
    // hit.
    mTrackingAreas.clear();
    if (mIsTracking || !mGuidesVisible || mRulerMarkers.empty())
        return;
    QWidget* view = parentView();
    if (!view) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    const QRectF frame = view->rect();
    for (const Marker& marker : mRulerMarkers) {
        if (!marker->ruler() || !marker->ruler()->client()) {
            CReportError::ReportError(__FILE__, __LINE__);
            return;
        }
        const double at = guidePositionInParent(*marker);
        if (isHorizontalRuler(*marker)) {
            if (at < frame.left() || at > frame.right())
                continue;
            // The strip starts one pixel before the guide: for a guide at 100 it spans 99 to 102,
            // centred on 100.5, where draw() puts the line.
            mTrackingAreas.push_back({QRectF(at - 1, frame.top(), kStripWidth, frame.height()),
                                      cursorForRulerMarker(marker.get()), marker});
        } else {
            if (at < frame.top() || at > frame.bottom())
                continue;
            mTrackingAreas.push_back({QRectF(frame.left(), at - 1, frame.width(), kStripWidth),
                                      cursorForRulerMarker(marker.get()), marker});
        }
    }
}

// Where strips overlap, the guide added first wins. The pointer refers into mTrackingAreas and is
// void after the next resetTrackingAreas().
const uit_RulerGuideTracker::TrackingArea*
uit_RulerGuideTracker::trackingAreaAtLocation(const QPointF& location) const
{
    for (const TrackingArea& area : mTrackingAreas) {
        if (area.rect.contains(location))
            return &area;
    }
    return nullptr;
}

bool uit_RulerGuideTracker::hoverAt(const QPointF& location)
{
    // A drag keeps its marker and cursor even when the pointer crosses other guides.
    if (mIsTracking)
        return true;
    if (const TrackingArea* area = trackingAreaAtLocation(location)) {
        mActiveRulerMarker = area->marker;
        setCursor(area->cursor);
        return true;
    }
    // On a miss the active marker is dropped but the cursor is left untouched; the answer tells
    // the caller that the pointer is free.
    mActiveRulerMarker.reset();
    return false;
}

bool uit_RulerGuideTracker::mousePressedAt(const QPointF& location)
{
    if (mIsTracking) {
        CReportError::ReportError(__FILE__, __LINE__);
        return true;
    }
    const TrackingArea* area = trackingAreaAtLocation(location);
    if (!area)
        return false;
    // The marker is copied out of the strip now, because starting the session clears
    // mTrackingAreas and leaves area dangling.
    mActiveRulerMarker = area->marker;
    mLastLocation = location;
    trackActiveRulerMarker();
    return true;
}

// Dragging

QPointF uit_RulerGuideTracker::clientPoint(const QPointF& location) const
{
    // For a transform that cannot be inverted, QTransform gives the identity, so the location
    // comes back unchanged.
    return mClientToParent.inverted().map(location);
}

bool uit_RulerGuideTracker::beginTrackingSession()
{
    QWidget* view = parentView();
    if (mIsTracking || !mActiveRulerMarker || !mActiveRulerMarker->ruler() ||
        !mActiveRulerMarker->ruler()->client() || !view) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    // Set before anything else, so that a markerLocationChanged during the drag cannot bring the
    // strips back through resetTrackingAreas().
    mIsTracking = true;
    mTrackToolTip = std::make_unique<uic_ToolTip>(view->window());
    // Needs both the tip and the active marker, and shows the starting distance before the first
    // move.
    updateTrackToolTip(mLastLocation);
    mTrackingAreas.clear();
    setCursor(cursorForRulerMarker(mActiveRulerMarker.get()));
    return true;
}

void uit_RulerGuideTracker::dragTo(const QPointF& location)
{
    if (!mIsTracking)
        return;
    // A copy of the shared pointer keeps the marker alive while the ruler's client and the signal
    // handlers run.
    const Marker marker = mActiveRulerMarker;
    pf::RulerWidget* ruler = marker ? marker->ruler() : nullptr;
    if (!ruler || !ruler->client()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    mLastLocation = location;
    const QPointF point = clientPoint(location);
    const double value = ruler->orientation() == Qt::Horizontal ? point.x() : point.y();
    // The client has the last word on the value. With scale 2 and shift 10, a pointer at x 154
    // proposes 72, and whatever willMoveMarker() answers is stored. The tip is updated afterwards
    // because its text reads the stored location.
    marker->setMarkerLocation(ruler->client()->willMoveMarker(*ruler, *marker, value));
    updateTrackToolTip(location);
    ruler->update();
    setNeedsDisplay();
}

void uit_RulerGuideTracker::complete(const QPointF& location)
{
    if (!mIsTracking)
        return;
    const Marker marker = mActiveRulerMarker;
    pf::RulerWidget* ruler = marker ? marker->ruler() : nullptr;
    QWidget* view = parentView();
    if (!ruler || !view) {
        CReportError::ReportError(__FILE__, __LINE__);
        // Ending the session here too frees the tool for the next drag.
        endTrackingSession();
        return;
    }
    mLastLocation = location;
    // Released outside the page area (back over a ruler, say): the guide goes, whichever way it lies.
    const QRectF frame = view->rect();
    // The far edges count as inside: in a view 800 wide, a release at x 800 keeps the guide and
    // one at 801 removes it.
    const bool outside = location.x() < frame.x() || location.x() > frame.x() + frame.width() ||
                         location.y() < frame.y() || location.y() > frame.y() + frame.height();
    if (outside) {
        // The ruler lets go of the marker first; the local copy keeps it valid for the removal
        // from the guides that follows.
        ruler->removeMarker(marker.get());
        removeRulerGuide(infoForMarker(marker));
    }
    endTrackingSession();
}

void uit_RulerGuideTracker::cancel()
{
    if (mIsTracking)
        endTrackingSession();
}

void uit_RulerGuideTracker::endTrackingSession()
{
    mTrackToolTip.reset();
    // Must precede resetTrackingAreas(), which makes no strips while tracking is on.
    mIsTracking = false;
    resetTrackingAreas();
    // Acts like a hover at the drop point, so the cursor is right without waiting for the next
    // mouse move.
    if (const TrackingArea* area = trackingAreaAtLocation(mLastLocation)) {
        mActiveRulerMarker = area->marker;
        setCursor(area->cursor);
    } else {
        mActiveRulerMarker.reset();
        setCursor(QCursor(Qt::ArrowCursor));
    }
    setNeedsDisplay();
}

void uit_RulerGuideTracker::trackActiveRulerMarker()
{
    QWidget* view = parentView();
    if (!mActiveRulerMarker)
        return;
    if (!view || !view->window() || !beginTrackingSession()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    pf::ModalTracker tracker(view);
    pf::ModalTracker::Handlers handlers;
    handlers.moved = [this](const QPointF& position, Qt::KeyboardModifiers) { dragTo(position); };
    // Each move goes through dragTo(), which stores the position in mLastLocation; that is the
    // drop point judged by complete(). Any other result cancels and leaves the guide where the
    // last move put it.
    if (tracker.run(std::move(handlers)) == pf::ModalTracker::Result::Completed)
        complete(mLastLocation);
    else
        cancel();
}

// Tip

QString uit_RulerGuideTracker::toolTipText() const
{
    if (!mActiveRulerMarker || !mActiveRulerMarker->ruler())
        return {};
    // Markers count from the ruler's zero, the tip from originOffset(): location 180 with offset
    // 36 shows 144 points.
    return mw_MeasurementUnit::formatPoints(
        mActiveRulerMarker->markerLocation() - mActiveRulerMarker->ruler()->originOffset(), mUnit);
}

void uit_RulerGuideTracker::updateTrackToolTip(const QPointF& location)
{
    QWidget* view = parentView();
    if (!mTrackToolTip || !mActiveRulerMarker || !view)
        return;
    mTrackToolTip->setText(toolTipText());
    const QPixmap cursorImage = cursorForRulerMarker(mActiveRulerMarker.get()).pixmap();
    // Standard shape cursors have no pixmap, so a width of 16 is assumed and the tip sits 21 right
    // and 5 below the pointer.
    const int cursorWidth = cursorImage.isNull() ? 16 : cursorImage.width();
    // The tip was created on the window, so its location is given in window coordinates.
    const QPoint inWindow = view->mapTo(view->window(), location.toPoint());
    mTrackToolTip->setLocation(inWindow + QPoint(cursorWidth + 5, 5));
}

// Drawing

void uit_RulerGuideTracker::draw(QPainter& painter, const QRectF& exposed)
{
    if (!mGuidesVisible || mRulerMarkers.empty())
        return;
    const double left = std::round(exposed.x());
    const double top = std::round(exposed.y());
    const double right = std::round(exposed.x() + exposed.width());
    const double bottom = std::round(exposed.y() + exposed.height());
    QPainterPath lines;
    for (const Marker& marker : mRulerMarkers) {
        if (!marker->ruler())
            continue;
        const double at = guidePositionInParent(*marker);
        if (isHorizontalRuler(*marker)) {
            if (at < left || at > right)
                continue;
            // Half a pixel puts the line on the pixel's centre: a guide at 100 is drawn at 100.5.
            lines.moveTo(at + 0.5, top);
            lines.lineTo(at + 0.5, bottom);
        } else {
            if (at < top || at > bottom)
                continue;
            lines.moveTo(left, at + 0.5);
            lines.lineTo(right, at + 0.5);
        }
    }
    if (lines.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    // The same path is stroked twice: first a nearly transparent band, then a black line. Width 0
    // is Qt's cosmetic pen, one pixel wide under any painter scale.
    painter.setPen(QPen(QColor(0, 0, 0, 13), kStripWidth));
    painter.drawPath(lines);
    painter.setPen(QPen(QColor(0, 0, 0), 0));
    painter.drawPath(lines);
    painter.restore();
}
