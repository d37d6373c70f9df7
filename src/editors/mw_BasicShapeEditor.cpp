#include "editors/mw_BasicShapeEditor.h"

#include <cmath>

#include <QPropertyAnimation>

#include "document/mw_Document.h"
#include "document/mw_Placement.h"
#include "document/mw_SiteBasicShape.h"
#include "editors/mw_BasicShapeEditPanelController.h"
#include "editors/mw_BasicShapeEditorView.h"
#include "editors/mw_PanelToViewport.h"
#include "foundation/CReportError.h"
#include "workspace/mw_WindowController.h"
#include "workspace/mw_ZoomScrollView.h"

namespace {

constexpr int kRotationAnimationMs = 250;

} // namespace

mw_BasicShapeEditor::mw_BasicShapeEditor(mw_Document* document, std::shared_ptr<mw_SiteBasicShape> site,
                                         QObject* parent)
    : mw_InPlaceEditor(document, std::move(site), parent)
{}

mw_BasicShapeEditor::~mw_BasicShapeEditor()
{
    // An editor freed before its view ordered out still gives the site back its look.
    if (mAnimation)
        mAnimation->stop();
    if (isInEditSession())
        endEditSession();
    if (mEditPanelController)
        mEditPanelController->hideEditToolsAnimated(false);
    restoreSiteLook();
    delete mView;
}

mw_SiteBasicShape* mw_BasicShapeEditor::basicShapeSite() const
{
    return static_cast<mw_SiteBasicShape*>(site().get());
}

// Starting and ending

bool mw_BasicShapeEditor::activateInView(mw_WindowController* window)
{
    if (!window || !window->scrollView() || !site() || !site()->panel() || !site()->placement()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    mWindow = window;
    auto* view = new mw_BasicShapeEditorView(window->scrollView()->viewport());
    mView = view;
    connect(view, &mw_BasicShapeEditorView::focusLost, this,
            &mw_BasicShapeEditor::editViewDidResignFirstResponder);
    view->setPanelToParent(panelToViewport(*window));
    view->setSite(site());
    view->show();
    view->raise();
    view->focusShape();
    followWindow();
    beginEditSession();
    performOrderIn();
    return true;
}

void mw_BasicShapeEditor::followWindow()
{
    const auto follow = [this] {
        if (mView && mWindow)
            mView->setPanelToParent(panelToViewport(*mWindow));
    };
    connect(mWindow->scrollView(), &mw_ZoomScrollView::viewTransformChanged, this, follow);
    connect(&mWindow->workspaceView(), &mw_WorkspaceView::frameSizeChanged, this, follow);
    // Another page shown, or the document closing: the edit ends first.
    if (mw_Document* host = document())
        connect(host, &mw_Document::currentPanelChanged, this, [this] { commitEditing(); });
}

void mw_BasicShapeEditor::completeOrderingOut()
{
    // Jumping to its end finishes the turn, which gives the site back its look.
    if (mAnimation && mAnimation->state() == QAbstractAnimation::Running)
        mAnimation->setCurrentTime(mAnimation->totalDuration());
}

void mw_BasicShapeEditor::deactivate()
{
    endEditSession();
    performOrderOut();
}

void mw_BasicShapeEditor::editViewDidResignFirstResponder()
{
    if (isInEditSession())
        deactivate();
}

// Order in and out

void mw_BasicShapeEditor::animateRotation(double to, void (mw_BasicShapeEditor::*start)(),
                                          void (mw_BasicShapeEditor::*end)())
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

void mw_BasicShapeEditor::performOrderIn()
{
    if (!mView) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    animateRotation(uprightRotationFor(siteRotationInDegrees()), &mw_BasicShapeEditor::viewWillOrderIn,
                    &mw_BasicShapeEditor::viewDidOrderIn);
}

void mw_BasicShapeEditor::performOrderOut()
{
    if (!mView) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    // Ending before the shape stood upright: it turns back from where it is to the site's own angle.
    const double back =
        mTurnedUpright ? double(mOriginalRotation) * 360.0 / 65536.0 : siteRotationInDegrees();
    mOrderingOut = true;
    animateRotation(back, &mw_BasicShapeEditor::viewWillOrderOut, &mw_BasicShapeEditor::viewDidOrderOut);
}

void mw_BasicShapeEditor::viewWillOrderIn()
{
    mSiteChanged = true;
    setSitePlacementPresentation(mw_Placement::kHidden);
    setSiteHiddenStatus(true);
}

void mw_BasicShapeEditor::viewDidOrderIn()
{
    if (mOrderingOut)
        return;
    mOriginalRotation = siteRotation();
    setSiteRotation(0);
    mTurnedUpright = true;
    setSitePlacementPresentation(mw_Placement::kDashed);
    if (mWindow && mView) {
        mEditPanelController = new mw_BasicShapeEditPanelController(mView, mWindow);
        mEditPanelController->showEditTools();
    }
}

void mw_BasicShapeEditor::viewWillOrderOut()
{
    if (mEditPanelController) {
        mEditPanelController->hideEditTools();
        mEditPanelController = nullptr;
    }
}

void mw_BasicShapeEditor::restoreSiteLook()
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

void mw_BasicShapeEditor::viewDidOrderOut()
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
