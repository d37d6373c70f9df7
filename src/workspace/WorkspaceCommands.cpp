/*
 * Joins the window's command tables into one list and registers command rows on a window together
 * with the conditions they depend on. workspaceCommands() builds the joined list once, and
 * addWindowCommands() works on a copy of the rows it is given, wrapping those that need a
 * selection so that open text is committed before they run. The conditions are worked out from the
 * window's present document and selection whenever they are asked for, not stored. Undo and redo
 * state no need for a selection, so they commit open text by themselves.
 */
#include "workspace/WorkspaceCommands.h"

#include <vector>

#include "document/mw_Document.h"
#include "platform/DocumentController.h"
#include "platform/UndoManager.h"
#include "workspace/mw_WindowController.h"
#include "workspace/uit_RulerGuideTracker.h"

namespace {

using Window = mw_WindowController;

// Read through the window each time: the window may outlive its document.
pf::UndoManager* undoManager(const Window& window)
{
    return window.document() ? window.document()->undoManager() : nullptr;
}

// Without a document or an undo manager the command is disabled and its title is empty; otherwise
// the title comes from the manager. validateRedo follows the same pattern.
void validateUndo(Window& window, pf::ActionState& state)
{
    pf::UndoManager* undo = undoManager(window);
    state.enabled = undo && undo->canUndo();
    state.title = undo ? undo->undoMenuItemTitle() : QString();
}

void validateRedo(Window& window, pf::ActionState& state)
{
    pf::UndoManager* undo = undoManager(window);
    state.enabled = undo && undo->canRedo();
    state.title = undo ? undo->redoMenuItemTitle() : QString();
}

// An editor still open ends first: the step undone may be the one it began from, which it would otherwise
// put back when it closes.
void undoOrRedo(Window& window, void (pf::UndoManager::*step)())
{
    // When the commit is refused, the step is dropped and the undo stack stays as it is.
    if (!window.document() || !window.document()->commitEditing())
        return;
    // The manager is fetched after the commit, so the step acts on the stack as the commit left
    // it, with any edit just ended already on it.
    if (pf::UndoManager* undo = undoManager(window))
        (undo->*step)();
}

// Handlers that use the document without a check, such as saveDocument:, state Need::Document and
// rely on it. The rows for new and open instead use a validator that disables them while the
// window has no document controller, which their handlers dereference.
std::span<const WindowCommand> windowCommands()
{
    using pf::Need;
    static const WindowCommand rows[] = {
        {"undo:", Need::Document, [](Window& w, const QVariant&) { undoOrRedo(w, &pf::UndoManager::undo); },
         validateUndo},
        {"redo:", Need::Document, [](Window& w, const QVariant&) { undoOrRedo(w, &pf::UndoManager::redo); },
         validateRedo},
        {"saveDocument:", Need::Document, [](Window& w, const QVariant&) { w.document()->save(); }},
        {"saveDocumentAs:", Need::Document, [](Window& w, const QVariant&) { w.document()->saveAs(); }},
        {"performClose:", {}, [](Window& w, const QVariant&) { w.close(); }},
        {"selectAll:", {}, [](Window& w, const QVariant&) { w.selection().selectAll(); }},
        {"deselectAll:", {}, [](Window& w, const QVariant&) { w.selection().deselectAll(); }},
        {"selectAllText:",
         {},
         [](Window& w, const QVariant&) { w.selection().selectAllOfType(mw_Site::kBodyText); }},
        {"selectAllGraphics:",
         {},
         [](Window& w, const QVariant&) { w.selection().selectAllOfType(mw_Site::kGraphic); }},
        {"selectAllHidden:", {}, [](Window& w, const QVariant&) { w.selection().selectAllHidden(); }},
        {"selectNextSite:",
         {},
         [](Window& w, const QVariant&) { w.selection().selectNextSite(); },
         [](Window& w, pf::ActionState& state) { state.enabled = w.selection().canSelectNextSite(); }},
        {"selectPreviousSite:",
         {},
         [](Window& w, const QVariant&) { w.selection().selectPreviousSite(); },
         [](Window& w, pf::ActionState& state) { state.enabled = w.selection().canSelectPreviousSite(); }},
        {"hideSelection:", Need::Selection,
         [](Window& w, const QVariant&) { w.selection().hideSelection(); }},
        {"unhideSelection:", Need::Selection,
         [](Window& w, const QVariant&) { w.selection().unhideSelection(); }},
        {"zoomActualSize:", {}, [](Window& w, const QVariant&) { w.setZoom(100); }},
        {"nextPanel:", Need::Document,
         [](Window& w, const QVariant&) { w.setNavigationIndex(w.navigationIndex() + 1); },
         [](Window& w, pf::ActionState& state) {
             // With three pages, index 1 allows the step since 2 < 3, while index 2 is the last
             // page and 3 < 3 disables it.
             state.enabled = w.navigationIndex() + 1 < w.document()->panels().size();
         }},
        {"prevPanel:",
         {},
         [](Window& w, const QVariant&) { w.setNavigationIndex(w.navigationIndex() - 1); },
         [](Window& w, pf::ActionState& state) {
             // Index 1 may step back to 0, and index 0 may not. kNotFound is ruled out by name,
             // because the test against 0 need not catch it.
             state.enabled = w.navigationIndex() != pf::kNotFound && w.navigationIndex() > 0;
         }},
        {"addRulerGuide:",
         {},
         [](Window& w, const QVariant& info) { w.rulerGuideTracker()->addRulerGuide(info); }},
        {"removeRulerGuide:",
         {},
         [](Window& w, const QVariant& info) { w.rulerGuideTracker()->removeRulerGuide(info); }},
        {"trackRulerGuide:",
         {},
         [](Window& w, const QVariant& info) { w.rulerGuideTracker()->trackRulerGuide(info); }},
        // The toolbar's document commands.
        {"newDocument:",
         {},
         [](Window& w, const QVariant&) { w.documentController()->newDocument(); },
         [](Window& w, pf::ActionState& state) { state.enabled = w.documentController() != nullptr; }},
        {"openDocument:",
         {},
         [](Window& w, const QVariant&) { w.documentController()->openDocumentsInteractively(); },
         [](Window& w, pf::ActionState& state) { state.enabled = w.documentController() != nullptr; }},
    };
    return rows;
}

} // namespace

