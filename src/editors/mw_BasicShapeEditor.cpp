/*
 * Runs one in-place edit of a basic shape: activateInView builds the overlay view, gives it the
 * site and hands it to the base class to lay over the page. The panel is made in viewDidOrderIn
 * and let go in viewWillOrderOut, while the view still holds its site. The view gives the site up
 * last, in viewDidOrderOut.
 */
#include "editors/mw_BasicShapeEditor.h"

#include "document/mw_SiteBasicShape.h"
#include "editors/mw_BasicShapeEditPanelController.h"
#include "editors/mw_BasicShapeEditorView.h"
#include "editors/mw_PanelToViewport.h"
#include "workspace/mw_EditorHost.h"
#include "workspace/mw_ZoomScrollView.h"

mw_BasicShapeEditor::mw_BasicShapeEditor(mw_Document* document, std::shared_ptr<mw_SiteBasicShape> site,
                                         QObject* parent)
    : mw_InPlaceEditor(document, std::move(site), parent)
{}

mw_BasicShapeEditor::~mw_BasicShapeEditor()
{
    // Once the base destructor runs, this class's overrides are out of reach, so an open session
    // has to end here.
    if (isInEditSession())
        endEditSession();
    if (mEditPanelController)
        mEditPanelController->hideEditToolsAnimated(false);
}

mw_BasicShapeEditorView* mw_BasicShapeEditor::view() const
{
    return static_cast<mw_BasicShapeEditorView*>(editView());
}

mw_SiteBasicShape* mw_BasicShapeEditor::basicShapeSite() const
{
    return static_cast<mw_SiteBasicShape*>(site().get());
}

// Starting and ending

bool mw_BasicShapeEditor::activateInView(mw_EditorHost* window)
{
    if (!canLayViewOver(window))
        return false;
    auto* view = new mw_BasicShapeEditorView(window->scrollView()->viewport());
    connect(view, &mw_BasicShapeEditorView::focusLost, this,
            &mw_BasicShapeEditor::editViewDidResignFirstResponder);
    view->setPanelToParent(panelToViewport(*window));
    // The copy and the panel start from the shape as the page shows it.
    basicShapeSite()->takeStyleAsDrawn();
    // setSite copies the colours and thickness into the copy at once, so the style must be settled
    // before it.
    view->setSite(site());
    view->show();
    view->raise();
    view->focusShape();
    layViewOver(window, view);
    return true;
}

void mw_BasicShapeEditor::deactivate()
{
    orderOutView();
}

// Order in and out

void mw_BasicShapeEditor::viewDidOrderIn()
{
    if (editWindow() && view()) {
        mEditPanelController = new mw_BasicShapeEditPanelController(view(), editWindow()->hostWindow());
        mEditPanelController->showEditTools();
    }
}

void mw_BasicShapeEditor::viewWillOrderOut()
{
    if (mEditPanelController) {
        mEditPanelController->hideEditTools();
        // The panel finishes its fade without the editor.
        mEditPanelController = nullptr;
    }
}

void mw_BasicShapeEditor::viewDidOrderOut()
{
    view()->setSite(nullptr);
}
