#pragma once

#include <memory>
#include <vector>

#include <QMetaObject>
#include <QPolygonF>
#include <QTransform>

#include "editors/mw_SiteOverlay.h"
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
class mw_BasicShapeEditorView : public mw_SitePreviewView, public mw_SiteOverlay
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

    // The frame is the frame's corner and the site's size; the copy turns with it.
    void setFrameRotation(double degrees) override;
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
    [[nodiscard]] const mw_Site* overlaidSite() const override;
    void placeOverlay() override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void stopObservingSite();

    std::shared_ptr<mw_SiteBasicShape> mSite;
    std::vector<QMetaObject::Connection> mSiteConnections;
};
