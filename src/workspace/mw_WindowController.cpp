/*
 * Builds the editing window and ties its page view, page list, rulers, selection and menus to one
 * document. A window can be built before it has a document and is connected by attachDocument()
 * later. The document holds the current page index: choosing a row changes that index, and the
 * document's signal leads to showCurrentPanel(), which hands the page to the tools and the view.
 * Input on the page arrives in eventFilter() and becomes selection changes, drags or named
 * commands. Page icons start blank and are filled in after the page has been painted.
 */
#include "workspace/mw_WindowController.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTextCharFormat>
#include <QThreadPool>

#include "document/mw_Document.h"
#include "document/mw_DocumentCommands.h"
#include "document/mw_Panel.h"
#include "document/mw_SiteBodyText.h"
#include "document/mw_SiteKeys.h"
#include "engine/graphics/cf_PdfDrawing.h"
#include "engine/graphics/cf_PdfDrawingNotifier.h"
#include "foundation/CReportError.h"
#include "model/dm_MWModelCalendar.h"
#include "platform/DocumentController.h"
#include "platform/ProcessHeap.h"
#include "platform/StringTable.h"
#include "platform/ThreadHandOver.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "widgets/ModalTracker.h"
#include "widgets/RulerWidget.h"
#include "workspace/mw_MeasurementUnit.h"
#include "workspace/mw_OverlayView.h"
#include "workspace/mw_PanelViewDropTarget.h"
#include "workspace/mw_ToolbarController.h"
#include "workspace/mw_WindowControllerClipboard.h"
#include "workspace/mw_WindowControllerDragDropSupport.h"
#include "workspace/mw_WindowControllerGraphicBrowserSupport.h"
#include "workspace/mw_ZoomScrollView.h"
#include "workspace/uit_MarqueeTool.h"
#include "workspace/uit_PlacementTracker.h"
#include "workspace/uit_RulerGuideTracker.h"

namespace {

constexpr char kCalendarElementAttributesKey[] = "calendarElementAttributes";
constexpr int kRulersToggledEvent = 74;

// The selected page keeps its own colours: the list marks it by its highlighted name, not by tinting it.
QIcon navigatorIcon(const QImage& thumbnail)
{
    const QPixmap pixmap = QPixmap::fromImage(thumbnail);
    QIcon icon(pixmap);
    icon.addPixmap(pixmap, QIcon::Selected);
    return icon;
}

// Length in pixels of a thumbnail's longer side, and the icon size of the page list, so that the
// list has no need to scale the pictures.
constexpr int kThumbnailSize = 120;
// Long enough that a drag renews the thumbnail once it pauses, not at every step.
constexpr int kThumbnailRenewalMs = 250;
constexpr double kRulerMarkerThickness = 10.0;

// Darkens the picture's outermost pixels by black at 90/255, a one-pixel frame. Blended here: Qt would hand
// each of its columns to its thread pool.
void frameThumbnail(QImage& image)
{
    // What is left of a channel under black at 90/255 is 165/255: white 255 becomes 165. Alpha
    // moves the other way, so an opaque pixel stays 255 and a fully transparent one becomes 90.
    constexpr int kKept = 255 - 90;
    const auto darken = [](QRgb& pixel) {
        pixel = qRgba(qRed(pixel) * kKept / 255, qGreen(pixel) * kKept / 255, qBlue(pixel) * kKept / 255,
                      255 - (255 - qAlpha(pixel)) * kKept / 255);
    };
    const int last = image.width() - 1;
    for (int y = 0; y < image.height(); ++y) {
        // Reading a line as QRgb needs a 32-bit format; both callers pass ARGB32_Premultiplied.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // The first and last rows are darkened whole and the rows between at their two ends, so
        // that a corner is not darkened twice.
        if (y == 0 || y == image.height() - 1) {
            std::for_each(line, line + image.width(), darken);
        } else {
            // In an image one pixel wide the first pixel is also the last; the test below keeps it
            // from being darkened a second time.
            darken(line[0]);
            if (last > 0)
                darken(line[last]);
        }
    }
}

// Thumbnail pixels per panel unit.
double thumbnailScale(const mw_Panel& panel)
{
    // A page of 600 by 800 gives 120 / 800 = 0.15. A page of no size would divide by zero, so
    // callers check thumbnailSize() or the size itself first.
    const QSizeF size = panel.placement().size();
    return kThumbnailSize / std::max(size.width(), size.height());
}

// The size of a page's thumbnail; empty for a page of no size.
QSize thumbnailSize(const mw_Panel& panel)
{
    const QSizeF size = panel.placement().size();
    if (size.isEmpty())
        return {};
    const double scale = thumbnailScale(panel);
    // A very long page must still give a valid image: 2000 by 10 has the scale 0.06, its short
    // side comes to 0.6, which truncates to 0 and is raised to 1.
    return {std::max(1, int(size.width() * scale)), std::max(1, int(size.height() * scale))};
}

// The page's thumbnail drawn anew, or a blank page of its proportions when `withContent` is false.
QImage panelThumbnail(const mw_Panel& panel, bool withContent)
{
    const QSize size = thumbnailSize(panel);
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    if (withContent) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        const double scale = thumbnailScale(panel);
        painter.scale(scale, scale);
        // The painter applies the last call first: a point is moved by the page's corner in panel
        // units, then scaled. A page whose corner is at (18, 18) thus starts at pixel (0, 0).
        painter.translate(-panel.placement().topLeft());
        panel.draw(painter);
    }
    // The frame comes last, or the page's content would cover it.
    frameThumbnail(image);
    return image;
}

// A thumbnail scaled from the page as the view last drew it.
QImage thumbnailFromPage(const QImage& page, const QSize& size)
{
    // Runs on a pool thread and therefore handles QImage only; the pixmap for the icon is made
    // later, in showScaledThumbnail().
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The painter ends with this block, before the frame is written straight into the pixels.
        QPainter painter(&image);
        painter.drawImage(QPoint(0, 0), page.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    frameThumbnail(image);
    return image;
}

} // namespace

// The titles are read as UTF-8, since some hold characters outside ASCII, such as the ellipsis.
QString mw_WindowController::uiText(const char* text)
{
    return pf::StringTable::string(pf::StringTable::kDefault, QString::fromUtf8(text),
                                   QString::fromUtf8(text));
}

mw_WindowController::mw_WindowController(mw_Document& document, pf::DocumentController* controller,
                                         QWidget* parent)
    : mw_WindowController(controller, parent)
{
    // Runs after the delegated constructor, when the views, tools and menus that attachDocument()
    // fills all exist.
    attachDocument(document);
}

// Builds the complete window without a document. Until attachDocument() is called,
// navigationIndex() gives pf::kNotFound and currentPanel() gives null, and the methods that the
// callbacks and signals set up here may reach have to cope with that.
mw_WindowController::mw_WindowController(pf::DocumentController* controller, QWidget* parent)
    : QMainWindow(parent), mController(controller),
      mSelection(
          {[this] { return navigationIndex(); }, [this](uint32_t index) { setNavigationIndex(index); }}),
      mValidator([this]() -> pf::Responder* { return firstResponder(); })
{
    // Closing deletes the window, so anything that may call it later holds a QPointer and tests
    // it.
    setAttribute(Qt::WA_DeleteOnClose);
    buildViews();
    buildGuides();
    // Clipboard, drops on the page and the clip-art browser's double click (children of the window).
    mDragDrop = new mw_WindowControllerDragDropSupport(*this);
    mClipboard = new mw_WindowControllerClipboard(*this);
    new mw_WindowControllerGraphicBrowserSupport(*this, *mDragDrop);
    new mw_PanelViewDropTarget(*this);
    buildMenus();
    mToolbarController =
        new mw_ToolbarController(*this, mValidator, mw_ToolbarController::defaultDefinitionsDictionary(),
                                 &pf::UserDefaults::standard(), this);
    // Must follow buildGuides(), because it sets the unit on the guide tracker as well as on the
    // rulers.
    refreshMeasurementUnitOfRulerView();
    connect(&mw_MeasurementUnit::shared(), &mw_MeasurementUnit::didChange, this,
            &mw_WindowController::refreshMeasurementUnitOfRulerView);
    // The page holds the keyboard when the window opens.
    mScrollView->setFocus(Qt::OtherFocusReason);
    resize(standardFrameSize());
}

