#pragma once

#include <memory>

#include <QDate>
#include <QHash>
#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include "platform/ActionValidator.h"
#include "platform/Responder.h"
#include "workspace/mw_DocumentWindow.h"
#include "workspace/mw_EditorHost.h"
#include "workspace/mw_SiteSelection.h"
#include "workspace/mw_ThumbnailAhead.h"
#include "workspace/mw_WindowServices.h"
#include "workspace/mw_WorkspaceView.h"

class QKeyEvent;
class QListWidget;
class QMenu;
class QNativeGestureEvent;
class QSplitter;
class mw_Document;
class mw_OverlayView;
class mw_ZoomScrollView;
class uit_PlacementTracker;
class uit_RulerGuideTracker;
class mw_ToolbarController;
class mw_WindowControllerClipboard;
class mw_WindowControllerDragDropSupport;

namespace pf {
class DocumentController;
class RulerWidget;
} // namespace pf

// The editing window of one document: the page navigator beside the zoom scroll view (rulers, status
// bar) that shows the current panel, the overlay with the placement tracker, the site selection, and
// the menus. It is the responder that receives the window's editing commands; menu items are validated
// along the responder chain so that a disabled command's shortcut never fires. Closing the window
// closes the document (after "save changes?" through the document controller).
class mw_WindowController : public QMainWindow,
                            public pf::Responder,
                            public mw_EditorHost,
                            public mw_DocumentWindow
{
    Q_OBJECT

public:
    static constexpr double kMinZoom = 1;
    static constexpr double kMaxZoom = 1600;
    static constexpr int kSidePaneMin = 180;
    static constexpr int kSidePaneMax = 300;

    mw_WindowController(mw_Document& document, pf::DocumentController* controller, QWidget* parent = nullptr);
    ~mw_WindowController() override;

    // A window built ahead for the next document: views, menus and tool bar, which need none, laid out
    // off screen. Made while a document is read or the project chooser shows, on the thread that shows
    // windows; one at a time.
    static void prepare(pf::DocumentController* controller);
    // The window of `document`: the prepared one when there is one for the same controller, else a new
    // one.
    static mw_WindowController* make(mw_Document& document, pf::DocumentController* controller);

    [[nodiscard]] mw_Document* document() const override { return mDocument; }
    [[nodiscard]] mw_SiteSelection& selection() override { return mSelection; }
    [[nodiscard]] const mw_SiteSelection& selection() const { return mSelection; }
    [[nodiscard]] const mw_ThumbnailAhead& thumbnailAhead() const { return mThumbnailAhead; }
    // Null for a window made without one (tests).
    [[nodiscard]] pf::DocumentController* documentController() const;
    [[nodiscard]] mw_ZoomScrollView* scrollView() const override { return mScrollView; }
    [[nodiscard]] mw_WorkspaceView& workspaceView() override { return mWorkspace; }
    [[nodiscard]] QWidget* hostWindow() override { return this; }
    bool performWindowAction(const QString& action, const QVariant& argument = {}) override
    {
        return tryToPerform(action, argument);
    }
    [[nodiscard]] uit_PlacementTracker* placementTracker() const { return mTracker; }
    [[nodiscard]] mw_OverlayView* overlayView() const { return mOverlay; }
    [[nodiscard]] QListWidget* navigator() const { return mNavPanel; }
    [[nodiscard]] pf::ActionValidator& validator() override { return mValidator; }
    [[nodiscard]] QMainWindow& mainWindow() override { return *this; }
    [[nodiscard]] pf::Responder& responder() override { return *this; }
    void addCommands(std::span<const WindowCommand> rows) override { addWindowCommands(*this, rows); }
    [[nodiscard]] uit_RulerGuideTracker* rulerGuideTracker() const { return mRulerGuideTracker; }
    [[nodiscard]] mw_ToolbarController* toolbarController() const { return mToolbarController; }
    [[nodiscard]] pf::RulerWidget* horizontalRuler() const { return mHorizontalRuler; }
    [[nodiscard]] pf::RulerWidget* verticalRuler() const { return mVerticalRuler; }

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
    // The measurement preference (mw_MeasurementUnit) to the rulers, the guide tip and the status text;
    // runs again whenever the preference changes.
    void refreshMeasurementUnitOfRulerView();

    // The viewport point in panel units (1/256 inch, panel coordinates).
    [[nodiscard]] QPointF panelPointFromViewport(const QPointF& point) const;
    // A click in the page area: the selection changes, a press on the selection drags it.
    void mousePressedInPage(const QPointF& viewportPoint, Qt::KeyboardModifiers modifiers);
    // A drag from the press point: moves the selection, or draws a marquee when nothing is selected.
    void mouseDraggedInPage(const QPointF& pressPoint);
    // Selects what the rectangle (panel units) touches, combined by the modifiers.
    void setSiteSelectionWithSitesInRect(const QRectF& rect, Qt::KeyboardModifiers modifiers);

    // Editing in place.
    // The site selected last; null when none is.
    [[nodiscard]] std::shared_ptr<mw_Site> lastSelectedSite() const;
    // Where commands start: a focused view of the window that answers commands, else the window.
    [[nodiscard]] pf::Responder* firstResponder();
    // The second click of a double click on the page, after its click: edits the selected site.
    void doubleClickedInPage();
    // The command groups' work. Their tables (WorkspaceCommands.h) live beside the window: insert, page
    // and view, editing and arrange in the *Commands.cpp files, clipboard and drop in their helpers.
    [[nodiscard]] mw_WindowControllerClipboard& clipboard() const { return *mClipboard; }
    [[nodiscard]] mw_WindowControllerDragDropSupport& dragDropSupport() const { return *mDragDrop; }
    // The size a new window opens at: a standard width and the primary screen's height.
    [[nodiscard]] static QSize standardFrameSize();
    // Touches as much heap memory as a new window's buffer and its page's cache take, on the primary
    // screen, and frees it: they then reuse pages already mapped (pf::ProcessHeap::warm).
    static void warmMemoryForWindow();
    // A usage event of type 11 through the document commands' recorder.
    static void recordUsageEvent(int identifier, const QString& message = {});
    // The end of the picture taker: on 1 a graphic of the chosen file (or of the image) goes on top, at
    // the page's centre.
    void pictureTakerDidEnd(int returnCode, const mw_WindowServices::TakenPicture& picture);
    // The month picker's ends: on 1 the calendar takes the date (after a change of date only the
    // change itself can be undone; the first date of a new calendar cannot be undone).
    void calendarDatePickerDidEnd(int returnCode, const QDate& date);
    void changeDateForNewUntitledDatePickerDidEnd(int returnCode, const QDate& date);
    // Undoable as "Change Calendar Date".
    void adjustCalendarDocumentWithDate(const QDate& date);
    // Runs the month picker over the calendar's date; its end goes to `didEnd` while the window lives.
    void pickCalendarDate(void (mw_WindowController::*didEnd)(int, const QDate&));

    // Page and view.
    // With exactly one site selected, edits it (editSelectedSite: along the chain).
    void editSelection(const QVariant& sender = {});
    // The character format of the dictionary's "calendarElementAttributes" to every cell of its
    // calendar element type, as one step "Calendar Format".
    void applyCalendarElementAttributes(const QVariantMap& dictionary);
    // A blank page after the last ("Add Blank Panel"), or the current page removed ("Remove Blank
    // Panel"), each one step; the window goes to the new page, or to the one in the removed one's place.
    void addBlankPanel();
    void removeBlankPanel();
    void toggleRulers();
    // Manual zoom by the factor, within 1..1600 %.
    void zoomBy(double factor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The window without a document: all of it that needs none.
    mw_WindowController(pf::DocumentController* controller, QWidget* parent);
    // Shows the document: its title, pages and first page, and follows its changes.
    void attachDocument(mw_Document& document);
    // The window prepare() built, while it waits for its document.
    static QPointer<mw_WindowController>& prepared();

    // An interface text from the default string table.
    [[nodiscard]] static QString uiText(const char* text);
    void buildViews();
    void buildMenus();
    void addCommand(QMenu* menu, const QString& title, const pf::ActionId& id,
                    const QKeySequence& shortcut = {});
    void buildGuides();
    void showCurrentPanel();
    void rebuildNavigator();
    void updateNavigatorIcon(uint32_t index);
    // Draws the first of the thumbnails still waiting (one per turn of the event loop).
    void drawNextPendingThumbnail();
    // A thumbnail scaled from the page arrives; `ticket` names the request.
    void showScaledThumbnail(uint32_t index, quint64 ticket, const QImage& thumbnail);
    void updateToolGeometry();
    void updateTitle();
    void showContextMenu(const QPoint& globalPosition);
    // The command groups' items in the window's menus; the Insert menu goes before `before`.
    void buildInsertMenu(QMenu* before);
    void addArrangeMenuItems(QMenu* arrange);
    void addPageViewMenuItems(QMenu* edit, QMenu* page);
    // Keys typed on the page: Tab and Shift+Tab select the next or previous site, Delete and Backspace
    // delete, the arrows nudge; false for the others.
    bool pageKeyPressed(const QKeyEvent& key);
    // Arrow keys nudge the selection and trackpad gestures scale, rotate or turn pages; false when
    // the event is none of those.
    bool handleCommandKey(const QKeyEvent& key);
    bool handleGesture(const QNativeGestureEvent& gesture);

    QPointer<mw_Document> mDocument;
    QPointer<pf::DocumentController> mController;
    mw_WorkspaceView mWorkspace;
    // The thumbnail a save writes of the page on screen, drawn while the window is idle.
    mw_ThumbnailAhead mThumbnailAhead{mWorkspace};
    mw_SiteSelection mSelection;
    pf::ActionValidator mValidator;
    // Renews the current page's thumbnail shortly after the page changed, once per burst of changes.
    QTimer mThumbnailRenewal;
    // The pages whose navigator thumbnail is still a blank page: drawn after the page itself has shown,
    // the current page first.
    QList<uint32_t> mPendingThumbnails;
    QTimer mPendingThumbnailTimer;
    // The thumbnails being scaled from the page, by page, with the latest request's ticket.
    QHash<uint32_t, quint64> mAwaitedThumbnails;
    quint64 mThumbnailTickets = 0;
    QSplitter* mSplitter = nullptr;
    QListWidget* mNavPanel = nullptr;
    mw_ZoomScrollView* mScrollView = nullptr;
    pf::RulerWidget* mHorizontalRuler = nullptr;
    pf::RulerWidget* mVerticalRuler = nullptr;
    QWidget* mRulerCorner = nullptr;
    mw_OverlayView* mOverlay = nullptr;
    uit_PlacementTracker* mTracker = nullptr;
    uit_RulerGuideTracker* mRulerGuideTracker = nullptr;
    mw_ToolbarController* mToolbarController = nullptr;
    mw_WindowControllerClipboard* mClipboard = nullptr;
    mw_WindowControllerDragDropSupport* mDragDrop = nullptr;
    bool mRulersVisible = false;
    // A page icon shows a placeholder of a graphic still being drawn.
    bool mIconsAwaitDrawings = false;
    // Whether the page view has painted: in a window on screen, the shown page's thumbnail waits for it.
    bool mPagePainted = false;
    QPointF mPressPoint;
    bool mPressed = false;
    bool mDragHandled = false;
};
