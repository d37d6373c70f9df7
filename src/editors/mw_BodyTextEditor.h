#pragma once

#include <memory>

#include <QPointer>

#include "workspace/mw_EditorHost.h"

#include "editors/mw_BodyTextEditPanelController.h"
#include "editors/mw_BodyTextEditorView.h"
#include "editors/mw_InPlaceEditor.h"
#include "engine/core/Placement.h"

class mw_Placement;
class mw_SiteBodyText;

// Edits the formatted text of a body-text site in place. It lays its text view exactly over the site,
// turns the site upright for the session (the view turns there the shorter way), shows the floating
// format panel above it, lets the box grow and shrink with the text, and at the end writes the text
// into the site and registers one undo step ("Edit Text") that restores both the text and the
// placement the site had before.
//
// While the session runs the site is hidden (only the view shows the text), stored upright and outlined
// dashed; typing and format changes go to the text's own undo history, which is emptied at the end.
class mw_BodyTextEditor : public mw_InPlaceEditor
{
    Q_OBJECT

public:
    mw_BodyTextEditor(mw_Document* document, std::shared_ptr<mw_SiteBodyText> site,
                      QObject* parent = nullptr);
    ~mw_BodyTextEditor() override;

    // Starts editing over the window's page; false (reported) without a window, a site or a panel.
    bool activateInView(mw_EditorHost* window);
    void deactivate() override;

    void beginEditSession() override;
    void endEditSession() override;

    [[nodiscard]] mw_BodyTextEditorView* view() const;
    // The window the editor works in; null before activation.
    [[nodiscard]] mw_EditorHost* window() const { return editWindow(); }
    [[nodiscard]] mw_BodyTextEditPanelController* editPanelController() const { return mEditPanelController; }
    [[nodiscard]] std::shared_ptr<mw_Placement> undoPlacement() const { return mUndoPlacement; }
    [[nodiscard]] mw_SiteBodyText* bodyTextSite() const;

    // The record after the text's height became `height` (panel units): the box keeps its top edge and
    // grows or shrinks at the bottom. An arc whose inner radius would fall to 10 units or less keeps
    // its record; false for a record of another type (nothing may be written).
    [[nodiscard]] static bool grownPlacement(Placement& record, double height);

    // The person's click elsewhere: the placement's undo is registered before editing ends.
    void editViewWillResignFirstResponder();

protected:
    // The view kind and its set-up: the hooks of editors built on this one.
    [[nodiscard]] virtual mw_BodyTextEditorView* createEditorView(QWidget* parent);
    virtual void configureEditorView(mw_BodyTextEditorView* view);

    bool commitEditingContent() override;
    void discardEditingContent() override;

    void viewDidOrderIn() override;
    void viewWillOrderOut() override;
    void viewDidOrderOut() override;

private:
    void onViewFrameVerticallyResizeChange();
    void onFocusLost();
    void restoreUndoPlacement();
    void registerPlacementUndo();

    QPointer<mw_BodyTextEditPanelController> mEditPanelController;
    std::shared_ptr<mw_Placement> mUndoPlacement;
    bool mWatchingGrowth = false;
    bool mResizing = false;
    bool mResizeAgain = false;
};