// Connects a window to its document and shows the first page. It is meant to run once in a
// window's life: a second call would add a second set of connections beside the first.
void mw_WindowController::attachDocument(mw_Document& document)
{
    mDocument = &document;
    updateTitle();
    connect(&document, &pf::Document::displayNameChanged, this, &mw_WindowController::updateTitle);
    connect(&document, &pf::Document::documentEditedChanged, this, &QWidget::setWindowModified);
    connect(&document, &mw_Document::currentPanelChanged, this, &mw_WindowController::showCurrentPanel);
    connect(&document, &mw_Document::panelsReset, this, [this] {
        // The list comes first: showCurrentPanel() selects the current page's row, which has to
        // exist by then.
        rebuildNavigator();
        showCurrentPanel();
    });
    connect(&document, &mw_Document::panelsInserted, this, &mw_WindowController::rebuildNavigator);
    connect(&document, &mw_Document::panelsRemoved, this, &mw_WindowController::rebuildNavigator);
    connect(&document, &mw_Document::documentDidChange, this, [this] {
        updateNavigatorIcon(navigationIndex());
        mValidator.scheduleValidation();
    });
    // Page icons that drew a graphic's placeholder are drawn again once its drawing has arrived.
    connect(&cf_PdfDrawing::Notifier(), &cf_PdfDrawingNotifier::drawingArrived, this, [this] {
        if (!mIconsAwaitDrawings || !mDocument)
            return;
        // Cleared before the loop, because updateNavigatorIcon() sets it again for a page that
        // still draws a placeholder; clearing it afterwards would lose that.
        mIconsAwaitDrawings = false;
        for (uint32_t i = 0; i < mDocument->panels().size(); ++i)
            updateNavigatorIcon(i);
    });
    connect(document.undoManager(), &pf::UndoManager::stateChanged, &mValidator,
            &pf::ActionValidator::scheduleValidation);
    connect(&document, &pf::Document::showWindowsRequested, this, [this] {
        // The commands as the document allows them, all of them composed, before the window shows.
        mValidator.validateNow();
        show();
        raise();
        activateWindow();
        // Each widget shown asks to be painted later; marked now, they are all painted by the window's
        // first paint instead of once more after it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    });
    connect(&document, &pf::Document::closing, this, [this] {
        // Forgetting the document first keeps a close event that follows from asking the
        // controller to close it again. The deletion is deferred because this may run inside
        // closeEvent(), through closeDocument().
        mDocument = nullptr;
        hide();
        deleteLater();
    });

    // The rows must exist before a page is chosen. The page is then shown by a direct call, which
    // does not depend on the index having changed and a signal having come.
    rebuildNavigator();
    setNavigationIndex(0);
    showCurrentPanel();
    setZoomToFit(true);
}

// Holds at most one window made ahead. The pointer clears itself when the window is deleted, for
// instance along with its controller.
QPointer<mw_WindowController>& mw_WindowController::prepared()
{
    static QPointer<mw_WindowController> window;
    return window;
}

void mw_WindowController::prepare(pf::DocumentController* controller)
{
    QPointer<mw_WindowController>& window = prepared();
    // A window already waiting for this controller is kept; one made for another controller is
    // deleted and replaced.
    if (window && window->mController == controller)
        return;
    delete window.data();
    window = new mw_WindowController(controller, nullptr);
    // Shown once off screen: its widgets are polished and laid out, and its native window is made.
    window->setAttribute(Qt::WA_DontShowOnScreen);
    // The attribute keeps this showing off the screen and is taken back afterwards, or the window
    // could not appear later. hide() is not a close, so WA_DeleteOnClose does not act.
    window->show();
    window->hide();
    window->setAttribute(Qt::WA_DontShowOnScreen, false);
    // Its buffer and its page's cache will then land on memory the process has touched already.
    warmMemoryForWindow();
    // Not taken before the documents go: it goes with them.
    if (controller)
        connect(controller, &QObject::destroyed, window, [window = window.data()] { delete window; });
}

mw_WindowController* mw_WindowController::make(mw_Document& document, pf::DocumentController* controller)
{
    // Taking the window out of the slot at once means no second document can be given the same
    // one.
    mw_WindowController* window = std::exchange(prepared(), nullptr);
    // A window made ahead for another controller cannot be used, since its controller is set at
    // construction.
    if (window && window->mController != controller) {
        delete window;
        window = nullptr;
    }
    // Once in use the window goes with its document: the link from prepare() is cut, so that the
    // controller's end no longer deletes it directly. Without a controller no such link was made.
    if (!window)
        window = new mw_WindowController(controller, nullptr);
    else if (controller)
        disconnect(controller, &QObject::destroyed, window, nullptr);
    window->attachDocument(document);
    return window;
}

// Available heights of 1080 and 600 give 1040 and, raised from 560, 600. Without a screen the
// height is 800. warmMemoryForWindow() relies on this being the size a new window takes.
QSize mw_WindowController::standardFrameSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int height = screen ? screen->availableGeometry().height() - 40 : 800;
    return {1100, std::max(600, height)};
}

void mw_WindowController::warmMemoryForWindow()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double pixelRatio = screen ? screen->devicePixelRatio() : 1.0;
    const QSize frame = standardFrameSize() * pixelRatio;
    // Counts two full-window pictures of four bytes a pixel. A frame of 1100 by 1040 at pixel
    // ratio 2 is 2200 by 2080, so 18,304,000 bytes each and 36,608,000 together. The factors are
    // widened first, so the product is not computed in int.
    pf::ProcessHeap::warm(2 * std::size_t(frame.width()) * std::size_t(frame.height()) * sizeof(QRgb));
}

// The overlay holds the trackers without owning them, and the child objects are destroyed after
// this body. The trackers are taken out first, so that the overlay is not left with an item
// already gone.
mw_WindowController::~mw_WindowController()
{
    if (mOverlay && mTracker)
        mOverlay->removeItem(mTracker);
    if (mOverlay && mRulerGuideTracker)
        mOverlay->removeItem(mRulerGuideTracker);
}

// Views

