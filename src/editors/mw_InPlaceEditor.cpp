#include "editors/mw_InPlaceEditor.h"

#include <cmath>
#include <utility>

#include <QApplication>
#include <QPropertyAnimation>
#include <QWidget>

#include "document/mw_Document.h"
#include "document/mw_Placement.h"
#include "document/mw_Site.h"
#include "editors/mw_PanelToViewport.h"
#include "editors/mw_SiteOverlay.h"
#include "foundation/CReportError.h"
#include "platform/UndoManager.h"
#include "workspace/mw_EditorHost.h"
#include "workspace/mw_WorkspaceView.h"
#include "workspace/mw_ZoomScrollView.h"

namespace {

bool sAnimationsEnabledByDefault = true;
constexpr int kRotationAnimationMs = 250;

} // namespace

mw_InPlaceEditor::mw_InPlaceEditor(mw_Document* document, std::shared_ptr<mw_Site> site, QObject* parent)
    : QObject(parent), mDocument(document), mSite(std::move(site)),
      mAnimationsEnabled(sAnimationsEnabledByDefault)
{}

mw_InPlaceEditor::~mw_InPlaceEditor()
{
    // An editor freed before its view ordered out still gives the site back its look.
    stopTurning();
    restoreSiteLook();
    if (mEditView) {
        // The kind's part is gone: nothing the view says on its way may reach it.
        disconnect(mEditView, nullptr, this, nullptr);
        delete mEditView;
    }
    // Never leave a dangling registration behind, whatever road ended the editor.
    unregister();
}

bool mw_InPlaceEditor::animationsEnabledByDefault()
{
    return sAnimationsEnabledByDefault;
}

void mw_InPlaceEditor::setAnimationsEnabledByDefault(bool enabled)
{
    sAnimationsEnabledByDefault = enabled;
}

void mw_InPlaceEditor::beginEditSession()
{
    if (mIsInEditSession) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    if (mDocument) {
        // Starting an edit ends every other one of the document.
        mDocument->commitEditing();
        mDocument->objectDidBeginEditing(this);
        mRegistered = true;
    }
    mIsInEditSession = true;
    emit editSessionBegan();
}

void mw_InPlaceEditor::endEditSession()
{
    if (!mIsInEditSession)
        return;
    mIsInEditSession = false;
    // The editor stays known to its document until it has finished: a save meanwhile must be able to
    // end its turn back first.
    emit editSessionEnded();
}

bool mw_InPlaceEditor::commitEditing()
{
    if (!mIsInEditSession) {
        // An edit that has ended may still be turning back.
        completeOrderingOut();
        return true;
    }
    const bool committed = commitEditingContent();
    deactivate();
    completeOrderingOut();
    return committed;
}

void mw_InPlaceEditor::discardEditing()
{
    if (!mIsInEditSession) {
        completeOrderingOut();
        return;
    }
    discardEditingContent();
    deactivate();
}

void mw_InPlaceEditor::editViewDidResignFirstResponder()
{
    if (isInEditSession())
        deactivate();
}

void mw_InPlaceEditor::unregister()
{
    if (std::exchange(mRegistered, false) && mDocument)
        mDocument->objectDidEndEditing(this);
}

pf::UndoManager* mw_InPlaceEditor::siteUndoManager() const
{
    return mSite ? mSite->undoManager() : nullptr;
}

float mw_InPlaceEditor::siteRotation() const
{
    return site() && site()->placement() ? float(site()->placement()->baselineAngle()) : 0.0f;
}

void mw_InPlaceEditor::setSiteRotation(float rotation)
{
    if (!site() || !site()->placement())
        return;
    const UndoSuspended quiet(*this);
    site()->placement()->setBaselineAngle(rotation);
}

float mw_InPlaceEditor::siteRotationInDegrees() const
{
    if (!site() || !site()->placement())
        return 0;
    return float(std::fmod(360.0 - site()->placement()->rotationAngleInDegrees(), 360.0));
}

void mw_InPlaceEditor::setSitePlacementPresentation(int presentation)
{
    if (!site() || !site()->placement())
        return;
    const UndoSuspended quiet(*this);
    site()->placement()->setPresentation(presentation);
}

void mw_InPlaceEditor::setSiteHiddenStatus(bool hidden)
{
    if (!site())
        return;
    const UndoSuspended quiet(*this);
    site()->setHidden(hidden);
}

double mw_InPlaceEditor::uprightRotationFor(double siteDegrees)
{
    return siteDegrees > 180 ? 360 : 0;
}

void mw_InPlaceEditor::followWindow(mw_EditorHost& window, const std::function<void()>& follow)
{
    connect(window.scrollView(), &mw_ZoomScrollView::viewTransformChanged, this, follow);
    connect(&window.workspaceView(), &mw_WorkspaceView::frameSizeChanged, this, follow);
}

// A view laid over the site

