/*
 * Keeps a view laid over a site in line with that site's placement, and sorts out focus and mouse
 * presses between the view and its page. A new mapping places the view again at once, while a
 * changed placement is turned into an angle and passed to the subclass through setFrameRotation.
 */
#include "editors/mw_SiteOverlay.h"

#include <cmath>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QWidget>

#include "document/mw_Panel.h"
#include "document/mw_Placement.h"
#include "document/mw_Site.h"
#include "foundation/CReportError.h"

void mw_SiteOverlay::setPanelToParent(const QTransform& transform)
{
    mPanelToParent = transform;
    placeOverlay();
}

QRectF mw_SiteOverlay::computeRotatedFrame(double degrees, const mw_Site* site) const
{
    if (!site)
        return mFrame;
    const mw_Panel* panel = site->panel();
    const mw_Placement* placement = site->placementObject();
    if (!panel || !placement) {
        CReportError::ReportError(__FILE__, __LINE__);
        return mFrame;
    }
    const QRectF bounds = placement->bounds();
    const QPointF pivot = placement->pivot();
    // Only the corner is turned about the pivot; the size stays upright. Bounds (0, 0, 100, 50)
    // with pivot (50, 25) at 90 degrees give the corner (75, -25).
    const QPointF origin = pivot + QTransform().rotate(degrees).map(bounds.topLeft() - pivot);
    return panel->transformRectToPanelFromLegacyPanel(QRectF(origin, bounds.size()));
}

void mw_SiteOverlay::updateFrameWithSite()
{
    const mw_Site* site = overlaidSite();
    if (!site)
        return;
    const mw_Placement* placement = site->placementObject();
    if (!placement) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    // Reverses the direction of the angle: 30 becomes 330, and 0 stays 0 because of the remainder.
    setFrameRotation(std::fmod(360.0 - placement->rotationAngleInDegrees(), 360.0));
}

bool mw_SiteOverlay::focusLossEndsEditing(const QFocusEvent& event)
{
    const Qt::FocusReason reason = event.reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
           reason != Qt::MenuBarFocusReason;
}

void mw_SiteOverlay::forwardPressToPage(QWidget& view, const QMouseEvent& event, const QPointF& inParent)
{
    QWidget* page = view.parentWidget();
    if (!page)
        return;
    // Focus moves before the press is delivered, and focusLossEndsEditing counts a loss for this
    // reason as the end of editing.
    page->setFocus(Qt::MouseFocusReason);
    QMouseEvent forwarded(event.type(), inParent, event.globalPosition(), event.button(), event.buttons(),
                          event.modifiers());
    QCoreApplication::sendEvent(page, &forwarded);
}
