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

bool hasMailProgram()
{
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("x-scheme-handler/mailto")});
    if (!query.waitForStarted())
        return false;
    // A desktop slow to answer is given the benefit of the doubt.
    if (!query.waitForFinished(3000)) {
        query.kill();
        query.waitForFinished();
        return true;
    }
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
           !query.readAllStandardOutput().trimmed().isEmpty();
}

bool composeWithAttachments(const QStringList& attachments, const QString& program)
{
    if (program == QLatin1String(kProgram) && !hasMailProgram())
        return false;
    return QProcess::startDetached(program, arguments(attachments));
}

} // namespace pf::MailComposer
