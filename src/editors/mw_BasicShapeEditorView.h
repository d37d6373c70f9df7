#pragma once

#include <memory>
#include <vector>

#include <QMetaObject>
#include <QPolygonF>
#include <QTransform>

#include "workspace/mw_SitePreviewView.h"

class mw_Site;
class mw_SiteBasicShape;

// The view a basic-shape editor lays over its shape: it draws a copy of the shape at the page's scale,
// exactly over the site, turned by its frame rotation, so that the editor can show the shape turning
// between the site's angle and upright while the real site is hidden.
//
// The copy follows the real site: its placement (at the view's own angle), its colours and its outline
// thickness. The edit panel may change the copy's colours alone for a live preview.
//
// Focus: losing the keyboard focus to another view of the application (a click elsewhere) is the end
// of editing, reported by focusLost(); focus that leaves with the window or to a pop-up is not.
class mw_BasicShapeEditorView : public mw_SitePreviewView
{
    Q_OBJECT
    Q_PROPERTY(double frameRotation READ frameRotation WRITE setFrameRotation)

public:
    explicit mw_BasicShapeEditorView(QWidget* parent = nullptr);
    ~mw_BasicShapeEditorView() override;

    // The edited site; another kind (or none) clears the view.
    [[nodiscard]] const std::shared_ptr<mw_SiteBasicShape>& site() const { return mSite; }
    void setSite(const std::shared_ptr<mw_Site>& site);
    // The copy the view draws.
    [[nodiscard]] mw_SiteBasicShape* previewShape() const;
    // Gives the copy the real site's colours and thickness again (after a preview).
    void copyStyleFromSite();

    // Maps panel coordinates (1/256 inch from the panel's corner) to the parent widget.
    void setPanelToParent(const QTransform& transform);
    [[nodiscard]] const QTransform& panelToParent() const { return mPanelToParent; }

    // Degrees, turning the way the site's baseline angle turns.
    [[nodiscard]] double frameRotation() const { return mFrameRotation; }
    void setFrameRotation(double degrees);
    // The site's upright bounds, moved so that turning them by `degrees` about their corner puts them
    // over the site turned by the same angle; in panel coordinates. The current frame without a site,
    // reported when the site has no panel or placement.
    [[nodiscard]] QRectF computeRotatedFrame(double degrees, const mw_Site* site) const;
    // Follows the site's placement at its own angle.
    void updateFrameWithSite();
    // In panel coordinates: the frame's corner and the site's size, before turning.
    [[nodiscard]] QRectF frame() const { return mFrame; }
    // The outline of the shown shape in the parent widget.
    [[nodiscard]] QPolygonF outlineInParent() const;

    void focusShape();

signals:
    // The frame (position, size or angle) changed, or the view moved with the page.
    void frameChanged();
    void didBecomeFirstResponder();
    // The person moved the focus elsewhere: editing ends.
    void focusLost();

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void stopObservingSite();
    void placeView();

    std::shared_ptr<mw_SiteBasicShape> mSite;
    std::vector<QMetaObject::Connection> mSiteConnections;
    QTransform mPanelToParent;
    double mFrameRotation = 0;
    QRectF mFrame;
};
