#pragma once

#include <functional>

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "platform/Services.h"

class mw_Document;

// What the document layer asks of the layers above for its own commands and settings (the usage
// events, the mail composer, the printing layer's default print settings), and its command of sending
// the project by mail. The commands of the features (print, setup, merge, JPEG, calendar styles) live
// in their own folders. Main thread only.
namespace mw_DocumentCommands {

// The printing layer's default print settings.
PF_FUNCTION_SERVICE(mw_DocumentCommands, DefaultPrintSettings, QVariantMap());
// A usage event (type, identifier, message).
PF_FUNCTION_SERVICE(mw_DocumentCommands, RecordEvent, void(int, int, const QString&));

// Opens a new mail with the files attached; the desktop's composer unless replaced.
struct MailFiles : pf::ServiceOf<std::function<bool(const QStringList&)>>
{
    static constexpr char kName[] = "mw_DocumentCommands::MailFiles";
    static Type initial();
};

// Usage events of the document's commands (type 11).
inline constexpr int kUsageEventType = 11;
inline constexpr int kMailedEvent = 107;

// Records a usage event of the document's commands, when a recorder is installed.
void recordEvent(int identifier, const QString& message = QString());

// The document's print settings as first built, from the printing layer's defaults and the project
// type's default printing flags and label sheet; empty (reported) without a model.
[[nodiscard]] QVariantMap initialPrintSettings(const mw_Document& document);

// The file name of the e-mailed project: the layout name made one plain file name ("/", "\",
// quotes, control characters replaced; leading and trailing dots and spaces dropped; "Untitled"
// when nothing is left), a point and the extension.
[[nodiscard]] QString emailFileName(const QString& layoutName, const QString& extension);
// Writes the project into the private temporary folder under the current panel's layout name and
// asks the mail composer to send it. Nothing outside that folder is written or removed. When the mail
// cannot go, the person is told and offered to save the project in a folder instead (false all the same).
bool runSendViaEmailDocument(mw_Document& document);

} // namespace mw_DocumentCommands
