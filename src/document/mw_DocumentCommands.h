#pragma once

#include <cstdint>
#include <functional>

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "platform/Services.h"

class mw_Document;

// The document's print, setup, merge and e-mail commands. The windows and jobs they start (print
// panel and coordinator, card printing tip, setup dialog, merge wizard, image export) belong to the
// printing, merge and export layers, which install them as services at start-up; a command whose
// service is not installed reports and does nothing. Main thread only.
namespace mw_DocumentCommands {

// The card printing tip, attached to the document's window; `closed` runs whatever closed it.
PF_FUNCTION_SERVICE(mw_DocumentCommands, ShowCardPrintTip, void(mw_Document&, std::function<void()> closed));
// Prints the document, the print panel shown (one pass per merge record, then any back side).
PF_FUNCTION_SERVICE(mw_DocumentCommands, Print, void(mw_Document&));
// The setup dialog of that name on a copy of the settings; `done` gets the return code (1: accepted)
// and the edited settings.
PF_FUNCTION_SERVICE(mw_DocumentCommands, RunDocumentSettings,
                    void(mw_Document&, const QString& dialogName, const QVariantMap& settings,
                         std::function<void(int, const QVariantMap&)> done));
// The merge wizard on the document's merge settings; the merge layer keeps what is accepted.
PF_FUNCTION_SERVICE(mw_DocumentCommands, RunMergeWizard, void(mw_Document&));
// The panels as JPEG files (default image-export settings) handed to the mail composer.
PF_FUNCTION_SERVICE(mw_DocumentCommands, MailPanelsAsJpeg, bool(mw_Document&));
// The panels saved as JPEG files through the export options dialog.
PF_FUNCTION_SERVICE(mw_DocumentCommands, SavePanelsAsJpeg, void(mw_Document&));
// The printing layer's default print settings.
PF_FUNCTION_SERVICE(mw_DocumentCommands, DefaultPrintSettings, QVariantMap());
// Whether the card printing tip is still wanted (the "showCardPrintTip" preference).
PF_FUNCTION_SERVICE(mw_DocumentCommands, WantsCardPrintTip, bool());
// The mini-month style editor on the style; `done` gets the return code and the edited style.
PF_FUNCTION_SERVICE(mw_DocumentCommands, EditMiniMonthStyle,
                    void(mw_Document&, const QVariantMap& style,
                         std::function<void(int, const QVariantMap&)> done));
// A usage event (type, identifier, message).
PF_FUNCTION_SERVICE(mw_DocumentCommands, RecordEvent, void(int, int, const QString&));

// Opens a new mail with the files attached; the desktop's composer unless replaced.
struct MailFiles : pf::ServiceOf<std::function<bool(const QStringList&)>>
{
    static constexpr char kName[] = "mw_DocumentCommands::MailFiles";
    static Type initial();
};

// Usage events of these commands (type 11).
inline constexpr int kUsageEventType = 11;
inline constexpr int kPrintedEvent = 101;
inline constexpr int kMailedEvent = 107;

// The document's print settings as first built, from the printing layer's defaults and the project
// type's default printing flags and label sheet; empty (reported) without a model.
[[nodiscard]] QVariantMap initialPrintSettings(const mw_Document& document);
// Cards and label sheets print without margins, the others to the printer's smallest ones.
[[nodiscard]] bool usesPrinterMinimumMargins(uint32_t mask);
[[nodiscard]] bool shouldShowCardPrintTip(const mw_Document& document);
// Records the event, shows the card printing tip where wanted, then prints.
void printDocument(mw_Document& document);

// The setup dialog for the project: by kind and by whether presets exist for its type.
[[nodiscard]] QString documentSetupDialogName(const mw_Document& document, bool presetsExist);
void runDocumentSetup(mw_Document& document, bool presetsExist);
// The same, presets looked up for the project's type.
void runDocumentSetup(mw_Document& document);
// On 1, applies the settings as one undo step named "Document Settings".
void documentSettingsDidEnd(mw_Document& document, int returnCode, const QVariantMap& settings);

void runMailMergeAssistant(mw_Document& document);

// Calendars: the mini-month style editor; an accepted style is one undo step named "Calendar Style".
void editMinimonthStyleSuite(mw_Document& document);
void minimonthStyleEditorDidEnd(mw_Document& document, int returnCode, const QVariantMap& style);
bool runSendViaEmailJPEG(mw_Document& document);
void runSaveAsJPEG(mw_Document& document);

// The file name of the e-mailed project: the layout name made one plain file name ("/", "\",
// quotes, control characters replaced; leading and trailing dots and spaces dropped; "Untitled"
// when nothing is left), a point and the extension.
[[nodiscard]] QString emailFileName(const QString& layoutName, const QString& extension);
// Writes the project into the private temporary folder under the current panel's layout name and
// asks the mail composer to send it. Nothing outside that folder is written or removed. When the mail
// cannot go, the person is told and offered to save the project in a folder instead (false all the same).
bool runSendViaEmailDocument(mw_Document& document);

} // namespace mw_DocumentCommands
