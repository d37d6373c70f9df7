/*
 * Checks the error log from its start to its end: what is written before, during and after a
 * session, the form of the entries, and how a failure inside guarded code reaches the log.
 * Reporting state is static and shared by the whole process, so each test removes the Documents
 * folder first and terminates reporting afterwards. InitErrorReporting opens a fresh log,
 * ReportError adds to it and TerminateErrorReporting stops it while leaving the file in place.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/BRReportError.h"
#include "common/br_Failure.h"
#include "platform/SpecialFolders.h"
#include "support/TestSupport.h"

// The class's log file name is defined here, so the test chooses it. It must stay the same as the
// name in logPath, or the tests would look for the wrong file.
const char* const BRReportError::s_szDefaultLogFilename = "BRCommonTestError.txt";

namespace {

QString logPath()
{
    return QDir(pf::SpecialFolders::documents()).filePath(QStringLiteral("BRCommonTestError.txt"));
}

QByteArray logText()
{
    return pwtest::readFile(logPath());
}

// Carries the line of the failing check out of the lambda to the test that compares it with the
// log.
int gFailLine = 0;

bool failingFunction(bool fail)
{
    // The first argument is what the caller gets when the body fails; otherwise the body's own
    // result is returned.
    return BR_GUARDED(false, [&] {
        // The check must stay on the very next line. Anything put between the two makes the
        // recorded number wrong.
        gFailLine = __LINE__ + 1;
        BR_FAIL_IF(fail);
        return true;
    });
}

// Each test starts without a Documents folder and stops the log when it ends. The test of a log never
// started in the process runs in a process of its own (OWN_PROCESS in CMakeLists.txt).
class BRReportErrorTest : public ::testing::Test
{
protected:
    // With the folder gone, no log from an earlier test can be mistaken for a new one, and
    // starting the log has to create the folder itself.
    void SetUp() override { QDir(pf::SpecialFolders::documents()).removeRecursively(); }
    // A log left running would make InitErrorReporting in the next test do nothing, as a second
    // start is ignored.
    void TearDown() override { BRReportError::TerminateErrorReporting(); }
};

} // namespace

TEST_F(BRReportErrorTest, ReportsBeforeStartingWriteNothing)
{
    BRReportError::ReportError(__FILE__, __LINE__);
    BRReportError::ReportError("text");
    EXPECT_FALSE(BRReportError::ErrorReportingIsOn());
    EXPECT_EQ(BRReportError::GetErrorFilepath(), nullptr);
    EXPECT_FALSE(QFile::exists(logPath()));
}

TEST_F(BRReportErrorTest, StartingReplacesAnOldFileAndWritesOneOpeningLine)
{
    QDir().mkpath(pf::SpecialFolders::documents());
    QFile old(logPath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("left over from an earlier run\r\n");
    old.close();

    BRReportError::InitErrorReporting();
    // The second start must neither truncate the log nor add another opening line, which the count
    // of 1 below confirms.
    BRReportError::InitErrorReporting();
    EXPECT_TRUE(BRReportError::ErrorReportingIsOn());
    ASSERT_NE(BRReportError::GetErrorFilepath(), nullptr);
    // The path is held as 8-bit text in the file system's encoding, so it is decoded before it is
    // compared.
    EXPECT_EQ(QFile::decodeName(BRReportError::GetErrorFilepath()), logPath());

    const QByteArray text = logText();
    EXPECT_TRUE(text.startsWith("Error log file opened: ")) << text.constData();
    EXPECT_TRUE(text.endsWith("\r\n\r\n"));
    EXPECT_EQ(text.count("Error log file opened: "), 1);
    EXPECT_FALSE(text.contains("left over"));
    EXPECT_EQ(pwtest::fileMode(logPath()), 0600) << "the log is the user's alone";
}

TEST_F(BRReportErrorTest, EntriesNameFileAndLineWithoutMessageOrNumber)
{
    BRReportError::InitErrorReporting();
    BRReportError::ReportError("src/Example.cpp", 42);
    BRReportError::ReportError("src/Other.cpp", 7, 99ul);
    // With a null file name the entry falls back to the reporter's own source file and keeps the
    // given line number. The message is left out.
    BRReportError::ReportError("a message", nullptr, 3);
    // Text passed alone is written as it is, without a prefix or a line number.
    BRReportError::ReportError("raw line");

    // The opening line and the blank line after it take indexes 0 and 1, so the four entries are
    // at 2 to 5. Splitting at the line feed leaves the carriage return at the end of each piece.
    const QList<QByteArray> lines = logText().split('\n');
    ASSERT_GE(lines.size(), 6);
    EXPECT_TRUE(lines[2].endsWith(" : src/Example.cpp, Line 42\r")) << lines[2].constData();
    EXPECT_TRUE(lines[3].endsWith(" : src/Other.cpp, Line 7\r")) << lines[3].constData();
    EXPECT_TRUE(lines[4].endsWith(" : frameworks/common/BRReportError.cpp, Line 3\r"))
        << lines[4].constData();
    EXPECT_EQ(lines[5], "raw line\r");
    EXPECT_FALSE(logText().contains("a message"));
    EXPECT_FALSE(logText().contains("99"));
}

TEST_F(BRReportErrorTest, TerminateStopsEntriesAndTheNextStartBeginsAfresh)
{
    BRReportError::InitErrorReporting();
    BRReportError::ReportError("first", 1);
    BRReportError::TerminateErrorReporting();
    BRReportError::ReportError("while off", 2);
    // The log file is still readable after reporting stops; it is the next start that empties it.
    EXPECT_FALSE(logText().contains("while off"));
    EXPECT_TRUE(logText().contains("first"));

    BRReportError::InitErrorReporting();
    EXPECT_FALSE(logText().contains("first"));
}

TEST_F(BRReportErrorTest, CounterStaysAtZeroAndNeverGatesReporting)
{
    // The count begins at 1. The first enable lowers it to 0, the second leaves it there, and two
    // disables raise it to 2.
    EXPECT_EQ(BRReportError::ErrorReportingDisableCount(), 1);
    BRReportError::EnableErrorReporting();
    BRReportError::EnableErrorReporting();
    EXPECT_EQ(BRReportError::ErrorReportingDisableCount(), 0);
    BRReportError::DisableErrorReporting();
    BRReportError::DisableErrorReporting();
    EXPECT_EQ(BRReportError::ErrorReportingDisableCount(), 2);

    BRReportError::InitErrorReporting();
    // Written in spite of the two disables before it: the count does not decide whether entries
    // are logged.
    BRReportError::ReportError("while disabled", 5);
    EXPECT_TRUE(logText().contains("while disabled, Line 5"));
    BRReportError::TerminateErrorReporting();
    // Terminating puts the count back to its starting value of 1, which this test also relies on
    // at its beginning.
    EXPECT_EQ(BRReportError::ErrorReportingDisableCount(), 1);
}

TEST_F(BRReportErrorTest, FailureConventionReportsTheRaisingLine)
{
    BRReportError::InitErrorReporting();
    EXPECT_TRUE(failingFunction(false));
    EXPECT_FALSE(failingFunction(true));
    const QByteArray expected = QByteArray("tests/frameworks/common/BRReportErrorTest.cpp, Line ") +
                                QByteArray::number(gFailLine) + "\r\n";
    // The entry must name the line of the failing check, not that of the guard around it.
    EXPECT_TRUE(logText().endsWith(expected)) << logText().constData();

    // The exception from std::stoi carries no line of its own, so the entry names the line of the
    // guard. That guard must therefore stay directly below this one.
    const int handlerLine = __LINE__ + 1;
    EXPECT_EQ(BR_GUARDED(-1, [] { return std::stoi("not a number"); }), -1);
    const QByteArray handlerEntry = ", Line " + QByteArray::number(handlerLine) + "\r\n";
    EXPECT_TRUE(logText().endsWith(handlerEntry));
}
