#include "editors/mw_InPlaceEditor.h"

#include <cmath>
#include <utility>

#include "document/mw_Document.h"
#include "document/mw_Placement.h"
#include "document/mw_Site.h"
#include "foundation/CReportError.h"
#include "platform/UndoManager.h"

namespace {

bool sAnimationsEnabledByDefault = true;

} // namespace

mw_InPlaceEditor::mw_InPlaceEditor(mw_Document* document, std::shared_ptr<mw_Site> site, QObject* parent)
    : QObject(parent), mDocument(document), mSite(std::move(site)),
      mAnimationsEnabled(sAnimationsEnabledByDefault)
{}

mw_InPlaceEditor::~mw_InPlaceEditor()
{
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
