#pragma once

#include <QString>
#include <QVariant>

class QWidget;
class mw_Document;
class mw_SiteSelection;
class mw_WorkspaceView;
class mw_ZoomScrollView;

// What an in-place editor needs of the window it edits in, and all it may use of it: the document, the
// page view and the scroll view it lies in, the selection, the window as the parent of the editor's
// panels, and the window's commands. The document window implements it.
class mw_EditorHost
{
public:
    [[nodiscard]] virtual mw_Document* document() const = 0;
    [[nodiscard]] virtual mw_ZoomScrollView* scrollView() const = 0;
    [[nodiscard]] virtual mw_WorkspaceView& workspaceView() = 0;
    [[nodiscard]] virtual mw_SiteSelection& selection() = 0;
    // The window itself: the parent of the editor's panels and dialogs.
    [[nodiscard]] virtual QWidget* hostWindow() = 0;
    // Sends the window one of its commands; false when nothing answers it.
    virtual bool performWindowAction(const QString& action, const QVariant& argument = {}) = 0;

protected:
    ~mw_EditorHost() = default;
};