bool mw_InPlaceEditor::canLayViewOver(const mw_EditorHost* window) const
{
    if (!window || !window->scrollView() || !site() || !site()->panel() || !site()->placement()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    return true;
}

void mw_InPlaceEditor::layViewOver(mw_EditorHost* window, QWidget* view)
{
    mEditWindow = window;
    mEditHostWindow = window->hostWindow();
    mEditView = view;
    mOverlay = dynamic_cast<mw_SiteOverlay*>(view);
    if (!mOverlay)
        CReportError::ReportError(__FILE__, __LINE__);
    followWindow(*window, [this] {
        if (mEditView && editWindow())
            placeView();
    });
    // Another page shown, or the document closing: the edit is taken over first.
    if (mw_Document* host = document())
        connect(host, &mw_Document::currentPanelChanged, this, [this] { commitEditing(); });
    beginEditSession();
    performOrderIn();
}

QWidget* mw_InPlaceEditor::editView() const
{
    return mEditView;
}

mw_EditorHost* mw_InPlaceEditor::editWindow() const
{
    return mEditHostWindow ? mEditWindow : nullptr;
}

mw_SiteOverlay* mw_InPlaceEditor::liveOverlay() const
{
    return mEditView ? mOverlay : nullptr;
}

void mw_InPlaceEditor::placeView()
{
    if (mw_SiteOverlay* overlay = liveOverlay())
        overlay->setPanelToParent(panelToViewport(*mEditWindow));
}

void mw_InPlaceEditor::orderOutView()
{
    endEditSession();
    performOrderOut();
}

void mw_InPlaceEditor::completeOrderingOut()
{
    // Jumping to its end finishes the turn, which gives the site back its look.
    if (mAnimation && mAnimation->state() == QAbstractAnimation::Running)
        mAnimation->setCurrentTime(mAnimation->totalDuration());
}

void mw_InPlaceEditor::stopTurning()
{
    if (mAnimation)
        mAnimation->stop();
}

void mw_InPlaceEditor::animateRotation(double to, void (mw_InPlaceEditor::*start)(),
                                       void (mw_InPlaceEditor::*end)())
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
        liveOverlay()->setFrameRotation(to);
        (this->*end)();
        return;
    }
    auto* animation = new QPropertyAnimation(mEditView, "frameRotation", this);
    animation->setDuration(kRotationAnimationMs);
    animation->setStartValue(liveOverlay()->frameRotation());
    animation->setEndValue(to);
    connect(animation, &QPropertyAnimation::finished, this, [this, animation, end] {
        if (mAnimation == animation) {
            mAnimation = nullptr;
            animation->deleteLater();
        }
        if (mEditView)
            (this->*end)();
    });
    mAnimation = animation;
    (this->*start)();
    animation->start();
}

void mw_InPlaceEditor::performOrderIn()
{
    if (!liveOverlay()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    animateRotation(uprightRotationFor(siteRotationInDegrees()), &mw_InPlaceEditor::hideSiteForTurn,
                    &mw_InPlaceEditor::turnedUpright);
}

void mw_InPlaceEditor::performOrderOut()
{
    if (!liveOverlay()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    // Ending before the view stood upright: it turns back from where it is to the site's own angle.
    const double back =
        mTurnedUpright ? double(mOriginalRotation) * 360.0 / 65536.0 : siteRotationInDegrees();
    mOrderingOut = true;
    animateRotation(back, &mw_InPlaceEditor::viewWillOrderOut, &mw_InPlaceEditor::turnedBack);
}

void mw_InPlaceEditor::hideSiteForTurn()
{
    mSiteChanged = true;
    setSitePlacementPresentation(mw_Placement::kHidden);
    setSiteHiddenStatus(true);
}

void mw_InPlaceEditor::turnedUpright()
{
    if (mOrderingOut)
        return;
    mOriginalRotation = siteRotation();
    setSiteRotation(0);
    mTurnedUpright = true;
    setSitePlacementPresentation(mw_Placement::kDashed);
    viewDidOrderIn();
}

void mw_InPlaceEditor::restoreSiteLook()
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

void mw_InPlaceEditor::turnedBack()
{
    restoreSiteLook();
    if (mEditView) {
        viewDidOrderOut();
        // The page takes the keyboard back from the view that held it; hidden, the view would hand it to
        // the next widget of the window, and the arrows would no longer move the selection.
        const QWidget* focus = QApplication::focusWidget();
        if (focus && (focus == mEditView || mEditView->isAncestorOf(focus)))
            if (mw_EditorHost* host = editWindow(); host && host->scrollView())
                host->scrollView()->setFocus(Qt::OtherFocusReason);
        mEditView->hide();
        mEditView->deleteLater();
        mEditView = nullptr;
        mOverlay = nullptr;
    }
    finish();
}

void mw_InPlaceEditor::finish()
{
    if (mFinished)
        return;
    mFinished = true;
    unregister();
    emit finished();
    deleteLater();
}

mw_InPlaceEditor::UndoSuspended::UndoSuspended(const mw_InPlaceEditor& editor)
    : mManager(editor.siteUndoManager())
{
    if (mManager)
        mManager->disableUndoRegistration();
}

mw_InPlaceEditor::UndoSuspended::~UndoSuspended()
{
    if (mManager)
        mManager->enableUndoRegistration();
}
