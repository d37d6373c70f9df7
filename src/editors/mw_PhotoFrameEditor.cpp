/*
 * Lets a photo be moved, scaled, turned or replaced within its frame while the frame stays where
 * it is. activateInView puts up the control panel, opens the session, then connects the signals
 * and the viewport's event filter. The setters write to the frame at once with undo registration
 * off; the state saved when the session began is compared at its end and handed over as a single
 * undo. Mouse events reach the drag methods through eventFilter. Stopping runs once, guarded by
 * mStopping, and the editor finishes only after the panel has gone.
 */
#include "editors/mw_PhotoFrameEditor.h"

#include <cmath>
#include <numbers>

#include <QGuiApplication>
#include <QMouseEvent>

#include "collections/col_Collection.h"
#include "collections/col_GraphicRegistry.h"
#include "collections/gg_GraphicsGrabberController.h"
#include "document/mw_Document.h"
#include "document/mw_Panel.h"
#include "document/mw_Placement.h"
#include "document/mw_SitePhotoFrame.h"
#include "editors/mw_PanelToViewport.h"
#include "editors/mw_PhotoFrameEditorWindowCtrl.h"
#include "foundation/CReportError.h"
#include "workspace/mw_SiteSelection.h"
#include "workspace/mw_EditorHost.h"
#include "workspace/mw_WorkspaceView.h"
#include "workspace/mw_ZoomScrollView.h"

namespace {

std::optional<QUrl> runGraphicPicker(const std::shared_ptr<col_Collection>& collection, QWidget* parent)
{
    const QUrl url =
        gg_GraphicsGrabberController::promptForURLUsingCollection(collection, {}, nullptr, parent);
    // An empty URL becomes nullopt, which replacePhoto takes as nothing chosen.
    return url.isEmpty() ? std::nullopt : std::optional<QUrl>(url);
}

} // namespace

mw_PhotoFrameEditor::PhotoPicker::Type mw_PhotoFrameEditor::PhotoPicker::initial()
{
    return runGraphicPicker;
}

bool mw_PhotoFrameEditor::isDesignerMode()
{
    // With no query set, the answer is false.
    const auto& query = pf::service<DesignerModeQuery>();
    return query && query();
}

// Each collection goes in at index 0, so the one added last stands first: the user's pictures,
// when offered, come before the registry's graphics. Designer mode leaves the user's pictures out.
// A null graphics collection is reported, while null user pictures are passed over silently.
std::shared_ptr<col_Collection> mw_PhotoFrameEditor::graphicCollectionGraphics()
{
    auto root = col_Collection::create();
    root->setName(tr("Graphics"));
    col_GraphicRegistry& registry = col_GraphicRegistry::sharedRegistry();
    const auto addInFront = [&root](const std::shared_ptr<col_Collection>& collection) {
        if (!collection) {
            CReportError::ReportError(__FILE__, __LINE__);
            return;
        }
        root->insertSubcollection(collection, 0);
    };
    addInFront(registry.graphicsCollection());
    if (!isDesignerMode()) {
        if (auto pictures = registry.userPicturesCollection())
            addInFront(pictures);
    }
    return root;
}

mw_PhotoFrameEditor::mw_PhotoFrameEditor(mw_Document* document, std::shared_ptr<mw_SitePhotoFrame> site,
                                         QObject* parent)
    : mw_InPlaceEditor(document, std::move(site), parent)
{}

mw_PhotoFrameEditor::~mw_PhotoFrameEditor()
{
    // Nothing the site or the window announces now may start a stop.
    mStopping = true;
    // The base destructor does not end a session, so it has to happen here, while the frame can
    // still be reached, or the changes would get no undo.
    if (isInEditSession())
        endEditSession();
    if (mw_SitePhotoFrame* frame = photoFrame())
        frame->setIsEditing(false);
    // Override cursors form an application-wide stack; the one pushed by beginDragging would
    // outlive an editor freed in the middle of a drag.
    if (mIsTracking)
        QGuiApplication::restoreOverrideCursor();
    delete mControlPanel;
}

mw_PhotoFrameEditorWindowCtrl* mw_PhotoFrameEditor::controlPanel() const
{
    return mControlPanel;
}

