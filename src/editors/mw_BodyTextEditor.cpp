/*
 * Runs one in-place editing session of a body text, from laying a text view over the site to
 * writing the text back. activateInView creates and fills the view; from then on the view's
 * signals drive the work: a height change resizes the site's placement, and a lost focus commits
 * and closes. The placement cloned at the start of the session is the shared reference: committing
 * compares against it to register undo, and discarding restores from it. It must therefore outlive
 * both and is released only when the session ends.
 */
#include "editors/mw_BodyTextEditor.h"

#include <algorithm>
#include <cmath>

#include <QScopedValueRollback>
#include <QTextDocument>

#include "document/mw_Document.h"
#include "document/mw_Panel.h"
#include "document/mw_Placement.h"
#include "document/mw_SiteBodyText.h"
#include "editors/mw_BodyTextEditPanelController.h"
#include "editors/mw_BodyTextEditorView.h"
#include "editors/mw_PanelToViewport.h"
#include "engine/core/CalclibPlacement.h"
#include "foundation/CReportError.h"
#include "platform/StringTable.h"
#include "platform/UndoGroup.h"
#include "platform/UndoManager.h"
#include "workspace/mw_EditorHost.h"
#include "workspace/mw_ZoomScrollView.h"

namespace {

// The inner radius of a text band must stay above this many units.
constexpr int kMinArcInnerRadius = 10;
// How often one change of the text's height may resize the box before it stays as it is.
constexpr int kMaxResizePasses = 8;

// Drops the fraction towards zero and limits the result before the cast, since converting an
// out-of-range double to int16_t is undefined: 60.5 gives 60, -9.5 gives -9 and 40000 gives 32767.
int16_t clampedCoordinate(double value)
{
    return int16_t(std::clamp(std::trunc(value), -32768.0, 32767.0));
}

} // namespace

mw_BodyTextEditor::mw_BodyTextEditor(mw_Document* document, std::shared_ptr<mw_SiteBodyText> site,
                                     QObject* parent)
    : mw_InPlaceEditor(document, std::move(site), parent)
{}

mw_BodyTextEditor::~mw_BodyTextEditor()
{
    // A virtual call from a destructor stops at this class, so an override of endEditSession in a
    // derived editor is not reached from here.
    if (isInEditSession())
        endEditSession();
    if (mEditPanelController)
        mEditPanelController->hideTextEditTools();
}

mw_BodyTextEditorView* mw_BodyTextEditor::view() const
{
    // The cast relies on activateInView laying only views from createEditorView over the site.
    return static_cast<mw_BodyTextEditorView*>(editView());
}

mw_SiteBodyText* mw_BodyTextEditor::bodyTextSite() const
{
    return static_cast<mw_SiteBodyText*>(site().get());
}

// Starting

bool mw_BodyTextEditor::activateInView(mw_EditorHost* window)
{
    if (!canLayViewOver(window))
        return false;
    mw_BodyTextEditorView* view = createEditorView(window->scrollView()->viewport());
    if (!view) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    configureEditorView(view);
    view->setPanelToParent(panelToViewport(*window));
    view->setSite(std::static_pointer_cast<mw_SiteBodyText>(site()));
    view->show();
    view->raise();
    view->focusText();
    layViewOver(window, view);
    return true;
}

mw_BodyTextEditorView* mw_BodyTextEditor::createEditorView(QWidget* parent)
{
    return new mw_BodyTextEditorView(parent);
}

void mw_BodyTextEditor::configureEditorView(mw_BodyTextEditorView* view)
{
    if (!view) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    // This connection is what ends editing on a click elsewhere, so an override that skips this
    // method loses that commit.
    connect(view, &mw_BodyTextEditorView::focusLost, this, &mw_BodyTextEditor::onFocusLost);
}

// Session

void mw_BodyTextEditor::beginEditSession()
{
    mw_InPlaceEditor::beginEditSession();
    // A clone is needed because resizing during the session writes into the site's own placement.
    if (site() && site()->placement())
        mUndoPlacement = site()->placement()->clone();
}

void mw_BodyTextEditor::endEditSession()
{
    mw_InPlaceEditor::endEditSession();
    mUndoPlacement.reset();
}

void mw_BodyTextEditor::deactivate()
{
    orderOutView();
}

void mw_BodyTextEditor::registerPlacementUndo()
{
    // Only a session that changed the placement leaves a step behind for it.
    if (!mUndoPlacement || !site() || !site()->placement())
        return;
    Placement current = site()->placement()->placement();
    // The angle is put back before comparing; otherwise turning the site upright would itself
    // count as a change and leave an undo step.
    if (isTurnedUpright())
        current.baselineAngle = Calclib::Angle(originalRotation());
    if (current != mUndoPlacement->placement())
        site()->registerUndoWithOldPlacement(mUndoPlacement);
}

void mw_BodyTextEditor::editViewWillResignFirstResponder()
{
    if (siteUndoManager() && mUndoPlacement)
        registerPlacementUndo();
}

void mw_BodyTextEditor::onFocusLost()
{
    if (!isInEditSession() || !view())
        return;
    {
        // Placement and text undo as one step.
        const pf::UndoGroup group(siteUndoManager(), pf::StringTable::commandName("Edit Text"));
        // Order matters: the placement step and the text go into the open group first, and only
        // then is the view ordered out, because viewDidOrderOut takes the site away from it.
        editViewWillResignFirstResponder();
        view()->commitText();
        view()->document()->clearUndoRedoStacks();
        deactivate();
    }
    editViewDidResignFirstResponder();
}

