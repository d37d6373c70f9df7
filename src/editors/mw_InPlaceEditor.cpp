#include "editors/mw_InPlaceEditor.h"

#include <utility>

#include "document/mw_Document.h"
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
