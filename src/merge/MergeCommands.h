#pragma once

#include <span>

#include "document/DocumentCommands.h"

// The document's merge command: the mail merge assistant.
[[nodiscard]] std::span<const DocumentCommand> mergeCommands();
