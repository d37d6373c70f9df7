#include "editors/mw_BasicShapeEditorView.h"

#include <cmath>

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>

#include "document/mw_Panel.h"
#include "document/mw_Placement.h"
#include "document/mw_SiteBasicShape.h"
#include "editors/ns_ObjectExt.h"
#include "engine/device/GPainterContext.h"
#include "foundation/CReportError.h"
#include "model/SPanel.h"

namespace {

// Turns points of outline thickness into the units of the placement's bounds: 9 points make 32
// units.
constexpr double kUnitsPerPoint = 256.0 / 72.0;
// Room around the shape for antialiasing.
constexpr int kMarginPixels = 3;

// The baseline angle (1/65536 turn) that shows a site turned by `degrees`.
double baselineAngleForDegrees(double degrees)
{
    // fmod keeps the sign, so a negative remainder is moved up by a full turn: -90 becomes 270,
    // which gives 49152.
    const double turned = std::fmod(degrees, 360.0);
    const double angle = std::round((turned < 0 ? turned + 360.0 : turned) * 65536.0 / 360.0);
    // Rounding can reach a full turn, as 359.999 degrees does, and 65536 does not fit the uint16_t
    // the caller casts to; it is the same angle as 0.
    return angle >= 65536.0 ? 0.0 : angle;
}

} // namespace

mw_BasicShapeEditorView::mw_BasicShapeEditorView(QWidget* parent) : mw_SitePreviewView(parent)
{
    setDrawsBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
}

mw_BasicShapeEditorView::~mw_BasicShapeEditorView()
{
    stopObservingSite();
}

mw_SiteBasicShape* mw_BasicShapeEditorView::previewShape() const
{
    return dynamic_cast<mw_SiteBasicShape*>(previewSite().get());
}

// The site

void mw_BasicShapeEditorView::stopObservingSite()
{
    for (const auto& connection : mSiteConnections)
        disconnect(connection);
    mSiteConnections.clear();
}

