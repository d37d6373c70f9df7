#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "DesignerTestSupport.h"
#include "model/dm_MWModel.h"
#include "model/dm_MWModelRegistry.h"
#include "model/ds_DocumentTypes.h"
#include "support/SampleProject.h"
#include "support/TestSupport.h"

using namespace designertest;

namespace {

struct Result
{
    int exitCode = -1;
    QString out;
    QString errors;
};

// The program run headless with a home folder of its own, so its reports land in <home>/Documents.
class Executable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto model = pwtest::makeSampleProject(1, 2);
        mNative = pwtest::projectBytes(*model);
        QFile sibling(pwtest::fixturePath(QStringLiteral("persistence/corvane/party-invitation.cvx")));
        ASSERT_TRUE(sibling.open(QIODevice::ReadOnly));
        mSibling = sibling.readAll();
        QDir().mkpath(path(QStringLiteral("out")));
        QDir().mkpath(path(QStringLiteral("home/Documents")));
    }

    QString path(const QString& relative) const { return mDir.path() + QLatin1Char('/') + relative; }

    // Off screen; without a display at all when `display` is off, as on a server.
    Result run(const QStringList& arguments, bool display = true)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("home/.config")));
        if (display) {
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        } else {
            for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
                environment.remove(QLatin1String(name));
        }
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(PW_PLUMEWICK_EXECUTABLE), arguments);
        Result result;
        if (!process.waitForFinished(120000))
            return result;
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.errors = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    QTemporaryDir mDir;
    QByteArray mNative;
    QByteArray mSibling;
};

} // namespace

TEST_F(Executable, BatchResave)
{
    writeFile(path(QStringLiteral("in/a/b/deep.plwx")), mNative);
    writeFile(path(QStringLiteral("in/one/sibling.xml")), mSibling);
    writeFile(path(QStringLiteral("in/picture.png")), QByteArray("\x89PNG\r\n\x1a\n", 8));
    writeFile(path(QStringLiteral("in/unreadable.plwx")), "<?xml version=\"1.0\"?><MWDocument><Panel");
    writeFile(path(QStringLiteral("in/c/twin.plwx")), mNative);
    writeFile(path(QStringLiteral("in/c/twin.xml")), mSibling);

    const QStringList tree{QStringLiteral("-action"),    QStringLiteral("batchresave"),
                           QStringLiteral("-srcFolder"), path(QStringLiteral("in")),
                           QStringLiteral("-dstFolder"), path(QStringLiteral("out"))};
    const Result result = run(tree);
    EXPECT_EQ(result.exitCode, 1) << result.errors.toStdString();
    EXPECT_TRUE(
        result.out.endsWith(QStringLiteral("*****Done! Summary:Files Processed: 5 Files with Errors:2")))
        << result.out.toStdString();
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("out/a/b/deep.plwx"))).isFile());
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("out/one/sibling.plwx"))).isFile());
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("out/c/twin.plwx"))).isFile());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("out/picture.plwx"))));
    const QString report = readText(path(QStringLiteral("home/Documents/TMErrorLog.txt")));
    EXPECT_TRUE(report.contains(
        QStringLiteral("Error(s) Processing File: %1").arg(path(QStringLiteral("in/unreadable.plwx")))));
    EXPECT_TRUE(report.contains(QStringLiteral("Summary: Files Processed: 5, and Files with Errors:2\r\n")));

    // A single file as the source, on a machine without a display; then a usage error.
    const Result single = run({QStringLiteral("-action"), QStringLiteral("batchresave"),
                               QStringLiteral("-srcFolder"), path(QStringLiteral("in/a/b/deep.plwx")),
                               QStringLiteral("-dstFolder"), path(QStringLiteral("out"))},
                              false);
    EXPECT_EQ(single.exitCode, 0) << single.errors.toStdString();
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("out/deep.plwx"))).isFile());
    EXPECT_EQ(run({QStringLiteral("-action"), QStringLiteral("batchresave"), QStringLiteral("-srcFolder"),
                   path(QStringLiteral("in"))})
                  .exitCode,
              2);
}

namespace {

constexpr uid_t kNobody = 65534;

// Runs the program as nobody: its groups, group and user are dropped before it starts.
void runAsNobody(QProcess& process)
{
    process.setChildProcessModifier([] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(99);
    });
}

// Why nobody cannot start the program (a build tree inside a private folder, say), or empty when it can.
QString whyNobodyCannotStartTheProgram()
{
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    probe.setProcessEnvironment(environment);
    runAsNobody(probe);
    probe.start(QStringLiteral(PW_PLUMEWICK_EXECUTABLE), {QStringLiteral("--help")});
    if (!probe.waitForStarted())
        return probe.errorString();
    if (!probe.waitForFinished(60000))
        return QStringLiteral("its --help did not end");
    if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return QStringLiteral("its --help exited with %1: %2")
            .arg(probe.exitCode())
            .arg(QString::fromLocal8Bit(probe.readAllStandardError()).trimmed());
    return {};
}

} // namespace

