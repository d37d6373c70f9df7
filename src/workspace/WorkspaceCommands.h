#pragma once

#include <span>

#include "platform/CommandRow.h"

class mw_WindowController;

// A command the editing window answers, performed on the window.
using WindowCommand = pf::CommandRow<mw_WindowController>;

// Every command of the workspace: the window's own (undo and redo, save and close, selection, pages,
// zoom, guides, new and open) and the groups below.
[[nodiscard]] std::span<const WindowCommand> workspaceCommands();
// Z-order, grouping, content alignment, centring, nudges, gestures, text arcs
// (mw_WindowControllerArrange.cpp).
[[nodiscard]] std::span<const WindowCommand> arrangeCommands();

// What holds for the window's commands now: a document, a selection, a selected text site, a calendar,
// a project that takes merge data.
[[nodiscard]] pf::Needs windowConditions(const mw_WindowController& window);

// Registers the rows with the window, enabled by its conditions.
void addWindowCommands(mw_WindowController& window, std::span<const WindowCommand> rows);
