#pragma once

#include <span>

#include "platform/CommandRow.h"

class mw_Document;

// A command the document answers in the responder chain, whatever window sends it.
using DocumentCommand = pf::CommandRow<mw_Document>;

// The document layer's own commands: sending the project by mail.
[[nodiscard]] std::span<const DocumentCommand> documentCommands();

// What holds for the document's commands now: a document, a calendar, a project that takes merge data.
[[nodiscard]] pf::Needs documentConditions(const mw_Document& document);

// Registers the rows with the document, enabled by its conditions.
void addDocumentCommands(mw_Document& document, std::span<const DocumentCommand> rows);
