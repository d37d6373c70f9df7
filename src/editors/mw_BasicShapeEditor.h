#pragma once

#include <memory>

#include <QPointer>

#include "editors/mw_BasicShapeEditPanelController.h"
#include "editors/mw_BasicShapeEditorView.h"
#include "editors/mw_InPlaceEditor.h"

class mw_SiteBasicShape;
class mw_EditorHost;

// Edits a basic shape in place: lays a copy of the shape over the site, turns it upright (the shorter
// way), stores the site upright for the session and shows a small floating panel above it with the
// outline colour, the fill colour and the outline thickness. Every change in the panel goes straight
// into the real site, whose setters register their own undo steps; the editor's own changes to the site
// (angle, outline presentation, hidden) are never recorded.
//
// Editing ends when the view loses the keyboard focus (a click elsewhere), on commit or discard (there
// is nothing to take over or drop: the changes are in the site already), or when another edit starts.
class mw_BasicShapeEditor : public mw_InPlaceEditor
{
    Q_OBJECT

public:
    mw_BasicShapeEditor(mw_Document* document, std::shared_ptr<mw_SiteBasicShape> site,
                        QObject* parent = nullptr);
    ~mw_BasicShapeEditor() override;

    // Starts editing over the window's page; false (reported) without a window, a site or a panel.
    bool activateInView(mw_EditorHost* window);
    void deactivate() override;

    [[nodiscard]] mw_BasicShapeEditorView* view() const;
    [[nodiscard]] mw_BasicShapeEditPanelController* editPanelController() const
    {
        return mEditPanelController;
    }
    [[nodiscard]] mw_SiteBasicShape* basicShapeSite() const;

protected:
    void viewDidOrderIn() override;
    void viewWillOrderOut() override;
    void viewDidOrderOut() override;

private:
    QPointer<mw_BasicShapeEditPanelController> mEditPanelController;
};