void mw_BasicShapeEditorView::setSite(const std::shared_ptr<mw_Site>& site)
{
    // The old site is disconnected before it is replaced, so its signals cannot reach a view that
    // already shows another one.
    stopObservingSite();
    mSite.reset();
    if (site && ns_ObjectExt::unwrapControllerProxyForClass<mw_SiteBasicShape>(site.get()))
        mSite = std::static_pointer_cast<mw_SiteBasicShape>(site);
    else if (site)
        CReportError::ReportError(__FILE__, __LINE__);
    setPreviewSite(mSite);
    if (!mSite)
        return;
    // The site is kept here, but with no basic shape to draw as its copy nothing is connected.
    if (!previewShape()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    mSiteConnections.push_back(
        connect(mSite.get(), &mw_Site::geometryChanged, this, [this] { updateFrameWithSite(); }));
    mSiteConnections.push_back(connect(mSite.get(), &mw_SiteBasicShape::styleChanged, this,
                                       &mw_BasicShapeEditorView::copyStyleFromSite));
    updateFrameWithSite();
    copyStyleFromSite();
}

void mw_BasicShapeEditorView::copyStyleFromSite()
{
    mw_SiteBasicShape* preview = previewShape();
    if (!mSite || !preview) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    const QColor outline = mSite->outlineColor();
    const QColor fill = mSite->fillColor();
    // Only a valid value that differs from the copy's is written. A colour merely tried on the
    // copy goes back to the site's, and an invalid one leaves the copy alone.
    if (outline.isValid() && outline != preview->outlineColor())
        preview->setOutlineColor(outline);
    if (fill.isValid() && fill != preview->fillColor())
        preview->setFillColor(fill);
    const float thickness = mSite->outlineThickness();
    if (std::isfinite(thickness) && thickness != preview->outlineThickness())
        preview->setOutlineThickness(thickness);
    // The thickness is part of the outline polygon, so the widget may need another size.
    placeOverlay();
}

// Geometry

const mw_Site* mw_BasicShapeEditorView::overlaidSite() const
{
    return mSite.get();
}

void mw_BasicShapeEditorView::setFrameRotation(double degrees)
{
    mFrameRotation = degrees;
    mFrame = computeRotatedFrame(degrees, mSite.get());
    // The copy is the site at the view's angle.
    if (mSite && mSite->placement() && previewSite() && previewSite()->placement()) {
        // The record is a local copy: only the angle changes in it, and the real site's placement
        // stays untouched.
        Placement record = mSite->placement()->placement();
        record.baselineAngle = uint16_t(baselineAngleForDegrees(degrees));
        previewSite()->placement()->setPlacement(record);
    }
    placeOverlay();
}

QPolygonF mw_BasicShapeEditorView::outlineInParent() const
{
    if (!mSite || !mSite->panel() || !mSite->placement())
        return {};
    // The upright bounds turned about the pivot; the outline's width lies around them.
    const QRectF bounds = mSite->placement()->bounds();
    const QPointF pivot = mSite->placement()->pivot();
    // Half the line's width lies outside the bounds: a 9 point outline adds 16 units on each side.
    const double outline = std::max(0.0f, mSite->outlineThickness()) * kUnitsPerPoint / 2;
    // QTransform applies the last call first: the pivot moves to the origin, the turn follows,
    // then the pivot moves back.
    const QTransform turn = QTransform::fromTranslate(pivot.x(), pivot.y())
                                .rotate(mFrameRotation)
                                .translate(-pivot.x(), -pivot.y());
    QPolygonF outlineInPanel;
    for (const QPointF& corner : turn.map(QPolygonF(bounds.adjusted(-outline, -outline, outline, outline))))
        outlineInPanel << mSite->panel()->transformPointToPanelFromLegacyPanel(corner);
    return mPanelToParent.map(outlineInPanel);
}

void mw_BasicShapeEditorView::placeOverlay()
{
    const QPolygonF outline = outlineInParent();
    if (outline.isEmpty())
        return;
    // The rectangle is rounded outwards before the margin is added: a span from 10.4 to 50.2
    // becomes 10 to 51, then 7 to 54.
    setGeometry(outline.boundingRect().toAlignedRect().adjusted(-kMarginPixels, -kMarginPixels, kMarginPixels,
                                                                kMarginPixels));
    update();
    emit frameChanged();
}

// Drawing

void mw_BasicShapeEditorView::paintEvent(QPaintEvent*)
{
    const std::shared_ptr<mw_Site>& preview = previewSite();
    if (!preview || !mSite || !mSite->panel())
        return;
    const HORef<const SPanel> panel = mSite->panel()->panelRef();
    if (!panel)
        return;
    // The page's own mapping, moved to this view's corner: the copy lands where the site is drawn.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The left factor applies first: panel to parent, then parent to this widget's own corner.
    painter.setTransform(mPanelToParent * QTransform::fromTranslate(-x(), -y()));
    GPainterContext context(painter);
    mw_Site::drawSite(*preview, panel->GetMapping(), context);
}

// Focus

void mw_BasicShapeEditorView::focusShape()
{
    setFocus(Qt::OtherFocusReason);
}

void mw_BasicShapeEditorView::focusInEvent(QFocusEvent* event)
{
    mw_SitePreviewView::focusInEvent(event);
    emit didBecomeFirstResponder();
}

void mw_BasicShapeEditorView::focusOutEvent(QFocusEvent* event)
{
    mw_SitePreviewView::focusOutEvent(event);
    if (focusLossEndsEditing(*event))
        emit focusLost();
}

void mw_BasicShapeEditorView::mousePressEvent(QMouseEvent* event)
{
    const QPointF inParent = mapToParent(event->position());
    // The hit test uses the turned polygon and not the widget's rectangle. Without a parent there
    // is nothing to forward to, so the press ends here.
    if (outlineInParent().containsPoint(inParent, Qt::OddEvenFill) || !parentWidget()) {
        event->accept();
        return;
    }
    // A press beside the shape (the corners of a turned shape) belongs to the page under it.
    forwardPressToPage(*this, *event, inParent);
}
