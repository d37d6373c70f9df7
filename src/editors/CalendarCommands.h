#pragma once

#include <span>

#include "document/DocumentCommands.h"

// The document's calendar commands: the mini-month style editor.
[[nodiscard]] std::span<const DocumentCommand> calendarCommands();