// Files that cannot be read whole are errors naming each file, and nothing is saved for them: a file
// without read permission, a folder that cannot be listed, a named pipe and a damaged file read only in
// part. Root reads everything, so as root the program runs as the user nobody, which needs a build tree
// that nobody can reach.
TEST(ExecutableAsAnotherUser, UnreadableDamagedAndSpecialFilesAreErrors)
{
    const bool root = ::geteuid() == 0;
    if (root) {
        if (const QString why = whyNobodyCannotStartTheProgram(); !why.isEmpty())
            GTEST_SKIP() << "the user nobody cannot start " << PW_PLUMEWICK_EXECUTABLE << ": "
                         << why.toStdString();
    }
    // A folder every user can reach, unlike the tests' private one.
    QTemporaryDir dir(QStringLiteral("/tmp/pw-batch-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const auto path = [&](const char* relative) { return dir.filePath(QString::fromLatin1(relative)); };
    const QByteArray native = pwtest::projectBytes(*pwtest::makeSampleProject(2, 6));
    writeFile(path("in/good.plwx"), native);
    writeFile(path("in/damaged.plwx"), native.chopped(native.size() / 3));
    writeFile(path("in/locked.plwx"), native);
    writeFile(path("in/closed/inner.plwx"), native);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("in/pipe.plwx")).constData(), 0644), 0);
    QDir().mkpath(path("out"));
    QDir().mkpath(path("home/Documents"));
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path("in/locked.plwx")).constData(), 0), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path("in/closed")).constData(), 0), 0);
    if (root) {
        for (const char* writable : {"out", "home", "home/Documents"})
            ASSERT_EQ(::chown(QFile::encodeName(path(writable)).constData(), kNobody, kNobody), 0);
    }

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), path("home"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path("home/.config"));
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    if (root)
        runAsNobody(process);
    process.start(QStringLiteral(PW_PLUMEWICK_EXECUTABLE),
                  {QStringLiteral("-action"), QStringLiteral("batchresave"), QStringLiteral("-srcFolder"),
                   path("in"), QStringLiteral("-dstFolder"), path("out")});
    ASSERT_TRUE(process.waitForStarted()) << process.errorString().toStdString();
    ASSERT_TRUE(process.waitForFinished(120000)) << "a named pipe must never block the run";
    ::chmod(QFile::encodeName(path("in/closed")).constData(), 0755);
    EXPECT_EQ(process.exitCode(), 1) << process.readAllStandardError().toStdString();
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_TRUE(out.endsWith(QStringLiteral("Done! Summary:Files Processed: 5 Files with Errors:4")))
        << out.toStdString();

    EXPECT_TRUE(QFileInfo(path("out/good.plwx")).isFile());
    for (const char* unsaved :
         {"out/damaged.plwx", "out/locked.plwx", "out/pipe.plwx", "out/closed/inner.plwx"})
        EXPECT_FALSE(QFileInfo::exists(path(unsaved))) << unsaved;
    const QString report = readText(path("home/Documents/TMErrorLog.txt"));
    for (const char* failed : {"in/damaged.plwx", "in/locked.plwx", "in/pipe.plwx", "in/closed"})
        EXPECT_TRUE(report.contains(QStringLiteral("Error(s) Processing File: %1").arg(path(failed))))
            << failed;
    EXPECT_TRUE(report.contains(QStringLiteral("damaged and could be read only in part")));
    EXPECT_TRUE(report.contains(QStringLiteral("not an ordinary file")));
    EXPECT_TRUE(report.contains(QStringLiteral("permission")));
    EXPECT_TRUE(report.contains(QStringLiteral("The folder cannot be read.")));
}

TEST_F(Executable, DocumentReport)
{
    writeFile(path(QStringLiteral("in/clean.plwx")), mNative);
    writeFile(path(QStringLiteral("in/sibling.cvx")), mSibling);
    Result result = run({QStringLiteral("-action"), QStringLiteral("documentreport"),
                         QStringLiteral("-srcFolder"), path(QStringLiteral("in"))});
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_TRUE(
        result.out.endsWith(QStringLiteral("*\r\nDone! Files Processed: 1, Files with Errors: 0\r\n")))
        << result.out.toStdString();
    const QStringList reports = QDir(path(QStringLiteral("home/Documents")))
                                    .entryList({QStringLiteral("BRDocumentReport_*.txt")}, QDir::Files);
    ASSERT_EQ(reports.size(), 1);

    writeFile(path(QStringLiteral("in/broken.plwx")), "<?xml version=\"1.0\"?><MWDocument>");
    result = run({QStringLiteral("-action"), QStringLiteral("documentreport"), QStringLiteral("-srcFolder"),
                  path(QStringLiteral("in"))});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.out.endsWith(QStringLiteral("Done! Files Processed: 2, Files with Errors: 1\r\n")));
}