void mw_WindowController::buildViews()
{
    mSplitter = new QSplitter(Qt::Horizontal, this);
    mSplitter->setChildrenCollapsible(false);

    mNavPanel = new QListWidget(mSplitter);
    mNavPanel->setViewMode(QListView::IconMode);
    mNavPanel->setMovement(QListView::Static);
    mNavPanel->setResizeMode(QListView::Adjust);
    mNavPanel->setFlow(QListView::TopToBottom);
    mNavPanel->setWrapping(false);
    mNavPanel->setIconSize(QSize(kThumbnailSize, kThumbnailSize));
    mNavPanel->setSpacing(6);
    mNavPanel->setMinimumWidth(kSidePaneMin);
    mNavPanel->setMaximumWidth(kSidePaneMax);
    // An emptied list reports row -1, which must not reach the cast: as an unsigned index it would
    // be 4294967295.
    connect(mNavPanel, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            setNavigationIndex(uint32_t(row));
    });

    auto* pageArea = new QWidget(mSplitter);
    auto* grid = new QGridLayout(pageArea);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    mScrollView = new mw_ZoomScrollView(pageArea);
    mHorizontalRuler = new pf::RulerWidget(Qt::Horizontal, pageArea);
    mVerticalRuler = new pf::RulerWidget(Qt::Vertical, pageArea);
    mHorizontalRuler->setReservedThicknessForMarkers(kRulerMarkerThickness);
    mVerticalRuler->setReservedThicknessForMarkers(kRulerMarkerThickness);
    // The filter tells eventFilter() when the layout moves or resizes a ruler, since its mapping
    // depends on where it stands.
    mHorizontalRuler->installEventFilter(this);
    mVerticalRuler->installEventFilter(this);
    mRulerCorner = new QWidget(pageArea);
    mRulerCorner->setFixedSize(mVerticalRuler->width(), mHorizontalRuler->height());
    mRulerCorner->setAutoFillBackground(true);
    grid->addWidget(mRulerCorner, 0, 0);
    grid->addWidget(mHorizontalRuler, 0, 1);
    grid->addWidget(mVerticalRuler, 1, 0);
    grid->addWidget(mScrollView, 1, 1);
    // The guide tracker does not exist yet at this point, which is why setRulersVisible() tests
    // for it; buildGuides() hands it the state afterwards.
    setRulersVisible(false);

    mSplitter->addWidget(mNavPanel);
    mSplitter->addWidget(pageArea);
    mSplitter->setStretchFactor(0, 0);
    mSplitter->setStretchFactor(1, 1);
    mSplitter->setSizes({kSidePaneMin, 900});
    setCentralWidget(mSplitter);

    mScrollView->setDocumentPainter([this](QPainter& painter, const QRectF& exposed) {
        mWorkspace.paint(painter, exposed, mScrollView->zoom(), mScrollView->viewport()->devicePixelRatioF());
        // Until this is set, updateNavigatorIcon() puts off the icon of the page on screen while
        // the window is visible, as there is no finished drawing to take it from.
        mPagePainted = true;
        // Thumbnails wait for a page drawn a part at a time: the current one is then taken from it.
        if (!mPendingThumbnails.isEmpty() && !mPendingThumbnailTimer.isActive() && !mWorkspace.isDrawing())
            mPendingThumbnailTimer.start();
    });
    // An interval of 0 fires once per turn of the event loop. One thumbnail is handled at each
    // turn, so input and painting come in between, until drawNextPendingThumbnail() stops the
    // timer.
    mPendingThumbnailTimer.setInterval(0);
    connect(&mPendingThumbnailTimer, &QTimer::timeout, this, &mw_WindowController::drawNextPendingThumbnail);
    connect(&mWorkspace, &mw_WorkspaceView::needsDisplay, mScrollView->viewport(),
            qOverload<>(&QWidget::update));
    // The page's thumbnail follows what the page shows, not only the named steps of the undo history.
    mThumbnailRenewal.setSingleShot(true);
    mThumbnailRenewal.setInterval(kThumbnailRenewalMs);
    connect(&mThumbnailRenewal, &QTimer::timeout, this, [this] { updateNavigatorIcon(navigationIndex()); });
    // start() on a running timer begins the wait again: changes at 0, 100 and 200 ms lead to one
    // renewal, at 450 ms.
    connect(&mWorkspace, &mw_WorkspaceView::contentChanged, &mThumbnailRenewal, qOverload<>(&QTimer::start));
    // A window without a page hands over no size at all instead of an empty one. The tools follow,
    // because the page's frame may have moved.
    connect(&mWorkspace, &mw_WorkspaceView::frameSizeChanged, this, [this] {
        mScrollView->setDocumentSize(mWorkspace.panel() ? std::optional<QSizeF>(mWorkspace.minFrameSize())
                                                        : std::nullopt);
        updateToolGeometry();
    });
    connect(mScrollView, &mw_ZoomScrollView::viewTransformChanged, this,
            &mw_WindowController::updateToolGeometry);
    connect(mScrollView, &mw_ZoomScrollView::zoomChanged, &mValidator,
            &pf::ActionValidator::scheduleValidation);
    connect(mScrollView, &mw_ZoomScrollView::zoomToFitChanged, &mValidator,
            &pf::ActionValidator::scheduleValidation);

    QWidget* viewport = mScrollView->viewport();
    viewport->setMouseTracking(true);
    viewport->installEventFilter(this);
    // The scroll view is the viewport's focus proxy: the keys typed on the page reach the scroll view,
    // whose own handling (arrows scroll, Tab leaves the page) they must pass first.
    mScrollView->setFocusPolicy(Qt::StrongFocus);
    mScrollView->installEventFilter(this);
    mOverlay = new mw_OverlayView(viewport);
    mTracker = new uit_PlacementTracker(nullptr, this);
    mOverlay->addItem(mTracker);
    connect(mTracker, &uit_PlacementTracker::registerUndoSelectionMemento, &mSelection,
            &mw_SiteSelection::registerUndoSelectionMemento);
    connect(mTracker, &uit_PlacementTracker::statusChanged, mScrollView,
            &mw_ZoomScrollView::setStatusPlacementDescription);
    // The selection model is the source and the tracker's handles follow it. The commands are
    // validated again because many of them depend on what is selected.
    connect(&mSelection, &mw_SiteSelection::selectionChanged, this, [this] {
        mTracker->setSelectedSites(mSelection.selectedSites());
        mValidator.scheduleValidation();
    });
}

void mw_WindowController::buildGuides()
{
    // Added after the placement tracker: a guide takes the mouse before the handles under it.
    mRulerGuideTracker = new uit_RulerGuideTracker(nullptr, this);
    mOverlay->addItem(mRulerGuideTracker);
    mRulerGuideTracker->setGuidesVisible(mRulersVisible);
    // Commands the workspace view does not answer go on to the window.
    mWorkspace.setNextResponder(this);
    mHorizontalRuler->setClient(&mWorkspace);
    mVerticalRuler->setClient(&mWorkspace);
    // The guide tracker was made after the last geometry update and has no transform yet.
    updateToolGeometry();
}

// Brings the handles, rulers and guides into line with where the page now lies in the viewport. It
// has to run after each change of page, frame size, zoom, scroll position or ruler place, or they
// would be drawn beside the page.
void mw_WindowController::updateToolGeometry()
{
    const QTransform toViewport = mScrollView->documentToViewport();
    mTracker->setPanelFrame(toViewport.mapRect(mWorkspace.panelViewFrame()));
    // Both rulers count from the page's corner.
    const QPointF origin = toViewport.map(mWorkspace.panelViewFrame().topLeft());
    // The zoom is a percentage, the rulers take a factor: 150 becomes 1.5.
    const double scale = mScrollView->zoom() / 100;
    // The origin is known in viewport points, while the rulers are placed in the page area, so it
    // is converted through the area. With the origin at 20, the viewport at 25 and the ruler at
    // 24, the ruler's zero lies at 20 + 25 - 24 = 21.
    const QPoint viewportInArea = mScrollView->viewport()->mapTo(mScrollView->parentWidget(), QPoint(0, 0));
    mHorizontalRuler->setMapping(origin.x() + viewportInArea.x() - mHorizontalRuler->x(), scale);
    mVerticalRuler->setMapping(origin.y() + viewportInArea.y() - mVerticalRuler->y(), scale);
    mHorizontalRuler->setOriginOffset(mWorkspace.panelViewFrame().x());
    mVerticalRuler->setOriginOffset(mWorkspace.panelViewFrame().y());
    if (mRulerGuideTracker)
        mRulerGuideTracker->setClientTransform(toViewport);
    mOverlay->update();
}

// Qt replaces "[*]" in a window title with its mark for unsaved changes, following
// setWindowModified(), and shows nothing there otherwise.
void mw_WindowController::updateTitle()
{
    if (mDocument)
        setWindowTitle(mDocument->displayName() + QStringLiteral("[*]"));
}

