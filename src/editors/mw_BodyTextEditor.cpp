#include "editors/mw_BodyTextEditor.h"

#include <algorithm>
#include <cmath>

#include <QPropertyAnimation>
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
#include "workspace/mw_WindowController.h"
#include "workspace/mw_ZoomScrollView.h"

namespace {

// The inner radius of a text band must stay above this many units.
constexpr int kMinArcInnerRadius = 10;
constexpr int kRotationAnimationMs = 250;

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
    // An editor freed before its view ordered out still gives the site back its look.
    if (mAnimation)
        mAnimation->stop();
    if (isInEditSession())
        endEditSession();
    if (mEditPanelController)
        mEditPanelController->hideTextEditTools();
    restoreSiteLook();
    delete mView;
}

mw_SiteBodyText* mw_BodyTextEditor::bodyTextSite() const
{
    return static_cast<mw_SiteBodyText*>(site().get());
}

// Starting

bool mw_BodyTextEditor::activateInView(mw_WindowController* window)
{
    if (!window || !window->scrollView() || !site() || !site()->panel() || !site()->placement()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    mWindow = window;
    mw_BodyTextEditorView* view = createEditorView(window->scrollView()->viewport());
    if (!view) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    configureEditorView(view);
    mView = view;
    view->setPanelToParent(panelToViewport(*window));
    view->setSite(std::static_pointer_cast<mw_SiteBodyText>(site()));
    view->show();
    view->raise();
    view->focusText();
    followWindow();
    beginEditSession();
    performOrderIn();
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
    connect(view, &mw_BodyTextEditorView::focusLost, this, &mw_BodyTextEditor::onFocusLost);
}

void mw_BodyTextEditor::followWindow()
{
    const auto follow = [this] {
        if (mView && mWindow)
            mView->setPanelToParent(panelToViewport(*mWindow));
    };
    connect(mWindow->scrollView(), &mw_ZoomScrollView::viewTransformChanged, this, follow);
    connect(&mWindow->workspaceView(), &mw_WorkspaceView::frameSizeChanged, this, follow);
    // Another page shown, or the document closing: the edit is taken over first.
    if (mw_Document* host = document())
        connect(host, &mw_Document::currentPanelChanged, this, [this] { commitEditing(); });
}

// Session

void mw_BodyTextEditor::beginEditSession()
{
    mw_InPlaceEditor::beginEditSession();
    if (site() && site()->placement())
        mUndoPlacement = site()->placement()->clone();
}

void mw_BodyTextEditor::endEditSession()
{
    mw_InPlaceEditor::endEditSession();
    mUndoPlacement.reset();
}

void mw_BodyTextEditor::completeOrderingOut()
{
    // Jumping to its end finishes the turn, which gives the site back its look.
    if (mAnimation && mAnimation->state() == QAbstractAnimation::Running)
        mAnimation->setCurrentTime(mAnimation->totalDuration());
}

void mw_BodyTextEditor::deactivate()
{
    endEditSession();
    performOrderOut();
}

void mw_BodyTextEditor::registerPlacementUndo()
{
    // Only a session that changed the placement leaves a step behind for it.
    if (!mUndoPlacement || !site() || !site()->placement())
        return;
    Placement current = site()->placement()->placement();
    if (mTurnedUpright)
        current.baselineAngle = Calclib::Angle(mOriginalRotation);
    if (current != mUndoPlacement->placement())
        site()->registerUndoWithOldPlacement(mUndoPlacement);
}

void mw_BodyTextEditor::editViewWillResignFirstResponder()
{
    if (siteUndoManager() && mUndoPlacement)
        registerPlacementUndo();
}

void mw_BodyTextEditor::editViewDidResignFirstResponder()
{
    if (isInEditSession())
        deactivate();
}

void mw_BodyTextEditor::onFocusLost()
{
    if (!isInEditSession() || !mView)
        return;
    {
        // Placement and text undo as one step.
        const pf::UndoGroup group(siteUndoManager(), pf::StringTable::commandName("Edit Text"));
        editViewWillResignFirstResponder();
        mView->commitText();
        mView->document()->clearUndoRedoStacks();
        deactivate();
    }
    editViewDidResignFirstResponder();
}

bool mw_BodyTextEditor::commitEditingContent()
{
    if (!isInEditSession() || !mView)
        return true;
    const pf::UndoGroup group(siteUndoManager(), pf::StringTable::commandName("Edit Text"));
    registerPlacementUndo();
    mView->commitText();
    mView->document()->clearUndoRedoStacks();
    return true;
}

void mw_BodyTextEditor::discardEditingContent()
{
    if (!isInEditSession() || !mView)
        return;
    mView->discardText();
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

void mw_BodyTextEditor::animateRotation(double to, void (mw_BodyTextEditor::*start)(),
                                        void (mw_BodyTextEditor::*end)())
{
    // A turn still running ends first, its last step included.
    if (mAnimation) {
        QPropertyAnimation* running = mAnimation;
        mAnimation = nullptr;
        running->stop();
        emit running->finished();
        running->deleteLater();
    }
    if (!animationsEnabled()) {
        (this->*start)();
        mView->setFrameRotation(to);
        (this->*end)();
        return;
    }
    auto* animation = new QPropertyAnimation(mView, "frameRotation", this);
    animation->setDuration(kRotationAnimationMs);
    animation->setStartValue(mView->frameRotation());
    animation->setEndValue(to);
    connect(animation, &QPropertyAnimation::finished, this, [this, animation, end] {
        if (mAnimation == animation) {
            mAnimation = nullptr;
            animation->deleteLater();
        }
        if (mView)
            (this->*end)();
    });
    mAnimation = animation;
    (this->*start)();
    animation->start();
}

void mw_BodyTextEditor::performOrderIn()
{
    if (!mView) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    animateRotation(uprightRotationFor(siteRotationInDegrees()), &mw_BodyTextEditor::viewWillOrderIn,
                    &mw_BodyTextEditor::viewDidOrderIn);
}

void mw_BodyTextEditor::performOrderOut()
{
    if (!mView) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    mOrderingOut = true;
    animateRotation(double(mOriginalRotation) * 360.0 / 65536.0, &mw_BodyTextEditor::viewWillOrderOut,
                    &mw_BodyTextEditor::viewDidOrderOut);
}

void mw_BodyTextEditor::viewWillOrderIn()
{
    mSiteChanged = true;
    setSitePlacementPresentation(mw_Placement::kHidden);
    setSiteHiddenStatus(true);
}

void mw_BodyTextEditor::viewDidOrderIn()
{
    if (mOrderingOut)
        return;
    mOriginalRotation = siteRotation();
    setSiteRotation(0);
    mTurnedUpright = true;
    setSitePlacementPresentation(mw_Placement::kDashed);
    if (mWindow) {
        mEditPanelController = new mw_BodyTextEditPanelController(mView, mWindow);
        mEditPanelController->showTextEditTools();
    }
    if (!mView) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    connect(mView, &mw_BodyTextEditorView::textHeightChanged, this,
            &mw_BodyTextEditor::onViewFrameVerticallyResizeChange);
    mWatchingGrowth = true;
}

void mw_BodyTextEditor::viewWillOrderOut()
{
    if (mView && mWatchingGrowth)
        disconnect(mView, &mw_BodyTextEditorView::textHeightChanged, this,
                   &mw_BodyTextEditor::onViewFrameVerticallyResizeChange);
    mWatchingGrowth = false;
    if (mEditPanelController) {
        mEditPanelController->hideTextEditTools();
        mEditPanelController = nullptr;
    }
}

void mw_BodyTextEditor::restoreSiteLook()
{
    if (mTurnedUpright)
        setSiteRotation(mOriginalRotation);
    mTurnedUpright = false;
    if (mSiteChanged) {
        setSitePlacementPresentation(mw_Placement::kSolid);
        setSiteHiddenStatus(false);
    }
    mSiteChanged = false;
}

void mw_BodyTextEditor::viewDidOrderOut()
{
    restoreSiteLook();
    if (mView) {
        mView->setSite(nullptr);
        mView->hide();
        mView->deleteLater();
        mView = nullptr;
    }
    finish();
}

// Growth

bool mw_BodyTextEditor::grownPlacement(Placement& record, double height)
{
    const Placement before = record;
    // Whole units, rounded up: a box a fraction short of its text would lose the last line.
    const float h = float(std::ceil(std::clamp(height, 0.0, 65535.0)));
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
        if (int(Calclib::ArcPlacementOutsideRadius(record)) <= int(record.breadth) + kMinArcInnerRadius)
            record = before;
        return true;
    default:
        return false;
    }
}

void mw_BodyTextEditor::onViewFrameVerticallyResizeChange()
{
    if (!mView || !site() || !site()->placement() || !site()->panel()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    Placement record = site()->placement()->placement();
    if (!grownPlacement(record, mView->textHeight())) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    const UndoSuspended quiet(*this);
    site()->placement()->setPlacement(record);
}
