#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace pf {

// Opens the desktop's mail composer with files attached, through xdg-email started directly with an
// argument list (never through a shell, so no path is ever read as a command).
namespace MailComposer {

inline constexpr const char* kProgram = "xdg-email";

QStringList arguments(const QStringList& attachments);
// Asks the desktop in the background whether it names a mail program (the handler of mailto: links;
// without one xdg-email fails with a message on its error output only). Never waits: the answer comes
// through the event loop. Does nothing while a check is running.
void checkForMailProgram();
// The answer of the last check that finished; none before one has, or when the desktop did not answer.
std::optional<bool> knownMailProgram();
// The known answer, true when there is none yet (the mail is tried); starts a fresh check for the next
// time. Never blocks.
bool hasMailProgram();
// Starts the composer and waits (a few seconds at most, the windows kept drawn) for it to take the message;
// true only when it ends saying so. False when it cannot start, fails, or has not ended in time (it is left
// to end on its own), and, for the desktop's composer, when the desktop names no mail program or does not
// answer.
bool composeWithAttachments(const QStringList& attachments, const QString& program = QLatin1String(kProgram));

} // namespace MailComposer

} // namespace pf
