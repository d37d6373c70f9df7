#pragma once

#include <span>

#include "document/DocumentCommands.h"

// The document's picture commands: save the pages as JPEG files, mail them as JPEG pictures.
[[nodiscard]] std::span<const DocumentCommand> exportCommands();
