#pragma once

#include <span>

#include <QString>

#include "platform/CommandRow.h"

class mw_WindowController;
namespace mw_WindowServices {
struct TakenPicture;
}

// A command the editing window answers, performed on the window.
using WindowCommand = pf::CommandRow<mw_WindowController>;

// Every command of the workspace: the window's own (undo and redo, save and close, selection, pages,
// zoom, guides, new and open) and the groups below.
[[nodiscard]] std::span<const WindowCommand> workspaceCommands();
// Z-order, grouping, content alignment, centring, nudges, gestures, text arcs (ArrangeCommands.cpp).
[[nodiscard]] std::span<const WindowCommand> arrangeCommands();
// New text, shapes, fills, frames, borders, backgrounds and pictures (InsertCommands.cpp).
[[nodiscard]] std::span<const WindowCommand> insertCommands();
// Pages, zoom, rulers, calendar date and format, the brand's site (PageViewCommands.cpp).
[[nodiscard]] std::span<const WindowCommand> pageViewCommands();
// The choice of the in-place editor by the selected site's type (EditingCommands.cpp).
[[nodiscard]] std::span<const WindowCommand> editingCommands();

// A command of a menu the window builds: its action, its title, and whether a separator goes before it.
struct MenuCommand
{
    const char* id;
    const char* title;
    bool separatorBefore;
};
// The content alignments, in menu order.
[[nodiscard]] std::span<const MenuCommand> alignmentMenu();
// The nudge an arrow key performs; empty for other keys.
[[nodiscard]] QString nudgeCommandForKey(int key);
// Places the picture the picture taker gave (when it gave one: `returnCode` 1) on the page, one undo step.
void insertTakenPicture(mw_WindowController& window, int returnCode,
                        const mw_WindowServices::TakenPicture& picture);
// Cut, copy, paste and delete (mw_WindowControllerClipboard.cpp).
[[nodiscard]] std::span<const WindowCommand> clipboardCommands();
// What is dropped on the page (mw_WindowControllerDragDropSupport.cpp).
[[nodiscard]] std::span<const WindowCommand> dropCommands();

// What holds for the window's commands now: a document, a selection, a selected text site, a calendar,
// a project that takes merge data.
[[nodiscard]] pf::Needs windowConditions(const mw_WindowController& window);

// Registers the rows with the window, enabled by its conditions.
void addWindowCommands(mw_WindowController& window, std::span<const WindowCommand> rows);