bool mw_BodyTextEditor::commitEditingContent()
{
    // Having nothing to commit counts as success. Unlike onFocusLost, this method leaves the view
    // in place.
    if (!isInEditSession() || !view())
        return true;
    const pf::UndoGroup group(siteUndoManager(), pf::StringTable::commandName("Edit Text"));
    registerPlacementUndo();
    view()->commitText();
    view()->document()->clearUndoRedoStacks();
    return true;
}

void mw_BodyTextEditor::discardEditingContent()
{
    if (!isInEditSession() || !view())
        return;
    view()->discardText();
    restoreUndoPlacement();
}

void mw_BodyTextEditor::restoreUndoPlacement()
{
    if (!mUndoPlacement || !site() || !site()->placement())
        return;
    Placement record = mUndoPlacement->placement();
    record.baselineAngle = site()->placement()->placement().baselineAngle; // upright for the session
    const UndoSuspended quiet(*this);
    site()->placement()->setPlacement(record);
}

// Order in and out

void mw_BodyTextEditor::viewDidOrderIn()
{
    if (editWindow()) {
        mEditPanelController = new mw_BodyTextEditPanelController(view(), editWindow()->hostWindow());
        mEditPanelController->showTextEditTools();
    }
    if (!view()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    // Connected only once the view is in place; viewWillOrderOut undoes it, with mWatchingGrowth
    // telling whether there is a connection to remove.
    connect(view(), &mw_BodyTextEditorView::textHeightChanged, this,
            &mw_BodyTextEditor::onViewFrameVerticallyResizeChange);
    mWatchingGrowth = true;
}

void mw_BodyTextEditor::viewWillOrderOut()
{
    if (view() && mWatchingGrowth)
        disconnect(view(), &mw_BodyTextEditorView::textHeightChanged, this,
                   &mw_BodyTextEditor::onViewFrameVerticallyResizeChange);
    mWatchingGrowth = false;
    if (mEditPanelController) {
        mEditPanelController->hideTextEditTools();
        // The panel lives on while it fades out, so the pointer is cleared here instead of waiting
        // for its deletion.
        mEditPanelController = nullptr;
    }
}

void mw_BodyTextEditor::viewDidOrderOut()
{
    view()->setSite(nullptr);
}

// Growth

bool mw_BodyTextEditor::grownPlacement(Placement& record, double height)
{
    const Placement before = record;
    // Whole units, rounded up: a box a fraction short of its text would lose the last line.
    const float h = float(std::ceil(std::clamp(height, 0.0, 65535.0)));
    // Half the change in height, negative when the text shrinks. Shifting the pivot by it holds
    // the top edge: with breadth 100, pivot y 50 and height 119.2, h is 120, d is 10 and the pivot
    // moves to 60.
    const float d = (h - float(record.breadth)) * 0.5f;
    switch (record.type) {
    case Placement::kRectangle:
        record.breadth = uint16_t(h);
        record.pivot.y = clampedCoordinate(double(record.pivot.y) + double(d));
        return true;
    case Placement::kClockwiseArc:
    case Placement::kCounterclockwiseArc:
        record.breadth = uint16_t(h);
        record.pivot.y = clampedCoordinate(double(record.pivot.y) + double(d));
        // Tested on the grown record: at breadth 60 an outside radius of 70 is refused and 71
        // accepted. A refusal still returns true, so the caller sees an unchanged record and stops
        // without reporting an error.
        if (int(Calclib::ArcPlacementOutsideRadius(record)) <= int(record.breadth) + kMinArcInnerRadius)
            record = before;
        return true;
    default:
        return false;
    }
}

void mw_BodyTextEditor::onViewFrameVerticallyResizeChange()
{
    // A new box can change the text's width (an arc's band widens with its thickness), so the text wraps
    // anew and asks again from inside this call. The passes are bounded, and after the first the box only
    // grows: it settles where the text fits instead of swinging between two sizes.
    if (mResizing) {
        mResizeAgain = true;
        return;
    }
    if (!view() || !site() || !site()->placement() || !site()->panel()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    const QScopedValueRollback resizing(mResizing, true);
    // The single resizes leave no undo steps; registerPlacementUndo later covers their sum by
    // comparing with the placement from the start.
    const UndoSuspended quiet(*this);
    for (int pass = 0; pass < kMaxResizePasses; ++pass) {
        // Cleared before the placement is written, so that a true value afterwards can only come
        // from a nested call during this pass.
        mResizeAgain = false;
        const Placement current = site()->placement()->placement();
        Placement record = current;
        const double height = view()->textHeight();
        // Example: a box of 40 with text of 30 shrinks to 30 in the first pass. If the new wrap
        // needs 34 it grows to 34, and a later 32 leaves it at 34, which ends the loop below.
        if (!grownPlacement(record, pass == 0 ? height : std::max(height, double(current.breadth)))) {
            CReportError::ReportError(__FILE__, __LINE__);
            return;
        }
        if (record == current)
            return;
        site()->placement()->setPlacement(record);
        if (!mResizeAgain)
            return;
    }
}