pf::DocumentController* mw_WindowController::documentController() const
{
    return mController;
}

// Pages

uint32_t mw_WindowController::navigationIndex() const
{
    // pf::kNotFound stands for a window without a document; panelForIndex() answers it with null.
    return mDocument ? mDocument->currentPanelIndex() : pf::kNotFound;
}

// Passes the index to the document and changes nothing in the window itself; the views follow
// through currentPanelChanged. An index past the last page is ignored.
void mw_WindowController::setNavigationIndex(uint32_t index)
{
    if (mDocument && index < mDocument->panels().size())
        mDocument->setCurrentPanelIndex(index);
}

// The result shares ownership, so a caller's page stays alive even if the document removes it
// meanwhile.
std::shared_ptr<mw_Panel> mw_WindowController::panelForIndex(uint32_t index) const
{
    if (!mDocument || index == pf::kNotFound || index >= mDocument->panels().size())
        return nullptr;
    return mDocument->panels()[index];
}

std::shared_ptr<mw_Panel> mw_WindowController::currentPanel() const
{
    return panelForIndex(navigationIndex());
}

void mw_WindowController::showCurrentPanel()
{
    const std::shared_ptr<mw_Panel> panel = currentPanel();
    mTracker->setPanel(panel);
    mSelection.setPanel(panel);
    mWorkspace.setPanel(panel);
    // minFrameSize() is the workspace view's answer for the page it holds, so it is asked after
    // setPanel().
    mScrollView->setDocumentSize(panel ? std::optional<QSizeF>(mWorkspace.minFrameSize()) : std::nullopt);
    updateToolGeometry();
    const int row = panel ? int(navigationIndex()) : -1;
    if (mNavPanel->currentRow() != row) {
        // Without the blocker the new row would come back through currentRowChanged and set the
        // document's index a second time.
        const QSignalBlocker blocker(mNavPanel);
        mNavPanel->setCurrentRow(row);
    }
    mValidator.scheduleValidation();
}

void mw_WindowController::rebuildNavigator()
{
    // Clearing and filling the list changes its current row; with signals on, each change would
    // move the document to another page.
    const QSignalBlocker blocker(mNavPanel);
    mNavPanel->clear();
    mPendingThumbnails.clear();
    // Tasks on the thread pool may still deliver thumbnails by index. With their tickets forgotten
    // they are dropped, since an index may now stand for a different page.
    mAwaitedThumbnails.clear();
    if (!mDocument)
        return;
    // The thumbnails are blank pages until the window has drawn its page: opening a document of many
    // pages does not wait for a drawing of each.
    // Pages of one size share their blank.
    std::vector<std::pair<QSizeF, QIcon>> blanks;
    // Returns the blank icon already made for this size, or makes and remembers one. A document of
    // 50 equal pages thus makes a single blank picture.
    const auto blank = [&blanks](const mw_Panel& panel) {
        const QSizeF size = panel.placement().size();
        for (const auto& [known, icon] : blanks)
            if (known == size)
                return icon;
        return blanks.emplace_back(size, navigatorIcon(panelThumbnail(panel, false))).second;
    };
    const uint32_t current = navigationIndex();
    for (uint32_t i = 0; i < mDocument->panels().size(); ++i) {
        auto* item = new QListWidgetItem(mDocument->panels()[i]->defaultName(), mNavPanel);
        item->setTextAlignment(Qt::AlignHCenter);
        item->setIcon(blank(*mDocument->panels()[i]));
        // The page on screen is served first, the rest in page order: with four pages and page 2
        // current, the queue is 2, 0, 1, 3. Painting the page starts the work on it.
        if (i == current)
            mPendingThumbnails.prepend(i);
        else
            mPendingThumbnails.append(i);
    }
    mNavPanel->setCurrentRow(int(current));
}

// Renews one page's icon in one of three ways. The page on screen is put off while its drawing is
// unfinished, or else scaled from the view's picture on the thread pool; a page with no such
// picture is drawn here and now.
void mw_WindowController::updateNavigatorIcon(uint32_t index)
{
    const std::shared_ptr<mw_Panel> panel = panelForIndex(index);
    if (panel && panel == mWorkspace.panel() && (mWorkspace.isDrawing() || (isVisible() && !mPagePainted))) {
        // Taken from the page once its drawing is whole: a window shows its page before the thumbnail.
        if (!mPendingThumbnails.contains(index))
            mPendingThumbnails.prepend(index);
        return;
    }
    // Taken off the queue before the checks below: an index without a page or row would otherwise
    // stay first and drawNextPendingThumbnail() would come back to it without end.
    mPendingThumbnails.removeAll(index);
    // Voids an earlier request still on the pool, whose older picture could otherwise replace the
    // one made now.
    mAwaitedThumbnails.remove(index);
    QListWidgetItem* item = mNavPanel->item(int(index));
    if (!panel || !item)
        return;
    // The page on screen is not drawn again for its thumbnail: it is scaled from the view's drawing, on
    // Qt's own thread pool, where its image operations run on that one thread instead of handing parts of
    // each to the pool and waiting for them.
    const QImage page = panel == mWorkspace.panel() ? mWorkspace.pageImage() : QImage();
    if (const QSize size = thumbnailSize(*panel); !page.isNull() && !size.isEmpty()) {
        // A new number for each request lets showScaledThumbnail() tell the latest result for a
        // page from one overtaken by a later request.
        const quint64 ticket = ++mThumbnailTickets;
        mAwaitedThumbnails.insert(index, ticket);
        // The window may be closed before the task ends. The pointer is tested in the call queued
        // to the application object, not in the pool task.
        const QPointer<mw_WindowController> window(this);
        pf::startTask(*QThreadPool::globalInstance(), [window, index, ticket, page, size] {
            // The thumbnail is computed while the capture is being built, so in the pool task;
            // what is queued is its display.
            pf::queueCall(qApp, [window, index, ticket, thumbnail = thumbnailFromPage(page, size)] {
                if (window)
                    window->showScaledThumbnail(index, ticket, thumbnail);
            });
        });
        return;
    }
    // Has to exist before the page is drawn and be asked after it, so that it covers the whole
    // drawing.
    const cf_PdfDrawing::ScreenDrawing screen;
    item->setIcon(navigatorIcon(panelThumbnail(*panel, true)));
    // Joined with the old value, or a page drawn in full would cancel the wait of an earlier one
    // that showed a placeholder.
    mIconsAwaitDrawings = mIconsAwaitDrawings || screen.awaitsDrawings();
}

void mw_WindowController::showScaledThumbnail(uint32_t index, quint64 ticket, const QImage& thumbnail)
{
    // Dropped when the page has been asked for again since, or the navigator rebuilt.
    if (mAwaitedThumbnails.value(index) != ticket)
        return;
    mAwaitedThumbnails.remove(index);
    // The row may be missing and the picture may be empty; in both cases the icon stays as it is.
    if (QListWidgetItem* item = mNavPanel->item(int(index)); item && !thumbnail.isNull())
        item->setIcon(navigatorIcon(thumbnail));
}

void mw_WindowController::drawNextPendingThumbnail()
{
    // Also stops while the page is being drawn in parts. Entries left in the queue are not lost:
    // the paint that finds the drawing finished starts the timer again.
    if (mPendingThumbnails.isEmpty() || mWorkspace.isDrawing()) {
        mPendingThumbnailTimer.stop();
        return;
    }
    updateNavigatorIcon(mPendingThumbnails.first());
}

// Zoom and rulers

double mw_WindowController::zoom() const
{
    return mScrollView->zoom();
}

void mw_WindowController::setZoom(double zoom)
{
    // Fitting is switched off first, so that the zoom given here is not held to the window's size.
    setZoomToFit(false);
    // Values outside kMinZoom to kMaxZoom are moved to the nearer limit, not refused.
    mScrollView->setZoom(std::clamp(zoom, kMinZoom, kMaxZoom));
}

