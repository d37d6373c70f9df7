// The check for a mail program runs the desktop's xdg-mime in the background: a stand-in on PATH
// answers as a set-up desktop, a bare one, or one that hangs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/MailComposer.h"

namespace {

namespace mail = pf::MailComposer;

class MailProgramCheck : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bin.isValid());
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + savedPath);
    }
    void TearDown() override
    {
        waitForCheck();
        qputenv("PATH", savedPath);
    }
    // A stand-in xdg-mime running `body` (a shell script).
    void fakeXdgMime(const QByteArray& body) { fakeTool("xdg-mime", body); }
    void fakeTool(const char* name, const QByteArray& body)
    {
        QFile script(bin.filePath(QLatin1String(name)));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n" + body + '\n');
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    // Lets the event loop run until the background check is over (or 10 s).
    static void waitForCheck()
    {
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && checkRunning())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    static bool checkRunning()
    {
        for (const QProcess* process : QCoreApplication::instance()->findChildren<QProcess*>())
            if (process->state() != QProcess::NotRunning)
                return true;
        return false;
    }

    const QByteArray savedPath = qgetenv("PATH");
    QTemporaryDir bin;
};

} // namespace

TEST_F(MailProgramCheck, AnswersFromTheDesktopWithoutWaitingForIt)
{
    const struct
    {
        const char* script;
        bool hasMail;
    } cases[] = {{"echo mail-client.desktop", true}, {"exit 0", false}, {"exit 4", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        fakeXdgMime(c.script);
        mail::checkForMailProgram();
        waitForCheck();
        ASSERT_TRUE(mail::knownMailProgram().has_value());
        EXPECT_EQ(*mail::knownMailProgram(), c.hasMail);
        EXPECT_EQ(mail::hasMailProgram(), c.hasMail);
        waitForCheck();
    }
    // No mail program known: the desktop's composer is not started at all.
    EXPECT_FALSE(mail::composeWithAttachments({QStringLiteral("/tmp/card.plwx")}));
    waitForCheck();

    // A desktop that hangs: the question returns at once with the last answer while the check runs.
    fakeXdgMime("exec sleep 30");
    mail::checkForMailProgram();
    ASSERT_TRUE(checkRunning());
    EXPECT_FALSE(mail::hasMailProgram()) << "the last answer, not a wait";
    EXPECT_TRUE(checkRunning());
}

// The composer counts as having sent the message only when it ends saying so: one that fails, one that
// hangs and a desktop that never answers whether it has a mail program all leave the message unsent, so
// that the person is offered to save the files.
TEST_F(MailProgramCheck, OnlyAComposerThatTookTheMessageHasSentIt)
{
    fakeXdgMime("echo mail.desktop");
    mail::checkForMailProgram();
    waitForCheck();
    const struct
    {
        const char* script;
        bool sent;
    } cases[] = {{"exit 0", true},
                 {"echo 'xdg-email: no method available' >&2; exit 3", false},
                 {"kill -9 $$", false},
                 {"exec sleep 30", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        fakeTool("xdg-email", c.script);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(mail::composeWithAttachments({QStringLiteral("/tmp/card.jpg")}), c.sent);
        EXPECT_LT(clock.elapsed(), 8000);
    }
    // A desktop that does not answer: nothing is started, and the answer stays unknown.
    fakeTool("xdg-email", "touch " + QFile::encodeName(bin.filePath(QStringLiteral("started"))));
    fakeXdgMime("exec sleep 30");
    mail::checkForMailProgram();
    waitForCheck();
    EXPECT_FALSE(mail::knownMailProgram().has_value());
    EXPECT_FALSE(mail::composeWithAttachments({QStringLiteral("/tmp/card.jpg")}));
    EXPECT_FALSE(QFile::exists(bin.filePath(QStringLiteral("started"))));
    for (QProcess* process : QCoreApplication::instance()->findChildren<QProcess*>())
        process->kill();
}
