/*
 * Checks the error logger's life cycle, its line format and its delivery to an observer, using
 * real files in the Documents folder. The logger's state is static, so the fixture removes the
 * folder before a test and terminates the logger after it. A test usually initialises the logger,
 * reports a few errors, then compares the file's text with the lines the observer collected. File
 * and observer are separate outputs, and several tests depend on one working without the other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QDir>
#include <QFile>

#include "foundation/CReportError.h"
#include "foundation/CReportErrorObserver.h"
#include "platform/SpecialFolders.h"
#include "support/TestSupport.h"

namespace {

// Registers itself for its own lifetime and keeps a copy of every line received. As a local in a
// test body it is destroyed before TearDown runs, so the logger is never left pointing at a dead
// observer.
class CollectingObserver : public CReportErrorObserver
{
public:
    CollectingObserver() { CReportError::RegisterErrorObserver(this); }
    ~CollectingObserver() override { CReportError::RegisterErrorObserver(nullptr); }
    void ReceiveErrorMessage(const char* line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

QString logPath(const char* name = "MWErrorLog.txt")
{
    return QDir(pf::SpecialFolders::documents()).filePath(QString::fromLatin1(name));
}

QByteArray logText(const char* name = "MWErrorLog.txt")
{
    return pwtest::readFile(logPath(name));
}

// Each test starts without a Documents folder and stops the logger when it ends. The test of a logger
// never started in the process runs in a process of its own (OWN_PROCESS in CMakeLists.txt).
class CReportErrorTest : public ::testing::Test
{
protected:
    void SetUp() override { QDir(pf::SpecialFolders::documents()).removeRecursively(); }
    void TearDown() override { CReportError::TerminateErrorReporting(); }
};

} // namespace

TEST_F(CReportErrorTest, OffUntilInitialisedLeavesNoTrace)
{
    CollectingObserver observer;
    CReportError::DisableErrorReporting();
    CReportError::ReportError("message", __FILE__, __LINE__);
    // The unsigned long literal selects the overload that takes an error number. Neither overload
    // may create a file or reach the observer while the logger is off.
    CReportError::ReportError(__FILE__, __LINE__, 0ul);
    EXPECT_FALSE(CReportError::ErrorReportingIsOn());
    EXPECT_EQ(CReportError::GetErrorFilepath(), nullptr);
    EXPECT_FALSE(QFile::exists(logPath()));
    EXPECT_TRUE(observer.lines.empty());
}

TEST_F(CReportErrorTest, NewLaunchReplacesOldLogWithOnlyTheHeader)
{
    // SetUp removed the folder, so it has to be made again before the old log can be planted.
    QDir().mkpath(pf::SpecialFolders::documents());
    QFile old(logPath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous launch\r\n");
    old.close();

    // An empty name selects the default, MWErrorLog.txt.
    CReportError::InitErrorReporting(QString());
    EXPECT_TRUE(CReportError::ErrorReportingIsOn());
    const QByteArray text = logText();
    EXPECT_TRUE(text.startsWith("Error log file opened: ")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("\r\n\r\n"));
    // The header is one line followed by a blank one, hence exactly two line ends. A third would
    // mean text from the previous launch had survived.
    EXPECT_EQ(text.count("\r\n"), 2);
    ASSERT_NE(CReportError::GetErrorFilepath(), nullptr);
    EXPECT_EQ(QFile::decodeName(CReportError::GetErrorFilepath()), logPath());
}

TEST_F(CReportErrorTest, LineFormats)
{
    CReportError::InitErrorReporting(QStringLiteral("Custom Log.txt"));
    CollectingObserver observer;

    CReportError::ReportError("src/model/SPanel.cpp", 120);
    CReportError::ReportError("src/model/SPanel.cpp", 133, 0ul);
    CReportError::ReportError("", "src/engine/Dap.cpp", 7);
    // The QString overload puts the message after the location, while an empty message, as in the
    // call before, leaves out the colon too. An error number is written even when it is 0.
    CReportError::ReportError(QStringLiteral("Missing graphic [a.png]"), "src/x.cpp", 9);
    // A null file name is replaced by the logger's own source path, as the last expected ending
    // shows.
    CReportError::ReportError("msg", nullptr, 1);

    ASSERT_EQ(observer.lines.size(), 5u);
    const struct
    {
        const char* ending;
    } expected[] = {
        {" : src/model/SPanel.cpp(120)\r\n"},
        {" : src/model/SPanel.cpp(133):Error number = 0\r\n"},
        {" : src/engine/Dap.cpp(7)\r\n"},
        {" : src/x.cpp(9):Missing graphic [a.png]\r\n"},
        {" : src/foundation/CReportError.cpp(1):msg\r\n"},
    };
    for (size_t i = 0; i < observer.lines.size(); ++i) {
        const std::string& line = observer.lines[i];
        // Only the ending is compared, because the line starts with a date that differs from run
        // to run.
        const std::string ending = expected[i].ending;
        // Guards the subtraction below: the sizes are unsigned, so a line shorter than its ending
        // would wrap round and make substr throw.
        ASSERT_GE(line.size(), ending.size());
        EXPECT_EQ(line.substr(line.size() - ending.size()), ending) << line;
        EXPECT_NE(line.find(" : "), 0u) << "a date comes first: " << line;
    }
    const QByteArray text = logText("Custom Log.txt");
    for (const std::string& line : observer.lines)
        EXPECT_TRUE(text.contains(QByteArray::fromStdString(line)));
    EXPECT_FALSE(QFile::exists(logPath()));
}

TEST_F(CReportErrorTest, SecondInitChangesNothing)
{
    CReportError::InitErrorReporting(QStringLiteral("first.txt"));
    CReportError::ReportError("a.cpp", 1);
    // The second call neither switches files nor starts a new log: both reports end up in
    // first.txt, and second.txt is never created.
    CReportError::InitErrorReporting(QStringLiteral("second.txt"));
    CReportError::ReportError("b.cpp", 2);
    EXPECT_FALSE(QFile::exists(logPath("second.txt")));
    const QByteArray text = logText("first.txt");
    EXPECT_TRUE(text.contains("a.cpp(1)"));
    EXPECT_TRUE(text.contains("b.cpp(2)"));
}

TEST_F(CReportErrorTest, DeletedLogIsRecreatedWithoutHeader)
{
    CReportError::InitErrorReporting(QString());
    ASSERT_TRUE(QFile::remove(logPath()));
    // The report creates the missing file again at the same path. The header belongs to
    // initialisation, so the new file holds no header.
    CReportError::ReportError("c.cpp", 3);
    const QByteArray text = logText();
    EXPECT_FALSE(text.contains("Error log file opened"));
    EXPECT_TRUE(text.endsWith("c.cpp(3)\r\n"));
}

TEST_F(CReportErrorTest, ObserverNeverSeesHeaderAndStillHearsWhenFileIsLost)
{
    // Registered before initialisation on purpose, since otherwise it could not have seen the
    // header anyway.
    CollectingObserver observer;
    CReportError::InitErrorReporting(QString());
    EXPECT_TRUE(observer.lines.empty());

    // The Documents folder turns into a file: the line is lost, the observer still hears it.
    QDir(pf::SpecialFolders::documents()).removeRecursively();
    // A plain file at the folder's path makes it impossible to open a log inside it, whatever
    // rights the user has.
    QFile blocker(pf::SpecialFolders::documents());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    CReportError::ReportError("d.cpp", 4);
    ASSERT_EQ(observer.lines.size(), 1u);
    EXPECT_TRUE(observer.lines[0].ends_with("d.cpp(4)\r\n"));
    // SetUp's removeRecursively works on directories and would leave this plain file in place,
    // blocking the folder for later tests.
    QFile::remove(pf::SpecialFolders::documents());
}

TEST_F(CReportErrorTest, NestingCountNeverGoesNegativeAndTerminateStops)
{
    // Disabling at zero stays at zero. Had the two calls gone down to -2, the enable and disable
    // that follow would end at -2 again instead of going to 1 and back to 0.
    EXPECT_EQ(CReportError::DisableErrorReporting(), 0);
    EXPECT_EQ(CReportError::DisableErrorReporting(), 0);
    CReportError::EnableErrorReporting();
    EXPECT_EQ(CReportError::DisableErrorReporting(), 0);

    CReportError::InitErrorReporting(QString());
    CReportError::TerminateErrorReporting();
    EXPECT_FALSE(CReportError::ErrorReportingIsOn());
    CReportError::ReportError("e.cpp", 5);
    EXPECT_FALSE(logText().contains("e.cpp"));
    // Nothing is asserted here: the call only has to return normally after the logger has stopped.
    CReportError::TraceError("%d", 1);
}