bool mw_WindowController::zoomToFit() const
{
    return mScrollView->zoomToFit();
}

void mw_WindowController::setZoomToFit(bool fit)
{
    mScrollView->setZoomToFit(fit);
}

void mw_WindowController::setRulersVisible(bool visible)
{
    mRulersVisible = visible;
    mHorizontalRuler->setVisible(visible);
    mVerticalRuler->setVisible(visible);
    mRulerCorner->setVisible(visible);
    // Guides show exactly while the rulers do.
    if (mRulerGuideTracker)
        mRulerGuideTracker->setGuidesVisible(visible);
    mValidator.scheduleValidation();
}

// Called once at construction and again at each change of the shared unit, so open windows switch
// together.
void mw_WindowController::refreshMeasurementUnitOfRulerView()
{
    const mw_MeasurementUnit::Unit unit = mw_MeasurementUnit::shared().unit();
    mHorizontalRuler->setMeasurementUnits(mw_MeasurementUnit::rulerUnitName(unit));
    mVerticalRuler->setMeasurementUnits(mw_MeasurementUnit::rulerUnitName(unit));
    mTracker->setMeasurementUnit(unit);
    mRulerGuideTracker->setMeasurementUnit(unit);
}

// Input

QPointF mw_WindowController::panelPointFromViewport(const QPointF& point) const
{
    // Two steps: the inverse of the view transform takes off scroll and zoom and gives a
    // working-area point, from which the workspace view gives the point on the page.
    return mWorkspace.panelPointFromWorkspace(mScrollView->documentToViewport().inverted().map(point));
}

void mw_WindowController::mousePressedInPage(const QPointF& viewportPoint, Qt::KeyboardModifiers modifiers)
{
    const std::shared_ptr<mw_Panel> panel = currentPanel();
    if (!panel)
        return;
    // Tells eventFilter() whether a drag has already run within this press. If it has, the next
    // mouse move must not start another.
    mDragHandled = false;
    // A handle of the selection takes the press.
    if (mTracker->grabAtLocation(viewportPoint) != uit_PlacementTracker::kNoGrab) {
        mTracker->hoverAt(viewportPoint);
        mTracker->trackSelection(viewportPoint);
        mDragHandled = true;
        return;
    }
    const pf::IndexSet hits = panel->querySitesIntersectingPoint(panelPointFromViewport(viewportPoint));
    // The selection decides what the click does to it. If it calls back for a drag, the drag
    // starts at the press point and the press counts as used up.
    mSelection.onSitesClicked(hits, modifiers, [this, viewportPoint] {
        mDragHandled = true;
        return mTracker->dragSelection(viewportPoint);
    });
}

void mw_WindowController::mouseDraggedInPage(const QPointF& pressPoint)
{
    if (!currentPanel())
        return;
    // With a selection the movement drags it; the rubber band is for a press that left nothing
    // selected.
    if (!mSelection.selectionIndexes().isEmpty()) {
        mTracker->dragSelection(pressPoint);
        return;
    }
    // Rubber band, kept in working-area points so that scrolling keeps it in place.
    const QTransform toViewport = mScrollView->documentToViewport();
    // The band lives on the stack while the overlay holds a pointer to it, so it has to be removed
    // from the overlay before this method returns. run() comes back when the drag is over.
    uit_MarqueeTool marquee(toViewport.inverted().map(pressPoint));
    marquee.setViewTransform(toViewport);
    mOverlay->addItem(&marquee);
    QWidget* viewport = mScrollView->viewport();
    pf::ModalTracker tracker(viewport);
    pf::ModalTracker::Handlers handlers;
    Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
    handlers.modifiersChanged = [&](Qt::KeyboardModifiers now) { modifiers = now; };
    handlers.moved = [&](const QPointF& position, Qt::KeyboardModifiers now) {
        modifiers = now;
        // Scroll when the band reaches past the edge.
        const QRect area = viewport->rect();
        // The distance past the edge is the scroll step, and 0 inside. With the right edge at 799,
        // a pointer at 810 scrolls by 11; with the left edge at 0, one at -5 scrolls by -5.
        const int dx = position.x() < area.left() ? int(position.x()) - area.left()
                                                  : std::max(0, int(position.x()) - area.right());
        const int dy = position.y() < area.top() ? int(position.y()) - area.top()
                                                 : std::max(0, int(position.y()) - area.bottom());
        if (dx != 0)
            mScrollView->horizontalScrollBar()->setValue(mScrollView->horizontalScrollBar()->value() + dx);
        if (dy != 0)
            mScrollView->verticalScrollBar()->setValue(mScrollView->verticalScrollBar()->value() + dy);
        // Scrolling has just changed the transform, so it is read again; the old one would place
        // the pointer's end of the band off by the scroll step.
        const QTransform transform = mScrollView->documentToViewport();
        marquee.setViewTransform(transform);
        marquee.updateRectangle(transform.inverted().map(position));
    };
    marquee.setIsTracking(true);
    tracker.run(std::move(handlers));
    marquee.setIsTracking(false);
    mOverlay->removeItem(&marquee);
    const QRectF band = marquee.rectangle();
    // The band is kept in working-area points, but the sites are looked up in page points, so both
    // corners are converted.
    const QPointF from = mWorkspace.panelPointFromWorkspace(band.topLeft());
    const QPointF to = mWorkspace.panelPointFromWorkspace(band.bottomRight());
    // The keys held last during the drag count, not those held when the mouse was pressed.
    setSiteSelectionWithSitesInRect(QRectF(from, to), modifiers);
}

void mw_WindowController::setSiteSelectionWithSitesInRect(const QRectF& rect, Qt::KeyboardModifiers modifiers)
{
    if (const std::shared_ptr<mw_Panel> panel = currentPanel())
        mSelection.modifySelection(panel->querySitesIntersectingRect(rect), modifiers);
}

// Sees the events of the page, the scroll view and the rulers before they do. Returning true keeps
// an event from its widget, false lets it through.
bool mw_WindowController::eventFilter(QObject* watched, QEvent* event)
{
    // The rulers count from the page's corner wherever the layout puts them.
    if ((watched == mHorizontalRuler || watched == mVerticalRuler) &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        // The ruler still gets the event, as this only needs to learn of the move.
        updateToolGeometry();
        return false;
    }
    if ((watched == mScrollView || watched == mScrollView->viewport()) && event->type() == QEvent::KeyPress)
        return pageKeyPressed(*static_cast<QKeyEvent*>(event));
    if (watched != mScrollView->viewport())
        return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        mScrollView->setFocus(Qt::MouseFocusReason);
        if (mouse->button() == Qt::RightButton) {
            // The menu is about the site under the pointer: it is selected first, unless it belongs to the
            // selection already.
            if (const std::shared_ptr<mw_Panel> panel = currentPanel()) {
                const pf::IndexSet hits =
                    panel->querySitesIntersectingPoint(panelPointFromViewport(mouse->position()));
                // With sites 2 and 3 selected, a right click on 3 keeps both and one on 5 selects
                // 5. A click beside the sites leaves the selection alone.
                if (!hits.isEmpty() && !hits.intersects(mSelection.selectionIndexes()))
                    mSelection.onSitesClicked(hits, Qt::NoModifier, {});
            }
            showContextMenu(mouse->globalPosition().toPoint());
            return true;
        }
        if (mouse->button() != Qt::LeftButton)
            return false;
        // A guide lies above the page's tools.
        if (mRulerGuideTracker->mousePressedAt(mouse->position()))
            return true;
        mPressPoint = mouse->position();
        // Arms a drag for the first movement with the button down. It is disarmed again just below
        // if a drag has already run inside the press.
        mPressed = true;
        mousePressedInPage(mouse->position(), mouse->modifiers());
        if (mDragHandled)
            mPressed = false;
        // Qt delivers the second press of a double click as this event, without a separate press,
        // so it is handled as a press first and selects the site that is then opened.
        if (event->type() == QEvent::MouseButtonDblClick) {
            mPressed = false;
            doubleClickedInPage();
        }
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mPressed && (mouse->buttons() & Qt::LeftButton)) {
            // Disarmed before the drag, which handles the mouse itself until the release: one
            // press starts at most one drag from here.
            mPressed = false;
            mouseDraggedInPage(mPressPoint);
        } else if (!(mouse->buttons() & Qt::LeftButton)) {
            // The guides are asked first, as they are for a press, so the highlight matches what a
            // click would take.
            if (!mRulerGuideTracker->hoverAt(mouse->position()))
                mTracker->hoverAt(mouse->position());
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        mPressed = false;
        return true;
    case QEvent::NativeGesture:
        return handleGesture(*static_cast<QNativeGestureEvent*>(event));
    default:
        return false;
    }
}

