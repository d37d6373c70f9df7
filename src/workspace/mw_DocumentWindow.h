#pragma once

#include <span>

#include "workspace/WorkspaceCommands.h"

class QMainWindow;
class mw_Document;
namespace pf {
class ActionValidator;
class DocumentController;
class Responder;
} // namespace pf

// The document window as the program assembles it: made for a document, then given its menus and the
// command tables of every layer. The program knows the window only through this, as the editors know
// it only through mw_EditorHost.
class mw_DocumentWindow
{
public:
    // The window of the document: the one prepared ahead for the same controller, else a new one.
    static mw_DocumentWindow* make(mw_Document& document, pf::DocumentController* controller);
    // Builds the next window ahead, while a document is read or the project chooser shows.
    static void prepare(pf::DocumentController* controller);
    // Touches the memory a new window's buffers take, so that the first window reuses mapped pages.
    static void warmMemory();

    [[nodiscard]] virtual mw_Document* document() const = 0;
    [[nodiscard]] virtual QMainWindow& mainWindow() = 0;
    // The window's place in the responder chain, and what validates its menu items.
    [[nodiscard]] virtual pf::Responder& responder() = 0;
    [[nodiscard]] virtual pf::ActionValidator& validator() = 0;
    // Registers rows of commands the window performs, enabled by what holds in the window.
    virtual void addCommands(std::span<const WindowCommand> rows) = 0;

protected:
    ~mw_DocumentWindow() = default;
};
