/*
 * Runs the updater program as a separate process and checks its exit status and the traces it
 * leaves. A test starts it with a bundle identifier, an application path and a process identifier,
 * usually after storing a pending update, and waits for it to end. The outcome is then read from
 * the installer's recorded arguments, the relaunch marker and the stored update information, which
 * the program changes from its own process.
 */
#include "SluicegateFixture.h"

#include <QProcess>

#include "UpdateTestSupport.h"
#include "support/TestSupport.h"

using namespace std::chrono_literals;

namespace {

class SluicegateProgramTest : public SluicegateFixture
{
protected:
    SluicegateProgramTest() { configureInstaller(); }
    ~SluicegateProgramTest() override
    {
        // A failed assertion can leave the program running, so it is ended before the base class
        // clears the settings.
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    }

    void start(const QStringList& arguments)
    {
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(SLUICEGATE_PROGRAM), arguments);
        ASSERT_TRUE(program.waitForStarted());
    }
    void startFor(pid_t applicationPid)
    {
        start({kBundleId, fakeApplication(), QString::number(applicationPid)});
    }
    // The program's exit status, or -1 when it is still running after the time-out.
    int exitStatus(std::chrono::milliseconds timeout = 20s)
    {
        if (!program.waitForFinished(int(timeout.count())))
            return -1;
        // A crash also gives -1, so it can't be taken for an ordinary exit code.
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }
    bool waitForRelaunch()
    {
        // The marker may appear only after the program has exited, because the application runs as
        // a process of its own.
        return updatetest::waitUntil([this] { return relaunched(); }, 10s);
    }

    QProcess program;
};

TEST_F(SluicegateProgramTest, WrongCommandLinesEndAtOnce)
{
    const QString pid = QString::number(endedProcessId());
    // The cases are a wrong argument count, process identifiers that are no number, 1 or negative,
    // a bundle identifier holding a path, and an empty application path. Elsewhere pid names an
    // ended process, so that argument isn't the reason for the failure.
    const QStringList cases[] = {
        {},
        {kBundleId, fakeApplication()},
        {kBundleId, fakeApplication(), pid, QStringLiteral("extra")},
        {kBundleId, fakeApplication(), QStringLiteral("12ab")},
        {kBundleId, fakeApplication(), QStringLiteral("1")},
        {kBundleId, fakeApplication(), QStringLiteral("-5")},
        {QStringLiteral("../evil"), fakeApplication(), pid},
        {kBundleId, QString(), pid},
    };
    setPendingUpdate(placePackage(QStringLiteral("101.pkg")));
    for (const QStringList& arguments : cases) {
        start(arguments);
        EXPECT_EQ(exitStatus(), 1) << qPrintable(arguments.join(u' '));
    }
    // Unlike the failures tested further down, a bad command line leaves the update stored and
    // starts no application.
    EXPECT_TRUE(installerArguments().isEmpty());
    EXPECT_FALSE(relaunched());
    EXPECT_TRUE(preferences->updateInfo());
}

TEST_F(SluicegateProgramTest, WaitsForTheApplicationThenInstallsRelaunchesAndClears)
{
    const QString package = placePackage(QStringLiteral("101.pkg"));
    setPendingUpdate(package);
    QProcess application;
    application.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(application.waitForStarted());

    startFor(pid_t(application.processId()));
    // Nothing happens while the application runs.
    EXPECT_FALSE(program.waitForFinished(700));
    EXPECT_TRUE(installerArguments().isEmpty());
    EXPECT_TRUE(preferences->updateInfo());

    application.kill();
    // A killed child keeps its process identifier until it is reaped, which happens here.
    application.waitForFinished();
    EXPECT_EQ(exitStatus(), 0);
    EXPECT_EQ(installerArguments(), (QStringList{QStringLiteral("--install"), package}));
    EXPECT_TRUE(waitForRelaunch());
    EXPECT_FALSE(preferences->updateInfo());
}

TEST_F(SluicegateProgramTest, ApplicationAlreadyGoneInstallsAtOnce)
{
    const QString package = placePackage(QStringLiteral("101.pkg"));
    setPendingUpdate(package);
    startFor(endedProcessId());
    EXPECT_EQ(exitStatus(), 0);
    EXPECT_EQ(installerArguments(), (QStringList{QStringLiteral("--install"), package}));
    EXPECT_TRUE(waitForRelaunch());
    EXPECT_FALSE(preferences->updateInfo());
}

TEST_F(SluicegateProgramTest, MissingUpdateInfoGivesUpAndStartsTheApplicationAgain)
{
    placePackage(QStringLiteral("101.pkg"));
    startFor(endedProcessId());
    EXPECT_EQ(exitStatus(), 1);
    EXPECT_TRUE(installerArguments().isEmpty());
    EXPECT_TRUE(waitForRelaunch());
}

TEST_F(SluicegateProgramTest, RefusedPackagesAreNeverHandedToTheInstaller)
{
    struct Case
    {
        const char* name;
        QString localPath;
    };
    const QString outside = QDir(pwtest::homeFolder()).filePath(QStringLiteral("outside.pkg"));
    QFile(outside).open(QIODevice::WriteOnly);
    // The third path begins with the update folder's name yet leads to its parent, so comparing
    // only the start of the text would accept it.
    const Case cases[] = {
        {"type the installer does not know", placePackage(QStringLiteral("101.exe"))},
        {"outside the update folder", outside},
        {"leaving the update folder", updateFolder() + QStringLiteral("/../101.pkg")},
    };
    // Puts a file where the third path leads, so that the refusal comes from the path and not from
    // a missing file.
    placePackage(QStringLiteral("../101.pkg"));
    for (const Case& c : cases) {
        // Each run clears the stored update, so it is set again for every case.
        setPendingUpdate(c.localPath);
        startFor(endedProcessId());
        EXPECT_EQ(exitStatus(), 1) << c.name;
        EXPECT_FALSE(preferences->updateInfo()) << c.name;
    }
    QFile::remove(outside);
    EXPECT_TRUE(installerArguments().isEmpty());
    EXPECT_TRUE(waitForRelaunch());
}

} // namespace