// True keeps the key from the scroll view. Tab and the delete keys are taken even when no command
// answers them, so Tab does not move the focus away from the page.
bool mw_WindowController::pageKeyPressed(const QKeyEvent& key)
{
    // Tab with Ctrl or Alt falls through and ends up unhandled in handleCommandKey(). Shift+Tab
    // arrives from Qt as Key_Backtab and is handled next.
    if (key.key() == Qt::Key_Tab && !(key.modifiers() & ~Qt::KeypadModifier)) {
        tryToPerform(QStringLiteral("selectNextSite:"));
        return true;
    }
    if (key.key() == Qt::Key_Backtab) {
        tryToPerform(QStringLiteral("selectPreviousSite:"));
        return true;
    }
    if (key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete) {
        tryToPerform(QStringLiteral("delete:"));
        return true;
    }
    return handleCommandKey(key);
}

void mw_WindowController::showContextMenu(const QPoint& globalPosition)
{
    QMenu menu(uiText("Contextual Menu"), this);
    const auto add = [&](const char* title, const char* id) {
        QAction* action = menu.addAction(uiText(title));
        // The state is asked once, as the menu is built, and does not change while it is open. The
        // id may be captured as a bare pointer because the calls below pass string literals.
        const pf::ActionState state = validate(QString::fromLatin1(id));
        action->setEnabled(state.enabled);
        connect(action, &QAction::triggered, this, [this, id] { tryToPerform(QString::fromLatin1(id)); });
    };
    add("Bring to Front", "arrangeBringToFront:");
    add("Send to Back", "arrangeSendToBack:");
    add("Move Forward", "arrangeBringForward:");
    add("Move Backward", "arrangeSendBackward:");
    menu.addSeparator();
    add("Group", "arrangeGroup:");
    add("Ungroup", "arrangeUngroup:");
    menu.exec(globalPosition);
}

void mw_WindowController::closeEvent(QCloseEvent* event)
{
    // Closing the document closes this window; a refused close keeps both.
    if (mDocument && mController && !mController->closeDocument(mDocument.data())) {
        event->ignore();
        return;
    }
    // Reached when the document has agreed to close, or when there is no document or controller to
    // ask. In the first case the closing signal has already scheduled the window's deletion.
    mOverlay->removeItem(mTracker);
    mOverlay->removeItem(mRulerGuideTracker);
    event->accept();
}

// Commands

void mw_WindowController::addCommand(QMenu* menu, const QString& title, const pf::ActionId& id,
                                     const QKeySequence& shortcut)
{
    QAction* action = menu->addAction(title);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    // No handler for the trigger is connected here: the validator gets the action together with
    // the command's name.
    mValidator.addAction(action, id);
}

