#include "platform/MailComposer.h"

#include <QFileInfo>
#include <QProcess>

namespace pf::MailComposer {

QStringList arguments(const QStringList& attachments)
{
    QStringList args;
    for (const QString& path : attachments)
        args << QStringLiteral("--attach") << QFileInfo(path).absoluteFilePath();
    return args;
}

bool composeWithAttachments(const QStringList& attachments, const QString& program)
{
    return QProcess::startDetached(program, arguments(attachments));
}

} // namespace pf::MailComposer
