#pragma once

#include <memory>

#include <QMainWindow>
#include <QPointer>

#include "platform/ActionValidator.h"
#include "platform/Responder.h"
#include "workspace/mw_SiteSelection.h"
#include "workspace/mw_WorkspaceView.h"

class QListWidget;
class QSplitter;
class mw_Document;
class mw_OverlayView;
class mw_ZoomScrollView;
class uit_PlacementTracker;

namespace pf {
class DocumentController;
class RulerWidget;
} // namespace pf

// The editing window of one document: the page navigator beside the zoom scroll view (rulers, status
// bar) that shows the current panel, the overlay with the placement tracker, the site selection, and
// the menus. It is the responder that receives the window's editing commands; menu items are validated
// along the responder chain so that a disabled command's shortcut never fires. Closing the window
// closes the document (after "save changes?" through the document controller).
class mw_WindowController : public QMainWindow, public pf::Responder
{
    Q_OBJECT

public:
    static constexpr double kMinZoom = 1;
    static constexpr double kMaxZoom = 1600;
    static constexpr int kSidePaneMin = 180;
    static constexpr int kSidePaneMax = 300;

    mw_WindowController(mw_Document& document, pf::DocumentController* controller, QWidget* parent = nullptr);
    ~mw_WindowController() override;

    [[nodiscard]] mw_Document* document() const { return mDocument; }
    [[nodiscard]] mw_SiteSelection& selection() { return mSelection; }
    [[nodiscard]] mw_ZoomScrollView* scrollView() const { return mScrollView; }
    [[nodiscard]] mw_WorkspaceView& workspaceView() { return mWorkspace; }
    [[nodiscard]] uit_PlacementTracker* placementTracker() const { return mTracker; }
    [[nodiscard]] mw_OverlayView* overlayView() const { return mOverlay; }
    [[nodiscard]] QListWidget* navigator() const { return mNavPanel; }
    [[nodiscard]] pf::ActionValidator& validator() { return mValidator; }

    [[nodiscard]] uint32_t navigationIndex() const;
    void setNavigationIndex(uint32_t index);
    [[nodiscard]] std::shared_ptr<mw_Panel> panelForIndex(uint32_t index) const;
    [[nodiscard]] std::shared_ptr<mw_Panel> currentPanel() const;

    // Zoom in percent, clamped to 1..1600; manual zoom ends zoom to fit.
    [[nodiscard]] double zoom() const;
    void setZoom(double zoom);
    [[nodiscard]] bool zoomToFit() const;
    void setZoomToFit(bool fit);
    [[nodiscard]] bool rulersVisible() const { return mRulersVisible; }
    void setRulersVisible(bool visible);
    // Ruler unit from the measurement preference: "Centimeters" for 1, else "Inches".
    void refreshMeasurementUnitOfRulerView();

    // The viewport point in panel units (1/256 inch, panel coordinates).
    [[nodiscard]] QPointF panelPointFromViewport(const QPointF& point) const;
    // A click in the page area: the selection changes, a press on the selection drags it.
    void mousePressedInPage(const QPointF& viewportPoint, Qt::KeyboardModifiers modifiers);
    // A drag from the press point: moves the selection, or draws a marquee when nothing is selected.
    void mouseDraggedInPage(const QPointF& pressPoint);
    // Selects what the rectangle (panel units) touches, combined by the modifiers.
    void setSiteSelectionWithSitesInRect(const QRectF& rect, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildViews();
    void buildMenus();
    void addCommand(QMenu* menu, const QString& title, const pf::ActionId& id,
                    const QKeySequence& shortcut = {});
    void registerActions();
    void showCurrentPanel();
    void rebuildNavigator();
    void updateNavigatorIcon(uint32_t index);
    void updateToolGeometry();
    void updateTitle();
    void showContextMenu(const QPoint& globalPosition);

    QPointer<mw_Document> mDocument;
    QPointer<pf::DocumentController> mController;
    mw_WorkspaceView mWorkspace;
    mw_SiteSelection mSelection;
    pf::ActionValidator mValidator;
    QSplitter* mSplitter = nullptr;
    QListWidget* mNavPanel = nullptr;
    mw_ZoomScrollView* mScrollView = nullptr;
    pf::RulerWidget* mHorizontalRuler = nullptr;
    pf::RulerWidget* mVerticalRuler = nullptr;
    QWidget* mRulerCorner = nullptr;
    mw_OverlayView* mOverlay = nullptr;
    uit_PlacementTracker* mTracker = nullptr;
    bool mRulersVisible = false;
    QPointF mPressPoint;
    bool mPressed = false;
    bool mDragHandled = false;
};
