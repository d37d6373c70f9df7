#pragma once

#include <span>

#include <QVariantMap>

#include "document/DocumentCommands.h"

// The document's calendar commands: the mini-month style editor.
[[nodiscard]] std::span<const DocumentCommand> calendarCommands();

namespace CalendarCommands {

// The mini-month style editor over the document's window, on the mini-months' style suite; OK applies
// the edited suite.
void editMinimonthStyleSuite(mw_Document& document);
// The mini-months' style suite as one undo step named "Calendar Style".
void applyMinimonthStyleSuite(mw_Document& document, const QVariantMap& style);

} // namespace CalendarCommands