std::span<const WindowCommand> workspaceCommands()
{
    // Built on the first call and kept for the life of the program, so the returned span stays
    // valid and later calls cost no copying. Rows keep the order of the tables listed here, and a
    // new table has to be added to this list to be included.
    static const std::vector<WindowCommand> all = [] {
        std::vector<WindowCommand> rows;
        for (const std::span<const WindowCommand> table :
             {windowCommands(), arrangeCommands(), insertCommands(), pageViewCommands(), editingCommands(),
              clipboardCommands(), dropCommands()})
            rows.insert(rows.end(), table.begin(), table.end());
        return rows;
    }();
    return all;
}

// Gives the set of needs the window meets right now. Calendar and MergeData can be set only along
// with Document, while Selection and TextSite depend on the selection alone.
pf::Needs windowConditions(const mw_WindowController& window)
{
    pf::Needs needs;
    if (const mw_Document* document = window.document()) {
        needs |= pf::Need::Document;
        if (document->isCalendar())
            needs |= pf::Need::Calendar;
        if (document->supportsMerge())
            needs |= pf::Need::MergeData;
    }
    const mw_SiteList selected = window.selection().selectedSites();
    if (!selected.empty()) {
        needs |= pf::Need::Selection;
        // Only the last site in the list decides: a graphic followed by a text box gives TextSite,
        // a text box followed by a graphic does not.
        if (selected.back()->holdsText())
            needs |= pf::Need::TextSite;
    }
    return needs;
}

void addWindowCommands(mw_WindowController& window, std::span<const WindowCommand> rows)
{
    // A command on the selected sites ends a text open for editing first, as its own undo step: it acts
    // on the site as typed (copy, cut, delete, arrange, hide), and undoing it gives back that, then the
    // text before the edit.
    std::vector<WindowCommand> commands(rows.begin(), rows.end());
    for (WindowCommand& command : commands) {
        // Only the Selection flag counts here; a row that needs just a document or a calendar
        // keeps its handler unchanged.
        if (!command.needs.testFlag(pf::Need::Selection))
            continue;
        // The old handler is moved into the new one's capture before the assignment replaces it,
        // so the wrapper owns the handler it calls. The row's needs and validator stay as they
        // were.
        command.perform = [perform = std::move(command.perform)](mw_WindowController& w,
                                                                 const QVariant& argument) {
            // A refused commit cancels the command, so it never acts on a site whose text is still
            // being edited. Without a document there is nothing to commit and the command runs
            // directly.
            if (mw_Document* document = w.document(); document && !document->commitEditing())
                return;
            perform(w, argument);
        };
    }
    // The conditions hold a bare pointer to the window and read it at each call, so they must not
    // be evaluated once the window is gone. The wrapped rows themselves live only until this
    // function returns.
    const mw_WindowController* self = &window;
    pf::addCommands(
        window, window, std::span<const WindowCommand>(commands),
        std::make_shared<const pf::CommandConditions>([self] { return windowConditions(*self); }));
    // Asks for a validation now, so that the added commands are checked against the current
    // conditions.
    window.validator().scheduleValidation();
}
