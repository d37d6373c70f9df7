/*
 * Watches the viewport's drag events through an event filter. The first event of a drag settles
 * whether its data is acceptable, and the later moves reuse that verdict while the highlight
 * follows the pointer. A drop passes the data, the point and the placeholder under it to the
 * window as one command. Leaving or dropping resets the verdict, the highlight and the status
 * text.
 */
#include "workspace/mw_PanelViewDropTarget.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

#include "document/mw_Document.h"
#include "document/mw_GraphicPaths.h"
#include "foundation/CReportError.h"
#include "foundation/PreferencesDefaultsKeysCPP.h"
#include "platform/StringTable.h"
#include "workspace/mw_OverlayView.h"
#include "workspace/mw_WindowController.h"
#include "workspace/mw_WindowControllerDragDropSupport.h"
#include "workspace/mw_ZoomScrollView.h"
#include "workspace/uit_HighlightTool.h"

namespace {

QString uiText(const char* text)
{
    return pf::StringTable::string(pf::StringTable::kDefault, QString::fromUtf8(text),
                                   QString::fromUtf8(text));
}

} // namespace

mw_PanelViewDropTarget::mw_PanelViewDropTarget(mw_WindowController& controller)
    : QObject(&controller), mController(controller)
{
    QWidget* viewport = controller.scrollView()->viewport();
    // Qt delivers drag events only to widgets that accept drops, so the filter would see none
    // without this.
    viewport->setAcceptDrops(true);
    viewport->installEventFilter(this);
}

// The overlay holds its tools weakly: the highlight tool, a child of this object, leaves it when destroyed.
mw_PanelViewDropTarget::~mw_PanelViewDropTarget() = default;

// Files are judged before image data, so a drag carrying both stands or falls by its files. Ten
// files pass the count and eleven do not; after that the first file with a problem refuses the
// whole drag. In designer mode each file must also lie in the graphic paths, and a picture without
// a file is refused.
QString mw_PanelViewDropTarget::refusalForDrag(const QMimeData& data)
{
    const bool designer = PreferencesDefaultsKeysCPP::GetDesignerMode();
    const QStringList files = mw_WindowControllerDragDropSupport::fileNames(data);
    if (!files.isEmpty()) {
        if (files.size() > kMaximumDraggedFiles)
            return uiText("No more than %1 pictures can be dropped at once.").arg(kMaximumDraggedFiles);
        for (const QString& file : files) {
            if (QString problem = mw_WindowControllerDragDropSupport::problemWithFile(file);
                !problem.isEmpty())
                return problem;
            if (designer && mw_GraphicPaths::relativeToGraphicPathOfPath(file).isEmpty())
                return uiText("In designer mode only clip art from the collection can be dropped.");
        }
        return {};
    }
    if (designer)
        return uiText("In designer mode only clip art from the collection can be dropped.");
    if (!mw_WindowControllerDragDropSupport::hasImage(data))
        return uiText("Only pictures can be dropped on the page.");
    return {};
}

std::shared_ptr<mw_Site> mw_PanelViewDropTarget::replaceableSiteUnderPoint(const QPointF& panelPoint) const
{
    const std::shared_ptr<mw_Panel> panel = mController.currentPanel();
    if (!panel) {
        CReportError::ReportError(__FILE__, __LINE__);
        return nullptr;
    }
    // Sites are hit-tested in legacy panel coordinates, so the panel point is converted once
    // before the loop.
    const QPointF legacy = panel->transformPointFromPanelToLegacyPanel(panelPoint);
    const mw_SiteList& sites = panel->sites();
    // Walks from the back of the list, where the topmost site is, so that the upper of two
    // overlapping placeholders wins.
    for (auto site = sites.rbegin(); site != sites.rend(); ++site) {
        if ((*site)->isPlaceholder() && (*site)->isPointInSite(legacy))
            return *site;
    }
    return nullptr;
}

// Null until a site has first been highlighted.
uit_HighlightTool* mw_PanelViewDropTarget::highlightTool() const
{
    return mHighlight;
}

void mw_PanelViewDropTarget::highlightSite(const std::shared_ptr<mw_Site>& site)
{
    mw_OverlayView* overlay = mController.overlayView();
    if (!mHighlight && overlay) {
        mHighlight = new uit_HighlightTool(overlay, this);
        overlay->addItem(mHighlight);
    }
    // Without an overlay no tool could be made, and the drag goes on without a highlight.
    if (!mHighlight)
        return;
    mHighlight->setPanel(mController.currentPanel());
    // The overlay covers the viewport, so the page's frame is mapped from document to viewport
    // coordinates. It is set again at each call because scrolling or zooming moves it.
    mHighlight->setPanelFrame(
        mController.scrollView()->documentToViewport().mapRect(mController.workspaceView().panelViewFrame()));
    mHighlight->setHighlightSites(site ? mw_SiteList{site} : mw_SiteList{});
}

