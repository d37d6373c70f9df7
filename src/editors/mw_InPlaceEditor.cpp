#include "editors/mw_InPlaceEditor.h"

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
    if (mIsInEditSession && mDocument)
        mDocument->objectDidEndEditing(this);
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
    }
    mIsInEditSession = true;
    emit editSessionBegan();
}

void mw_InPlaceEditor::endEditSession()
{
    if (!mIsInEditSession)
        return;
    mIsInEditSession = false;
    if (mDocument)
        mDocument->objectDidEndEditing(this);
    emit editSessionEnded();
}

bool mw_InPlaceEditor::commitEditing()
{
    const bool committed = commitEditingContent();
    if (mIsInEditSession) {
        deactivate();
        completeOrderingOut();
    }
    return committed;
}

void mw_InPlaceEditor::discardEditing()
{
    discardEditingContent();
    if (mIsInEditSession)
        deactivate();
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
