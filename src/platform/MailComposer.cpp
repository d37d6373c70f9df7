#include "platform/MailComposer.h"

#include <functional>
#include <optional>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTimer>

namespace pf::MailComposer {

namespace {

// A desktop that has not answered after this long is taken as naming no mail program.
constexpr int kCheckTimeoutMs = 3000;
// A composer that has not finished handing over the message after this long is taken as not having sent it;
// it is left to end on its own.
constexpr int kComposeTimeoutMs = 5000;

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

// Runs the event loop, without the person's input, until `done` or the time is up; whether it is done.
bool waitFor(const std::function<bool()>& done, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents,
                                        20);
    return done();
}

// The desktop's answer, asked for and waited on when none is known yet; none when it does not answer.
std::optional<bool> answerNow()
{
    if (!checkState().answer) {
        checkForMailProgram();
        waitFor([] { return !checkState().running; }, kCheckTimeoutMs + 500);
    }
    return checkState().answer;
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
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || (program == QLatin1String(kProgram) && !answerNow().value_or(false)))
        return false;
    auto* composer = new QProcess(app);
    composer->setStandardOutputFile(QProcess::nullDevice());
    composer->setStandardErrorFile(QProcess::nullDevice());
    composer->start(program, arguments(attachments));
    if (!composer->waitForStarted()) {
        delete composer;
        return false;
    }
    // Only a composer that ends saying it took the message has sent it.
    if (!waitFor([composer] { return composer->state() == QProcess::NotRunning; }, kComposeTimeoutMs)) {
        QObject::connect(composer, &QProcess::finished, composer, &QObject::deleteLater);
        return false;
    }
    const bool sent = composer->exitStatus() == QProcess::NormalExit && composer->exitCode() == 0;
    composer->deleteLater();
    return sent;
}

} // namespace pf::MailComposer