bool mw_PanelViewDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // The cast holds for both events, since QDragEnterEvent derives from QDragMoveEvent.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // The file checks run once per drag, not at every pointer move. A move that comes without
        // an enter starts a drag as well.
        if (event->type() == QEvent::DragEnter || !mDragging) {
            mDragging = true;
            mRefusal = drag->mimeData() ? refusalForDrag(*drag->mimeData()) : uiText("Nothing to drop.");
            showRefusal(mRefusal);
        }
        const bool taken = drag->mimeData() && dragUpdated(*drag->mimeData(), drag->position());
        drag->setDropAction(Qt::CopyAction);
        // A refused drag is still entered, so that it leaves (and its reason goes) again; its moves
        // are what forbid the drop.
        drag->setAccepted(taken || event->type() == QEvent::DragEnter);
        return true;
    }
    case QEvent::DragLeave:
        dragEnded();
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // A drop whose drag was refused is not taken.
        const bool refused = mDragging && !mRefusal.isEmpty();
        const bool done =
            !refused && drop->mimeData() && performDragOperation(*drop->mimeData(), drop->position());
        // Qt sends no leave event after a drop, so the drag is ended here whether the drop was
        // taken or not.
        dragEnded();
        if (done) {
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
        } else {
            drop->ignore();
        }
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

// The data is not looked at again, because mRefusal already holds the verdict on it.
bool mw_PanelViewDropTarget::dragUpdated(const QMimeData&, const QPointF& viewportPoint)
{
    if (!mRefusal.isEmpty() || !mController.currentPanel()) {
        // Removes the outline left by an earlier move, if there is one.
        highlightSite(nullptr);
        return false;
    }
    highlightSite(replaceableSiteUnderPoint(mController.panelPointFromViewport(viewportPoint)));
    return true;
}

void mw_PanelViewDropTarget::dragEnded()
{
    mDragging = false;
    mRefusal.clear();
    showRefusal({});
    // Without this test, a drag that never highlighted anything would create the tool just to
    // clear it.
    if (mHighlight)
        highlightSite(nullptr);
}

bool mw_PanelViewDropTarget::performDragOperation(const QMimeData& data, const QPointF& viewportPoint)
{
    const std::shared_ptr<mw_Panel> panel = mController.currentPanel();
    if (!panel) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    // Checked again here because a drop can arrive with no verdict from a preceding drag.
    if (mw_WindowControllerDragDropSupport::fileNames(data).isEmpty() &&
        !mw_WindowControllerDragDropSupport::hasImage(data))
        return false;
    const QPointF panelPoint = mController.panelPointFromViewport(viewportPoint);
    mw_DropInfo info;
    info.panelView = mController.scrollView()->viewport();
    // Borrowed from the drop event: the command must finish with it before the event ends.
    info.pasteboard = &data;
    // The command gets the point in legacy panel coordinates, whereas replaceableSiteUnderPoint
    // takes the panel point and converts it itself.
    info.dropOnPoint = panel->transformPointFromPanelToLegacyPanel(panelPoint);
    info.dropOnSite = replaceableSiteUnderPoint(panelPoint);
    // False when nothing performs the command, which makes the event filter ignore the drop.
    return mController.tryToPerform(QStringLiteral("concludePanelViewDragOperation:"),
                                    QVariant::fromValue(info));
}

void mw_PanelViewDropTarget::showRefusal(const QString& refusal)
{
    mw_ZoomScrollView* scrollView = mController.scrollView();
    if (refusal.isEmpty()) {
        // Restores the status text only if a refusal replaced it, so ending an accepted drag
        // leaves the text alone.
        if (mShowsRefusal)
            scrollView->setStatusPlacementDescription(mSavedStatus);
        mShowsRefusal = false;
        return;
    }
    // Saved only on the first of several refusals in a row; otherwise the earlier refusal would be
    // saved as the text to restore.
    if (!mShowsRefusal)
        mSavedStatus = scrollView->statusPlacementDescription();
    mShowsRefusal = true;
    scrollView->setStatusPlacementDescription(refusal);
}
