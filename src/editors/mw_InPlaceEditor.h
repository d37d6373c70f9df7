#pragma once

#include <functional>
#include <memory>

#include <QObject>
#include <QPointer>

#include "document/mw_Document.h"
#include "document/mw_Editor.h"

class QPropertyAnimation;
class QWidget;
class mw_Site;
class mw_SiteOverlay;
class mw_EditorHost;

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
// Editors that lay a view of their own over the site (the text and the basic-shape editors) turn it,
// by its frameRotation property in degrees, from the site's angle to upright when ordering in and back
// when ordering out. Meanwhile the site is hidden, then stored upright and outlined dashed; its look
// comes back once the view has turned back, or when the editor is freed.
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
    // The site's angle before the session stored it upright (1/65536 turn); 0 until then.
    [[nodiscard]] float originalRotation() const { return mOriginalRotation; }

    virtual void beginEditSession();
    virtual void endEditSession();

    // The editor's work goes into the site (or is dropped), then an editor that owns a view deactivates.
    // Commit answers whether the edit could be taken over.
    bool commitEditing() override;
    void discardEditing() override;
    // Ends the session and orders the editor out.
    virtual void deactivate() = 0;
    // The editing view lost the keyboard focus: the session ends.
    void editViewDidResignFirstResponder();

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
    virtual void completeOrderingOut();
    virtual void discardEditingContent() {}
    // Kinds call this when their view has ordered out: the editor is finished.
    void finish();

    // Calls `follow` whenever the window's page view scrolls, zooms or changes its size.
    void followWindow(mw_EditorHost& window, const std::function<void()>& follow);

    // The view laid over the site. False (reported) without a window showing a page, or without a site
    // on a panel with a placement.
    [[nodiscard]] bool canLayViewOver(const mw_EditorHost* window) const;
    // Takes over the view (an mw_SiteOverlay), shown and placed: it follows the window's scrolling, zoom
    // and size, another page shown commits the edit; then the session begins and the view turns
    // upright. The view is deleted once it has turned back, or with the editor.
    void layViewOver(mw_EditorHost* window, QWidget* view);
    [[nodiscard]] QWidget* editView() const;
    [[nodiscard]] mw_EditorHost* editWindow() const;
    // Whether the site is stored upright for the session.
    [[nodiscard]] bool isTurnedUpright() const { return mTurnedUpright; }
    // Ends the session and turns the view back.
    void orderOutView();

    // The kind's steps: the site is stored upright; the view is about to turn back; it is back (before
    // it is deleted).
    virtual void viewDidOrderIn() {}
    virtual void viewWillOrderOut() {}
    virtual void viewDidOrderOut() {}

private:
    void unregister();
    // The turning side of the view while the view is there.
    [[nodiscard]] mw_SiteOverlay* liveOverlay() const;
    void placeView();
    void performOrderIn();
    void performOrderOut();
    // Stops a running turn where it is (the destructor gives the site its look back).
    void stopTurning();
    void animateRotation(double to, void (mw_InPlaceEditor::*start)(), void (mw_InPlaceEditor::*end)());
    void hideSiteForTurn();
    void turnedUpright();
    void turnedBack();
    // Gives the site back its angle, outline and visibility.
    void restoreSiteLook();

    QPointer<mw_Document> mDocument;
    std::shared_ptr<mw_Site> mSite;
    bool mIsInEditSession = false;
    bool mAnimationsEnabled;
    bool mFinished = false;
    // Known to the document from the start of the edit until the editor has finished.
    bool mRegistered = false;

    // The window edited in, while it lives.
    mw_EditorHost* mEditWindow = nullptr;
    QPointer<QWidget> mEditHostWindow;
    QPointer<QWidget> mEditView;
    // The view's side that turns; valid while the view is.
    mw_SiteOverlay* mOverlay = nullptr;
    QPointer<QPropertyAnimation> mAnimation;
    float mOriginalRotation = 0;
    // The site was hidden and dashed for the session; turned upright as well.
    bool mSiteChanged = false;
    bool mTurnedUpright = false;
    bool mOrderingOut = false;
};
