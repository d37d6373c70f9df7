#pragma once

#include <QPointF>
#include <QRectF>
#include <QTransform>

class QFocusEvent;
class QMouseEvent;
class QWidget;
class mw_Site;

// What the views an in-place editor lays over a site share (mixed into the view widget): the mapping
// from the panel to the parent widget, the frame turned about the site's corner, which focus changes
// end the editing, and handing a press beside the content on to the page below. Main thread only.
class mw_SiteOverlay
{
public:
    mw_SiteOverlay() = default;
    virtual ~mw_SiteOverlay() = default;
    mw_SiteOverlay(const mw_SiteOverlay&) = delete;
    mw_SiteOverlay& operator=(const mw_SiteOverlay&) = delete;

    // Maps panel coordinates (1/256 inch from the panel's corner) to the parent widget.
    void setPanelToParent(const QTransform& transform);
    [[nodiscard]] const QTransform& panelToParent() const { return mPanelToParent; }

    // Degrees, turning the way the site's baseline angle turns.
    [[nodiscard]] double frameRotation() const { return mFrameRotation; }
    virtual void setFrameRotation(double degrees) = 0;
    // The site's upright bounds, moved so that turning them by `degrees` about their corner puts them
    // over the site turned by the same angle; in panel coordinates. The current frame without a site,
    // reported when the site has no panel or placement.
    [[nodiscard]] QRectF computeRotatedFrame(double degrees, const mw_Site* site) const;
    // Follows the site's placement at its own angle.
    void updateFrameWithSite();
    // In panel coordinates, before turning.
    [[nodiscard]] QRectF frame() const { return mFrame; }

protected:
    // The site the view lies over; null without one.
    [[nodiscard]] virtual const mw_Site* overlaidSite() const = 0;
    // Places the view again after the mapping changed.
    virtual void placeOverlay() = 0;

    // False when the focus left with the window going to the back, or to a menu or a pop-up: the edit
    // goes on.
    [[nodiscard]] static bool focusLossEndsEditing(const QFocusEvent& event);
    // The page (the view's parent) takes the focus and the press, at `inParent`.
    static void forwardPressToPage(QWidget& view, const QMouseEvent& event, const QPointF& inParent);

    QTransform mPanelToParent;
    double mFrameRotation = 0;
    QRectF mFrame;
};