void mw_WindowController::buildMenus()
{
    QMenuBar* bar = menuBar();
    // Named so that the application can add its own items.
    const auto menu = [&](const char* title, const char* name = nullptr) {
        QMenu* m = bar->addMenu(uiText(title));
        if (name)
            m->setObjectName(QLatin1String(name));
        // Brings the commands up to date just before the menu is seen, without waiting for a
        // scheduled validation.
        connect(m, &QMenu::aboutToShow, &mValidator, &pf::ActionValidator::validateNow);
        return m;
    };
    QMenu* file = menu("&File", "fileMenu");
    addCommand(file, uiText("Save"), QStringLiteral("saveDocument:"), QKeySequence::Save);
    addCommand(file, uiText("Save As…"), QStringLiteral("saveDocumentAs:"),
               QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    file->addSeparator();
    addCommand(file, uiText("Close"), QStringLiteral("performClose:"), QKeySequence::Close);

    QMenu* edit = menu("&Edit", "editMenu");
    addCommand(edit, uiText("Undo"), QStringLiteral("undo:"), QKeySequence::Undo);
    addCommand(edit, uiText("Redo"), QStringLiteral("redo:"), QKeySequence::Redo);
    edit->addSeparator();
    addCommand(edit, uiText("Cut"), QStringLiteral("cut:"), QKeySequence::Cut);
    addCommand(edit, uiText("Copy"), QStringLiteral("copy:"), QKeySequence::Copy);
    addCommand(edit, uiText("Paste"), QStringLiteral("paste:"), QKeySequence::Paste);
    addCommand(edit, uiText("Delete"), QStringLiteral("delete:"), QKeySequence::Delete);
    edit->addSeparator();
    addCommand(edit, uiText("Select All"), QStringLiteral("selectAll:"), QKeySequence::SelectAll);
    addCommand(edit, uiText("Select All Text"), QStringLiteral("selectAllText:"), {});
    addCommand(edit, uiText("Select All Graphics"), QStringLiteral("selectAllGraphics:"), {});
    addCommand(edit, uiText("Select All Hidden"), QStringLiteral("selectAllHidden:"), {});
    addCommand(edit, uiText("Deselect All"), QStringLiteral("deselectAll:"),
               QKeySequence(QStringLiteral("Ctrl+Shift+A")));
    addCommand(edit, uiText("Select Next Object"), QStringLiteral("selectNextSite:"), {});
    addCommand(edit, uiText("Select Previous Object"), QStringLiteral("selectPreviousSite:"), {});

    QMenu* view = menu("&View", "viewMenu");
    addCommand(view, uiText("Zoom In"), QStringLiteral("zoomIn:"), QKeySequence::ZoomIn);
    addCommand(view, uiText("Zoom Out"), QStringLiteral("zoomOut:"), QKeySequence::ZoomOut);
    addCommand(view, uiText("Actual Size"), QStringLiteral("zoomActualSize:"),
               QKeySequence(QStringLiteral("Ctrl+0")));
    addCommand(view, uiText("Zoom to Fit"), QStringLiteral("zoomToFit:"), {});
    view->addSeparator();
    addCommand(view, uiText("Show Rulers"), QStringLiteral("toggleRulers:"),
               QKeySequence(QStringLiteral("Ctrl+R")));

    QMenu* arrange = menu("&Arrange");
    addCommand(arrange, uiText("Hide"), QStringLiteral("hideSelection:"), {});
    addCommand(arrange, uiText("Unhide"), QStringLiteral("unhideSelection:"), {});

    QMenu* page = menu("&Page");
    addCommand(page, uiText("Next Page"), QStringLiteral("nextPanel:"),
               QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    addCommand(page, uiText("Previous Page"), QStringLiteral("prevPanel:"),
               QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    // The Insert menu is built later but placed before Arrange, so Arrange has to exist by then.
    // The following call moves the Hide and Unhide items added above to the menu's end.
    buildInsertMenu(arrange);
    addArrangeMenuItems(arrange);
    addPageViewMenuItems(edit, page);
    mValidator.validateNow();
}

// The last in the order of selectedSites(); null when nothing is selected.
std::shared_ptr<mw_Site> mw_WindowController::lastSelectedSite() const
{
    const mw_SiteList selected = mSelection.selectedSites();
    return selected.empty() ? nullptr : selected.back();
}

pf::Responder* mw_WindowController::firstResponder()
{
    // A view of this window with the focus that answers commands (an in-place editor's text) comes
    // first; the window follows it.
    for (QWidget* focus = QApplication::focusWidget(); focus && focus->window() == this;
         focus = focus->parentWidget()) {
        // The window is itself a responder and ends the climb through the parents, so it is
        // excluded: linking it to itself would make the chain endless.
        if (auto* responder = dynamic_cast<pf::Responder*>(focus); responder && responder != this) {
            responder->setNextResponder(this);
            return responder;
        }
    }
    return this;
}

void mw_WindowController::doubleClickedInPage()
{
    if (mSelection.selectionIndexes().isEmpty())
        return;
    // The commands' own edit entry point, when installed, decides; else exactly one selected site.
    if (targetFor(QStringLiteral("editSelection:")))
        tryToPerform(QStringLiteral("editSelection:"));
    else if (mSelection.selectionIndexes().count() == 1)
        tryToPerform(QStringLiteral("editSelectedSite:"));
}

// The code 1 is taken as acceptance; any other leaves the document as it is.
void mw_WindowController::calendarDatePickerDidEnd(int returnCode, const QDate& date)
{
    if (returnCode != 1 || !mDocument)
        return;
    // The history is emptied before the date changes, so the step registered by the change is the
    // first one in it.
    mDocument->undoManager()->removeAllActions();
    adjustCalendarDocumentWithDate(date);
}

void mw_WindowController::changeDateForNewUntitledDatePickerDidEnd(int returnCode, const QDate& date)
{
    if (returnCode != 1 || !mDocument)
        return;
    pf::UndoManager* undo = mDocument->undoManager();
    // With registration off, adjustCalendarDocumentWithDate() returns before it records a step.
    // The two calls must stay paired, so nothing may return between them.
    undo->disableUndoRegistration();
    adjustCalendarDocumentWithDate(date);
    undo->enableUndoRegistration();
}

void mw_WindowController::adjustCalendarDocumentWithDate(const QDate& date)
{
    if (!mDocument || !mDocument->isCalendar()) {
        CReportError::ReportError(QStringLiteral("Not a calendar"), __FILE__, __LINE__);
        return;
    }
    // Read before the new date is set, because the undo step needs it.
    const QDate old = mDocument->calendarDate();
    mDocument->setCalendarDate(date);
    updateNavigatorIcon(navigationIndex()); // also when the date of a new calendar is no edit
    pf::UndoManager* undo = mDocument->undoManager();
    if (!undo->isUndoRegistrationEnabled())
        return;
    QPointer<mw_WindowController> self(this);
    // Undoing runs this same method, which registers the opposite change in turn: after May became
    // June, undo sets May and registers June. The weak pointer covers a history that outlasts the
    // window.
    undo->registerUndo(this, [self, old] {
        if (self)
            self->adjustCalendarDocumentWithDate(old);
    });
    undo->setActionName(pf::StringTable::commandName("Change Calendar Date"));
}

void mw_WindowController::editSelection(const QVariant& sender)
{
    // The in-place editors answer editSelectedSite: further along.
    if (mSelection.selectionIndexes().count() == 1)
        tryToPerform(QStringLiteral("editSelectedSite:"), sender);
}

void mw_WindowController::applyCalendarElementAttributes(const QVariantMap& dictionary)
{
    const QString type = dictionary.value(QLatin1StringView(mw_SiteKeys::kCalendarElementTypeKey)).toString();
    const QVariant attributes = dictionary.value(QLatin1StringView(kCalendarElementAttributesKey));
    // Both parts are needed: the type picks the cells, the format is what they receive. If one is
    // missing the error is reported and nothing changes.
    if (type.isEmpty() || !attributes.canConvert<QTextCharFormat>()) {
        CReportError::ReportError(QStringLiteral("Calendar attributes without type or format"), __FILE__,
                                  __LINE__);
        return;
    }
    mw_SiteList cells;
    // Goes through the sites the selection model arranges, not just the selected ones, so that
    // cells of one type keep a common look.
    for (const auto& site : mSelection.sites().arrangedObjects()) {
        if (site->calendarElementType() == type)
            cells.push_back(site);
    }
    // Left before the bracket opens, so that no named step is made for a change that touches
    // nothing.
    if (cells.empty())
        return;
    const QTextCharFormat format = attributes.value<QTextCharFormat>();
    mSelection.performBracketed("Calendar Format", [&] {
        for (const auto& cell : cells) {
            // A matching cell that is not body text has no such attributes and is passed over.
            if (auto* text = dynamic_cast<mw_SiteBodyText*>(cell.get()))
                text->setCalendarElementAttributes(format);
        }
    });
}

void mw_WindowController::addBlankPanel()
{
    if (!mDocument || !mDocument->canAddPanels())
        return;
    const std::shared_ptr<mw_Panel> panel = mDocument->buildBlankPanel();
    if (!panel)
        return;
    mSelection.performBracketed("Add Blank Panel", [&] {
        // The count before the insertion is the index just past the last page: with pages 0 to 2,
        // the new one becomes 3 and is then shown.
        const uint32_t index = uint32_t(mDocument->panels().size());
        if (mDocument->insertPanel(panel, index))
            setNavigationIndex(index);
    });
}

void mw_WindowController::removeBlankPanel()
{
    if (!mDocument)
        return;
    mSelection.performBracketed("Remove Blank Panel", [&] {
        const uint32_t index = navigationIndex();
        // Shows the page that moved into the gap, or the new last one: removing 2 of pages 0 to 2
        // leaves two pages and shows 1. With no page left the subtraction wraps round, the old
        // index is kept, and setNavigationIndex() ignores it.
        if (index != pf::kNotFound && mDocument->removePanel(index))
            setNavigationIndex(std::min<uint32_t>(index, uint32_t(mDocument->panels().size()) - 1));
    });
}

void mw_WindowController::toggleRulers()
{
    recordUsageEvent(kRulersToggledEvent);
    setRulersVisible(!mRulersVisible);
}

void mw_WindowController::zoomBy(double factor)
{
    setZoomToFit(false);
    // The factor applies to the zoom in effect, including one that fitting had set. Doubling and
    // then halving returns to the start unless a limit cut the first step.
    setZoom(std::clamp(zoom() * factor, kMinZoom, kMaxZoom));
}

// Opens the installed month picker on the document's date and hands its answer to the given
// method. That method decides whether the change can be undone.
void mw_WindowController::pickCalendarDate(void (mw_WindowController::*didEnd)(int, const QDate&))
{
    if (!mDocument || !mDocument->isCalendar())
        return;
    const auto& pick = pf::service<mw_WindowServices::PickCalendarDate>();
    if (!pick) {
        CReportError::ReportError(QStringLiteral("No month picker"), __FILE__, __LINE__);
        return;
    }
    // The picker may answer after the window has gone, so the answer goes through a weak pointer.
    QPointer<mw_WindowController> self(this);
    pick(this, mDocument->calendarDate(), [self, didEnd](int code, const QDate& date) {
        if (self)
            (self->*didEnd)(code, date);
    });
}

void mw_WindowController::addPageViewMenuItems(QMenu* edit, QMenu* page)
{
    edit->addSeparator();
    addCommand(edit, uiText("Edit Selection"), QStringLiteral("editSelection:"));
    page->addSeparator();
    addCommand(page, uiText("Add Blank Page"), QStringLiteral("addBlankPanel:"));
    addCommand(page, uiText("Remove Blank Page"), QStringLiteral("removeBlankPanel:"));
    page->addSeparator();
    addCommand(page, uiText("Change Calendar Date…"), QStringLiteral("changeCalendarDate:"));
    QMenu* styles = page->addMenu(uiText("Calendar Style"));
    styles->setObjectName(QStringLiteral("calendarStyleMenu"));
    // A submenu sends its own signal when it opens and is not made by the helper in buildMenus(),
    // so it is connected here.
    connect(styles, &QMenu::aboutToShow, &mValidator, &pf::ActionValidator::validateNow);
    addCommand(styles, uiText("Month Name…"), QStringLiteral("editCalendarMonthStyle:"));
    addCommand(styles, uiText("Year…"), QStringLiteral("editCalendarYearStyle:"));
    addCommand(styles, uiText("Weekday Names…"), QStringLiteral("editCalendarWeekdayStyle:"));
    addCommand(styles, uiText("Day Numbers…"), QStringLiteral("editCalendarDayStyle:"));
    addCommand(styles, uiText("Mini-Months…"), QStringLiteral("editCalendarMiniMonthStyle:"));
}

void mw_WindowController::pictureTakerDidEnd(int returnCode, const mw_WindowServices::TakenPicture& picture)
{
    insertTakenPicture(*this, returnCode, picture);
}

void mw_WindowController::recordUsageEvent(int identifier, const QString& message)
{
    // Without an installed recorder the event is dropped without notice.
    if (const auto& record = pf::service<mw_DocumentCommands::RecordEvent>())
        record(mw_DocumentCommands::kUsageEventType, identifier, message);
}

void mw_WindowController::buildInsertMenu(QMenu* before)
{
    auto* insert = new QMenu(uiText("&Insert"), this);
    connect(insert, &QMenu::aboutToShow, &mValidator, &pf::ActionValidator::validateNow);
    // Placed in front of the given menu, whichever position that has. The window is the parent,
    // since insertMenu() does not take ownership.
    menuBar()->insertMenu(before->menuAction(), insert);
    addCommand(insert, uiText("Text"), QStringLiteral("insertBodyText:"),
               QKeySequence(QStringLiteral("Ctrl+Shift+T")));
    addCommand(insert, uiText("Graphic…"), QStringLiteral("insertGraphic:"),
               QKeySequence(QStringLiteral("Ctrl+Shift+I")));
    addCommand(insert, uiText("Picture from File…"), QStringLiteral("runImportiSigntGraphic:"));
    insert->addSeparator();
    addCommand(insert, uiText("Basic Shape…"), QStringLiteral("insertBasicShapes:"));
    addCommand(insert, uiText("Triangle"), QStringLiteral("insertTriangle:"));
    addCommand(insert, uiText("Ellipse"), QStringLiteral("insertEllipse:"));
    addCommand(insert, uiText("Rectangle"), QStringLiteral("insertRectangle:"));
    insert->addSeparator();
    addCommand(insert, uiText("Fill"), QStringLiteral("insertFill:"));
    addCommand(insert, uiText("Frame"), QStringLiteral("insertFrame:"));
    addCommand(insert, uiText("Photo Frame…"), QStringLiteral("insertPhotoFrame:"));
    insert->addSeparator();
    addCommand(insert, uiText("Border…"), QStringLiteral("insertBorder:"));
    addCommand(insert, uiText("Background…"), QStringLiteral("insertGraphicBackground:"));
    addCommand(insert, uiText("Background Fill"), QStringLiteral("insertFillBackground:"));
}

bool mw_WindowController::handleCommandKey(const QKeyEvent& key)
{
    // Keypad is let through because some platforms set it for the arrow keys. Shift is let through
    // too but makes no difference here: the command is chosen by the key alone.
    if (key.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
        return false;
    // Without a selection the arrows scroll the page.
    const QString nudge = nudgeCommandForKey(key.key());
    if (nudge.isEmpty() || mSelection.selectionIndexes().isEmpty())
        return false;
    tryToPerform(nudge);
    return true;
}

bool mw_WindowController::handleGesture(const QNativeGestureEvent& gesture)
{
    const bool selected = !mSelection.selectionIndexes().isEmpty();
    switch (gesture.gestureType()) {
    case Qt::ZoomNativeGesture:
        // The gesture gives the change since its last event, so 0.1 becomes the factor 1.1.
        // Without a selection the gesture is still taken and does nothing.
        if (selected)
            tryToPerform(QStringLiteral("magnifyWithFactor:"), 1.0 + gesture.value());
        return true;
    case Qt::RotateNativeGesture:
        if (selected)
            tryToPerform(QStringLiteral("rotateInDegrees:"), gesture.value());
        return true;
    case Qt::SwipeNativeGesture:
        // The angle of the swipe: 0 to the right, 180 to the left.
        if (gesture.value() > 90 && gesture.value() < 270)
            tryToPerform(QStringLiteral("nextPanel:"));
        else
            tryToPerform(QStringLiteral("prevPanel:"));
        // A swipe turns pages whether or not anything is selected, unlike the two gestures above.
        return true;
    default:
        return false;
    }
}

void mw_WindowController::addArrangeMenuItems(QMenu* arrange)
{
    // The window's own items (hide, unhide) go below the arrangement commands.
    const QList<QAction*> own = arrange->actions();
    for (QAction* action : own)
        arrange->removeAction(action);
    addCommand(arrange, uiText("Bring to Front"), QStringLiteral("arrangeBringToFront:"),
               QKeySequence(QStringLiteral("Ctrl+Shift+]")));
    addCommand(arrange, uiText("Move Forward"), QStringLiteral("arrangeBringForward:"),
               QKeySequence(QStringLiteral("Ctrl+]")));
    addCommand(arrange, uiText("Send Backward"), QStringLiteral("arrangeSendBackward:"),
               QKeySequence(QStringLiteral("Ctrl+[")));
    addCommand(arrange, uiText("Send to Back"), QStringLiteral("arrangeSendToBack:"),
               QKeySequence(QStringLiteral("Ctrl+Shift+[")));
    arrange->addSeparator();
    addCommand(arrange, uiText("Group"), QStringLiteral("arrangeGroup:"),
               QKeySequence(QStringLiteral("Ctrl+G")));
    addCommand(arrange, uiText("Ungroup"), QStringLiteral("arrangeUngroup:"),
               QKeySequence(QStringLiteral("Ctrl+Shift+G")));
    arrange->addSeparator();
    QMenu* align = arrange->addMenu(uiText("Align Content"));
    connect(align, &QMenu::aboutToShow, &mValidator, &pf::ActionValidator::validateNow);
    // The entries come from a table; a separator is put before those that ask for one.
    for (const MenuCommand& item : alignmentMenu()) {
        if (item.separatorBefore)
            align->addSeparator();
        addCommand(align, uiText(item.title), QString::fromLatin1(item.id));
    }
    addCommand(arrange, uiText("Move To Horizontal Center"),
               QStringLiteral("arrangeMoveToHorizontalCenter:"));
    addCommand(arrange, uiText("Move To Vertical Center"), QStringLiteral("arrangeMoveToVerticalCenter:"));
    addCommand(arrange, uiText("Align Centers Horizontal"), QStringLiteral("arrangeAlignCenterHorizontal:"));
    addCommand(arrange, uiText("Align Centers Vertical"), QStringLiteral("arrangeAlignCenterVertical:"));
    arrange->addSeparator();
    addCommand(arrange, uiText("Text on Clockwise Arc"), QStringLiteral("toggleTextClockwise:"));
    addCommand(arrange, uiText("Text on Counter-Clockwise Arc"),
               QStringLiteral("toggleTextCounterClockwise:"));
    arrange->addSeparator();
    arrange->addActions(own);
}
