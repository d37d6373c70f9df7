#pragma once

#include <span>

#include "document/DocumentCommands.h"

// The document's merge command: the mail merge assistant.
[[nodiscard]] std::span<const DocumentCommand> mergeCommands();

namespace MergeCommands {

// The merge wizard on the document's merge settings; Finish gives the document the wizard's settings.
void runMailMergeAssistant(mw_Document& document);

} // namespace MergeCommands
