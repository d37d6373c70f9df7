#include "platform/MailComposer.h"

#include <optional>

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTimer>

namespace pf::MailComposer {

namespace {

// A desktop slow to answer is given the benefit of the doubt after this long.
constexpr int kCheckTimeoutMs = 3000;

struct CheckState
{
    QPointer<QProcess> running;
    std::optional<bool> answer;
};

CheckState& checkState()
{
    static CheckState state;
    return state;
}

// The check is over: the next one may start at once, while this one's process goes later.
void endCheck(QProcess* query)
{
    if (checkState().running == query)
        checkState().running = nullptr;
}

} // namespace

QStringList arguments(const QStringList& attachments)
{
    QStringList args;
    for (const QString& path : attachments)
        args << QStringLiteral("--attach") << QFileInfo(path).absoluteFilePath();
    return args;
}

void checkForMailProgram()
{
    CheckState& state = checkState();
    QCoreApplication* app = QCoreApplication::instance();
    if (state.running || !app)
        return;
    auto* query = new QProcess(app);
    state.running = query;
    QObject::connect(query, &QProcess::finished, query, [query](int code, QProcess::ExitStatus status) {
        checkState().answer = status == QProcess::NormalExit && code == 0 &&
                              !query->readAllStandardOutput().trimmed().isEmpty();
        endCheck(query);
        query->deleteLater();
    });
    QObject::connect(query, &QProcess::errorOccurred, query, [query](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            // No xdg-mime: nothing names a mail program either.
            checkState().answer = false;
            endCheck(query);
            query->deleteLater();
        }
    });
    QTimer::singleShot(kCheckTimeoutMs, query, [query] {
        // No answer: the next mail is tried all the same.
        checkState().answer.reset();
        endCheck(query);
        query->disconnect();
        QObject::connect(query, &QProcess::finished, query, &QObject::deleteLater);
        query->kill();
    });
    query->start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                              QStringLiteral("x-scheme-handler/mailto")});
}

std::optional<bool> knownMailProgram()
{
    return checkState().answer;
}

bool hasMailProgram()
{
    const std::optional<bool> known = checkState().answer;
    // Asked again for the next time: the person may set one up meanwhile.
    checkForMailProgram();
    return known.value_or(true);
}

bool composeWithAttachments(const QStringList& attachments, const QString& program)
{
    if (program == QLatin1String(kProgram) && !hasMailProgram())
        return false;
    return QProcess::startDetached(program, arguments(attachments));
}

} // namespace pf::MailComposer
