#pragma once

#include <span>

#include <QString>
#include <QVariantMap>

#include "document/DocumentCommands.h"

// The document's printing commands: Print and Document Setup.
[[nodiscard]] std::span<const DocumentCommand> printingCommands();

// What those commands do, on the document's window. Main thread only.
namespace PrintingCommands {

// Usage event of a print (type mw_DocumentCommands::kUsageEventType).
inline constexpr int kPrintedEvent = 101;

// Cards show the card printing tip before they print, unless the person turned it off.
[[nodiscard]] bool showsCardPrintTip(const mw_Document& document);
// Records the event, shows the card printing tip where wanted, then prints through the print panel.
void print(mw_Document& document);

// The setup dialog for the project: by kind and by whether presets exist for its type.
[[nodiscard]] QString documentSetupDialogName(const mw_Document& document, bool presetsExist);
// The setup dialog on a copy of the document's settings; OK applies them.
void runDocumentSetup(mw_Document& document);
// The settings as one undo step named "Document Settings".
void applyDocumentSettings(mw_Document& document, const QVariantMap& settings);

} // namespace PrintingCommands
