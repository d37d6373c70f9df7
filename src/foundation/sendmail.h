#pragma once

#include <QString>
#include <QStringList>

// Mail with files attached, for interface code.
namespace sendmail {

inline constexpr const char* kSendMailHandler = "sendmail";

// Calls the mail script's "sendmail" handler with the list of paths (also when it is empty); the
// handler opens the desktop's mail composer with them attached. A composer that cannot be started
// is reported. The program is replaceable for tests.
void sendMail(const QStringList& paths);
void sendMail(const QStringList& paths, const QString& composerProgram);

} // namespace sendmail