mw_SitePhotoFrame* mw_PhotoFrameEditor::photoFrame() const
{
    // Null without a site or for a site of another kind, so callers test the result before using
    // it.
    return qobject_cast<mw_SitePhotoFrame*>(site().get());
}

// The window must be showing the panel that holds the frame. Otherwise the call reports, returns
// false and has changed nothing, so no session is open.
bool mw_PhotoFrameEditor::activateInView(mw_EditorHost* window)
{
    mw_SitePhotoFrame* frame = photoFrame();
    if (!window || !frame || !window->scrollView() ||
        window->workspaceView().panel().get() != frame->panel()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    mWindow = window;
    mControlPanel = new mw_PhotoFrameEditorWindowCtrl(this, window->hostWindow());
    mControlPanel->setVisibleArea(window->scrollView()->viewport());
    mControlPanel->orderInWindowForRect(siteRectInWindow(), animationsEnabled());
    // The session opens before the frame is marked as editing, because it first commits the
    // document's other edits, and one ending on this same frame would clear the mark again. The
    // signals are connected later still, so this start-up cannot stop the new edit.
    beginEditSession();
    frame->setIsEditing(true);

    // The controls follow the site when it moves and the window when it scrolls, zooms or resizes.
    connect(frame, &mw_Site::geometryChanged, this, &mw_PhotoFrameEditor::followSite);
    followWindow(*window, [this] { followSite(); });
    // Turned off elsewhere, another selection or another page: the editing stops.
    connect(frame, &mw_SitePhotoFrame::isEditingChanged, this, [this] {
        if (photoFrame() && !photoFrame()->isEditing())
            deactivate();
    });
    connect(&window->selection(), &mw_SiteSelection::selectionChanged, this, [this] {
        // The edit lasts only while this site is the sole selection: an empty selection, another
        // site or a second one added to it ends the edit.
        const mw_SiteList selected = mWindow ? mWindow->selection().selectedSites() : mw_SiteList();
        if (selected.size() != 1 || selected.front() != site())
            deactivate();
    });
    // Once the selection object is gone the window pointer is dropped, and mStopping turns later
    // calls of deactivate into no-ops; an open session is then ended by the destructor.
    connect(&window->selection(), &QObject::destroyed, this, [this] {
        mWindow = nullptr;
        mStopping = true;
    });
    if (mw_Document* host = document())
        connect(host, &mw_Document::currentPanelChanged, this, &mw_PhotoFrameEditor::deactivate);
    mViewport = window->scrollView()->viewport();
    mViewport->installEventFilter(this);
    return true;
}

void mw_PhotoFrameEditor::deactivate()
{
    stopEditing(animationsEnabled());
}

// The flag is set before anything else because the steps below can announce changes that lead back
// to deactivate. An open drag is closed first to release its cursor, then the session ends and
// registers its undo, and only then does the panel go. finish() waits for the panel, so the
// document still knows the editor until that moment.
void mw_PhotoFrameEditor::stopEditing(bool animated)
{
    if (mStopping)
        return;
    mStopping = true;
    if (mViewport)
        mViewport->removeEventFilter(this);
    if (mIsTracking)
        commitDragging();
    if (mw_SitePhotoFrame* frame = photoFrame()) {
        disconnect(frame, nullptr, this, nullptr);
        frame->setIsEditing(false);
    }
    endEditSession();
    if (!mControlPanel) {
        CReportError::ReportError(__FILE__, __LINE__);
        finish();
        return;
    }
    mControlPanel->orderOutWindowAnimated(animated, [this] { finish(); });
}

void mw_PhotoFrameEditor::followSite()
{
    // While stopping, the panel keeps its last place. Another page may already be shown by then,
    // and siteRectInWindow would report an error.
    if (mControlPanel && mWindow && !mStopping)
        mControlPanel->updateWindowForRect(siteRectInWindow());
}

// Session

void mw_PhotoFrameEditor::beginEditSession()
{
    // The base call comes first since it commits the document's other edits; a state saved earlier
    // could include values from before those commits, and this session's undo would then revert
    // them too.
    mw_InPlaceEditor::beginEditSession();
    if (const mw_SitePhotoFrame* frame = photoFrame())
        mPhotoInitState = frame->photoState();
}

void mw_PhotoFrameEditor::endEditSession()
{
    // Makes a second call harmless, such as the destructor's after a normal stop.
    if (!isInEditSession())
        return;
    mw_InPlaceEditor::endEditSession();
    mw_SitePhotoFrame* frame = photoFrame();
    // Undo is handed over only for a real difference: a photo dragged 5 units away and back to its
    // start leaves nothing in the history. This runs outside UndoSuspended, which would otherwise
    // keep the registration out.
    if (frame && !mPhotoInitState.isEmpty() && mPhotoInitState != frame->photoState())
        frame->setUndoPhotoState(mPhotoInitState);
    mPhotoInitState.clear();
}

// Photo values

QPointF mw_PhotoFrameEditor::photoDelta() const
{
    const mw_SitePhotoFrame* frame = photoFrame();
    return frame ? frame->photoDelta() : QPointF();
}

void mw_PhotoFrameEditor::setPhotoDelta(const QPointF& delta)
{
    if (mw_SitePhotoFrame* frame = photoFrame()) {
        // Keeps the single step out of the history; endEditSession covers the whole session with
        // one undo.
        const UndoSuspended suspended(*this);
        frame->setPhotoDelta(delta);
    }
}

float mw_PhotoFrameEditor::photoRotate() const
{
    const mw_SitePhotoFrame* frame = photoFrame();
    return frame ? frame->photoRotate() : 0.0f;
}

void mw_PhotoFrameEditor::setPhotoRotate(float radians)
{
    if (mw_SitePhotoFrame* frame = photoFrame()) {
        const UndoSuspended suspended(*this);
        frame->setPhotoRotate(radians);
    }
}

float mw_PhotoFrameEditor::photoRotateInDegree() const
{
    // fmod keeps the sign, so the result lies between -360 and 360, both excluded: a stored 5π/2
    // reads as about 90, and -π/2 as about -90.
    return float(std::fmod(double(photoRotate()) * 180.0 / std::numbers::pi, 360.0));
}

float mw_PhotoFrameEditor::photoScale() const
{
    const mw_SitePhotoFrame* frame = photoFrame();
    return frame ? frame->photoScale() : 1.0f;
}

void mw_PhotoFrameEditor::setPhotoScale(float scale)
{
    if (mw_SitePhotoFrame* frame = photoFrame()) {
        const UndoSuspended suspended(*this);
        frame->setPhotoScale(scale);
    }
}

QVariantMap mw_PhotoFrameEditor::cacheResourceInfo() const
{
    const mw_SitePhotoFrame* frame = photoFrame();
    return frame ? frame->cacheResourceInfo() : QVariantMap();
}

void mw_PhotoFrameEditor::movePhotoBy(const QPointF& step)
{
    if (!photoFrame()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    const QPointF delta = photoDelta();
    setPhotoDelta(QPointF(float(delta.x() + step.x()), float(delta.y() + step.y())));
}

void mw_PhotoFrameEditor::scalePhotoBy(float step)
{
    if (!photoFrame()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    // No bound: a scale stepped to 0 or below is the drawing's concern.
    setPhotoScale(photoScale() + step);
}

void mw_PhotoFrameEditor::rotatePhotoBy(double radians)
{
    if (!photoFrame()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    // The sum is not wrapped here; photoRotateInDegree drops full turns when the angle is read.
    setPhotoRotate(float(double(photoRotate()) + radians));
}

bool mw_PhotoFrameEditor::replacePhoto()
{
    mw_SitePhotoFrame* frame = photoFrame();
    if (!frame) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    const auto& picker = pf::service<PhotoPicker>();
    if (!picker) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    const std::optional<QUrl> chosen = picker(graphicCollectionGraphics(), mWindow->hostWindow());
    if (!chosen || chosen->isEmpty())
        return false;
    if (!chosen->isLocalFile()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    // Success is judged by comparing the resource info before and after, so a file that leaves it
    // unchanged answers false even though one was chosen.
    const QVariantMap before = frame->cacheResourceInfo();
    {
        const UndoSuspended suspended(*this);
        frame->replacePhotoWithContentOfFile(chosen->toLocalFile());
    }
    return frame->cacheResourceInfo() != before;
}

// Where the site is

QRectF mw_PhotoFrameEditor::siteRectInWindow() const
{
    const mw_SitePhotoFrame* frame = photoFrame();
    if (!mWindow || !frame || !frame->placement() || !mWindow->scrollView() ||
        mWindow->workspaceView().panel().get() != frame->panel()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    // The bounds pass from legacy to panel coordinates, then to the viewport, and are finally
    // shifted by the viewport's place in the host window. A left edge at 40 in a viewport that
    // starts 200 from the window's left ends up at 240.
    const QRectF inPanel = frame->panel()->transformRectToPanelFromLegacyPanel(frame->placement()->bounds());
    const QRectF inViewport = panelToViewport(*mWindow).mapRect(inPanel);
    const QPoint offset = mWindow->scrollView()->viewport()->mapTo(mWindow->hostWindow(), QPoint());
    return inViewport.translated(offset);
}

// Runs the mapping of siteRectInWindow backwards, without the window offset because mouse
// positions arrive relative to the viewport. The point comes back unconverted when there is no
// window or panel.
QPointF mw_PhotoFrameEditor::viewportToPanel(const QPointF& point) const
{
    const mw_SitePhotoFrame* frame = photoFrame();
    if (!mWindow || !frame || !frame->panel())
        return point;
    return frame->panel()->transformPointFromPanelToLegacyPanel(
        panelToViewport(*mWindow).inverted().map(point));
}

// Dragging

void mw_PhotoFrameEditor::beginDragging(const QPointF& point)
{
    // A second start would push another override cursor, while commitDragging pops just one.
    if (mIsTracking) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    mIsTracking = true;
    mLastDraggingPoint = point;
    mDragOrigin = point;
    mDragStartDelta = photoDelta();
    QGuiApplication::setOverrideCursor(Qt::OpenHandCursor);
}

// With a starting delta of (10, 0) and a drag begun at (100, 50), a pointer at (103, 52) gives
// (13, 2), whatever moves came between.
void mw_PhotoFrameEditor::dragPhotoToPoint(const QPointF& point)
{
    if (!mIsTracking) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    // The photo moves exactly as far as the pointer, in layout units. Measured from where the drag
    // began, so the whole-unit rounding of the stored delta never adds up over many moves.
    setPhotoDelta(mDragStartDelta + (point - mDragOrigin));
    mLastDraggingPoint = point;
}

// The photo already holds its last delta, so nothing is written here; undo waits for the end of
// the session.
void mw_PhotoFrameEditor::commitDragging()
{
    if (!mIsTracking) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    mIsTracking = false;
    mLastDraggingPoint = QPointF();
    QGuiApplication::restoreOverrideCursor();
}

bool mw_PhotoFrameEditor::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return false;
    if (mStopping || !mWindow || watched != mViewport)
        return false;
    // The cast relies on the type test above, which lets only mouse events through.
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::RightButton)
        return false;
    const QPointF point = viewportToPanel(mouse->position());
    const mw_SitePhotoFrame* frame = photoFrame();
    const bool inFrame = frame && frame->placement() && frame->placement()->bounds().contains(point);
    switch (type) {
    case QEvent::MouseButtonPress:
        // A press in the frame drags the photo; one elsewhere is the window's (it ends the edit by
        // changing the selection).
        if (mouse->button() != Qt::LeftButton || !inFrame)
            return false;
        beginDragging(point);
        return true;
    case QEvent::MouseMove:
        if (!mIsTracking)
            return false;
        dragPhotoToPoint(point);
        return true;
    case QEvent::MouseButtonRelease:
        if (!mIsTracking)
            return false;
        // The release may lie beyond the last move received, so its position is applied before the
        // drag closes.
        dragPhotoToPoint(point);
        commitDragging();
        return true;
    // Qt sends the second press of a double click as this event, so it starts no new drag, and the
    // release after it passes through untracked.
    case QEvent::MouseButtonDblClick:
        // A double click inside the frame belongs to the edit.
        return inFrame;
    default:
        return false;
    }
}
