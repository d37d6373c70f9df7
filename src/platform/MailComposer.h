#pragma once

#include <QString>
#include <QStringList>

namespace pf {

// Opens the desktop's mail composer with files attached, through xdg-email started directly with an
// argument list (never through a shell, so no path is ever read as a command).
namespace MailComposer {

inline constexpr const char* kProgram = "xdg-email";

QStringList arguments(const QStringList& attachments);
// Whether the desktop names a mail program (the handler of mailto: links); without one xdg-email
// fails with a message on its error output only.
bool hasMailProgram();
// Starts the composer and does not wait for it; false when it cannot be started, or when the desktop's
// composer is asked for and no mail program is set up.
bool composeWithAttachments(const QStringList& attachments, const QString& program = QLatin1String(kProgram));

} // namespace MailComposer

} // namespace pf
