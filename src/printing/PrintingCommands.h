#pragma once

#include <span>

#include "document/DocumentCommands.h"

// The document's printing commands: Print and Document Setup.
[[nodiscard]] std::span<const DocumentCommand> printingCommands();
