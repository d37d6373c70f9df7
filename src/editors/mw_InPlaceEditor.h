#pragma once

#include <functional>
#include <memory>

#include <QObject>
#include <QPointer>

#include "document/mw_Document.h"
#include "document/mw_Editor.h"

class mw_Site;

namespace pf {
class UndoManager;
}

// What every in-place editor shares. The document window lays an editor over one site of the current
// panel; the person works on it there, and when editing ends the result goes back into the site as one
// undoable change.
//
// Session: beginEditSession() announces the editor to its document (which first commits every other
// open edit, so one edit runs at a time) and saves what the session starts from; endEditSession()
// announces the end, registers the session's own undo where the kind has one and forgets the saved
// state. Every other change an editor makes to its site (turning it upright, hiding it, dashing its
// outline, growing it) happens with undo registration off, inside UndoSuspended, so that only the
// session's undo reaches the document's history.
//
// Life: the creator hands the editor to the window (its QObject parent) and keeps no pointer; the
// editor deletes itself (deleteLater) once it has ordered its view out, and emits finished() just
// before. Main thread only.
class mw_InPlaceEditor : public QObject, public mw_Editor
{
    Q_OBJECT

public:
    // `document` receives the announcements; `site` is the edited site (held for the session).
    mw_InPlaceEditor(mw_Document* document, std::shared_ptr<mw_Site> site, QObject* parent = nullptr);
    ~mw_InPlaceEditor() override;

    [[nodiscard]] mw_Document* document() const { return mDocument; }
    [[nodiscard]] const std::shared_ptr<mw_Site>& site() const { return mSite; }
    [[nodiscard]] bool isInEditSession() const { return mIsInEditSession; }

    // Whether order in and out animate. On by default; off makes them run their steps at once (tests
    // and offscreen runs turn it off for every editor made after).
    [[nodiscard]] static bool animationsEnabledByDefault();
    static void setAnimationsEnabledByDefault(bool enabled);
    [[nodiscard]] bool animationsEnabled() const { return mAnimationsEnabled; }

    // Site access for editors that show the site turned upright under a copy; none of it is recorded for
    // undo. The rotation is in 1/65536 turn, and in degrees the way the view turns.
    [[nodiscard]] float siteRotation() const;
    void setSiteRotation(float rotation);
    [[nodiscard]] float siteRotationInDegrees() const;
    void setSitePlacementPresentation(int presentation);
    void setSiteHiddenStatus(bool hidden);

    // The frame rotation the view turns to when ordering in: the nearer of 0 and 360 degrees.
    [[nodiscard]] static double uprightRotationFor(double siteDegrees);

    virtual void beginEditSession();
    virtual void endEditSession();

    // The editor's work goes into the site (or is dropped), then an editor that owns a view deactivates.
    // Commit answers whether the edit could be taken over.
    bool commitEditing() override;
    void discardEditing() override;
    // Ends the session and orders the editor out.
    virtual void deactivate() = 0;

    // The undo manager of the site's document; null outside a document.
    [[nodiscard]] pf::UndoManager* siteUndoManager() const;

    // Undo registration on the site's document is off for the guard's scope.
    class UndoSuspended
    {
    public:
        explicit UndoSuspended(const mw_InPlaceEditor& editor);
        ~UndoSuspended();
        UndoSuspended(const UndoSuspended&) = delete;
        UndoSuspended& operator=(const UndoSuspended&) = delete;

    private:
        pf::UndoManager* mManager;
    };

signals:
    void editSessionBegan();
    void editSessionEnded();
    // The editor is done and will be deleted when control returns to the event loop.
    void finished();

protected:
    // What commitEditing and discardEditing do with the kind's own work before deactivating.
    virtual bool commitEditingContent() { return true; }
    // Ends a turn back that deactivating started, at once: whoever committed (a save) must find the site
    // with its own look again, not hidden or upright for editing.
    virtual void completeOrderingOut() {}
    virtual void discardEditingContent() {}
    // Kinds call this when their view has ordered out: the editor is finished.
    void finish();

private:
    void unregister();

    QPointer<mw_Document> mDocument;
    std::shared_ptr<mw_Site> mSite;
    bool mIsInEditSession = false;
    bool mAnimationsEnabled;
    bool mFinished = false;
    // Known to the document from the start of the edit until the editor has finished.
    bool mRegistered = false;
};
