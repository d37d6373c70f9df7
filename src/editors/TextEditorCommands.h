#pragma once

#include <span>

#include "platform/CommandRow.h"

class mw_BodyTextEditorView;

// A command the edited text answers while it has the focus, ahead of the window.
using TextEditorCommand = pf::CommandRow<mw_BodyTextEditorView>;

// The text's own undo and redo, select all, cut, copy, paste and delete.
[[nodiscard]] std::span<const TextEditorCommand> textEditorCommands();

// Registers the rows with the view, enabled by its text selection.
void addTextEditorCommands(mw_BodyTextEditorView& view);
