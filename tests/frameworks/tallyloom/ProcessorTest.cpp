/*
 * Runs the log processor on real files below a temporary root, with a local SOAP service standing
 * in for the upload target. The processor keeps a persistent user identifier, picks and replaces
 * the current log file, writes headers and event batches, and on flush prunes old files and sends
 * the rest. Tests look at its effects from outside: folder contents, file bytes and modes, error
 * log entries and the requests the service received. The fixture keeps error reporting running
 * during each test, and tests with a case table give each case a root of its own so that no files
 * carry over.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "TallyloomTestSupport.h"
#include "common/BRReportError.h"
#include "support/LoopbackSoapService.h"
#include "support/TestSupport.h"
#include "tallyloom/UserExperienceContants.h"
#include "tallyloom/br_UserExperienceProcessor.h"

using namespace std::chrono_literals;
using brtest::LoopbackReply;
using brtest::LoopbackRequest;

namespace {

// ASSERT_TRUE may only be used in a function returning void, and on failure it leaves just this
// helper; the calling test goes on. The bytes reach the disk when the QFile is destroyed.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// For time-stamped names, name order is also time order, oldest first.
QStringList fileNames(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Pads the number to two digits, so stampName(1) is "20260101000001.xml": 14 digits as in a real
// log name, and sorted by number up to 99.
QString stampName(int n, const char* extension = "xml")
{
    return QStringLiteral("202601010000%1.%2").arg(n, 2, 10, QLatin1Char('0')).arg(QLatin1String(extension));
}

// The service confirms every file it receives.
void acceptEverything(brtest::LoopbackSoapService& service)
{
    // The reply repeats the file name from the request's logFile value. With this answer the
    // processor removes the file it sent, as the flush test checks.
    service.setOperation(QStringLiteral("ReceiveEventData"), [](const LoopbackRequest& request) {
        return LoopbackReply::soapResult(tltest::kNamespace, QStringLiteral("ReceiveEventData"),
                                         {{QStringLiteral("ReceiveEventDataResult"),
                                           request.soap.values.value(QStringLiteral("logFile"))}});
    });
}

QStringList sentNames(const brtest::LoopbackSoapService& service)
{
    QStringList names;
    for (const LoopbackRequest& request : service.requests())
        names.append(request.soap.values.value(QStringLiteral("logFile")).toString());
    return names;
}

// The paths are built here from the root rather than asked of the processor, so a change in where
// it puts its files makes tests fail. The temporary directory removes everything when the fixture
// is destroyed.
class ProcessorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mRoot.isValid());
        BRReportError::InitErrorReporting();
    }
    void TearDown() override { BRReportError::TerminateErrorReporting(); }

    QString logFolder() const { return mRoot.filePath(QStringLiteral("BrellinorLog/Plumewick")); }
    QString userFile() const { return mRoot.filePath(QStringLiteral("BrellinorLog/tester.dat")); }

    QTemporaryDir mRoot;
};

} // namespace

// Two processors on one root stand for two runs of the application. The user identifier, 36
// characters, is stored in a file and shared by both, while each processor has its own instance
// identifier.
TEST_F(ProcessorTest, FolderHeaderAndUserIdentifierAreMadeOnceAndShared)
{
    br_UserExperienceProcessor first(tltest::settings(mRoot.path()));
    EXPECT_EQ(first.logsDirectory(), QDir::cleanPath(logFolder()));
    const QString user = first.userIdentifier();
    EXPECT_EQ(user.size(), 36);
    EXPECT_EQ(pwtest::readFile(userFile()), user.toUtf8());

    const QVariantMap header = first.headerInfo();
    EXPECT_EQ(header.value(QLatin1String(kBRUserExperienceUserID)).toString(), user);
    EXPECT_EQ(header.value(QLatin1String(kBRUserExperienceProductID)).toInt(), 42);
    // Asking again must not make a new instance identifier, or files of one run would carry
    // different ones.
    EXPECT_EQ(first.headerInfo(), header);

    br_UserExperienceProcessor second(tltest::settings(mRoot.path()));
    EXPECT_EQ(second.userIdentifier(), user);
    EXPECT_NE(second.headerInfo().value(QLatin1String(kBRUserExperienceInstanceID)),
              header.value(QLatin1String(kBRUserExperienceInstanceID)));
}

// The limit is inclusive: 32768 bytes still keep the file, 32769 start a new one.
// validateCurrentLogFile returns true exactly when it has switched files.
TEST_F(ProcessorTest, CurrentFileIsKeptUpToTheSizeLimit)
{
    struct Case
    {
        const char* name;
        qint64 size; // -1: the current file is gone
        bool startsNewFile;
    };
    const Case cases[] = {
        {"empty", 0, false},
        {"exactly at the limit", 32768, false},
        {"one byte over", 32769, true},
        {"deleted from outside", -1, true},
    };
    for (const Case& c : cases) {
        QTemporaryDir root;
        br_UserExperienceProcessor processor(tltest::settings(root.path()));
        const QString current = QDir(processor.logsDirectory()).filePath(stampName(1));
        // For -1 nothing is written, so the current path names a file that does not exist, as
        // after a deletion from outside.
        if (c.size >= 0)
            writeFile(current, QByteArray(c.size, 'x'));
        processor.setCurrentLogFile(current);
        EXPECT_EQ(processor.validateCurrentLogFile(), c.startsNewFile) << c.name;
        EXPECT_EQ(processor.currentLogFile() != current, c.startsNewFile) << c.name;
        // Holds in every case: whether kept or replaced, the current file is on disk after
        // validation.
        EXPECT_TRUE(QFile::exists(processor.currentLogFile())) << c.name;
    }
}

TEST_F(ProcessorTest, BatchesGoToTheCurrentFileAndANewFileGetsAHeader)
{
    br_UserExperienceProcessor processor(tltest::settings(mRoot.path()));
    // There is no current file yet, so the first batch creates one and writes its header before
    // the events.
    processor.logEvents({br_DataPackage(1, 0, QString()), br_DataPackage(5, 502, QStringLiteral("os"))});
    const QString first = processor.currentLogFile();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_TRUE(QFileInfo(first).fileName().contains(QRegularExpression(QStringLiteral("^\\d{14}\\.xml$"))));
    processor.logEvent(br_DataPackage(2, 0, QString()));
    // The file is still below the size limit, so a later single event joins the two of the batch,
    // which gives the three blocks counted below.
    EXPECT_EQ(processor.currentLogFile(), first);
    const QByteArray text = pwtest::readFile(first);
    EXPECT_TRUE(text.contains("<UserID>"));
    EXPECT_EQ(text.count("<EventDataBlock>"), 3);
}

// Logs and the user identifier are the user's alone, whatever the format, also after an append has
// replaced the file.
TEST_F(ProcessorTest, LogsAreTheUsersAlone)
{
    // Both formats are tried because they append differently: the XML writer replaces the file, so
    // the new one needs the restricted mode again.
    for (const char* format : {"Xml", "Binary"}) {
        SCOPED_TRACE(format);
        QTemporaryDir root;
        br_UserExperienceProcessor processor(tltest::settings(root.path(), {}, QLatin1String(format)));
        processor.logEvents({br_DataPackage(1, 0, QString())});
        processor.logEvents({br_DataPackage(2, 0, QString())});
        EXPECT_EQ(pwtest::fileMode(processor.currentLogFile()), 0600);
        EXPECT_EQ(pwtest::fileMode(root.filePath(QStringLiteral("BrellinorLog/tester.dat"))), 0600);
        EXPECT_EQ(pwtest::fileMode(root.filePath(QStringLiteral("BrellinorLog"))), 0700);
        EXPECT_EQ(pwtest::fileMode(root.filePath(QStringLiteral("BrellinorLog/Plumewick"))), 0700);
    }
}

// Both calls normally fall into the same second and would then get the same time-stamped name. The
// text written in between would be lost if the second call reused or emptied the first file.
TEST_F(ProcessorTest, NewFilesNeverReplaceOneMadeInTheSameSecond)
{
    br_UserExperienceProcessor processor(tltest::settings(mRoot.path()));
    const QString first = processor.createLogFile();
    writeFile(first, "earlier events");
    const QString second = processor.createLogFile();
    EXPECT_NE(first, second);
    EXPECT_EQ(pwtest::readFile(first), "earlier events");
    EXPECT_EQ(fileNames(logFolder()).size(), 2);
}

// A stored user identifier of the wrong length makes the header fail. The processor then has no
// current file, leaves no half-made log behind, reports the error and does not touch the
// identifier file.
TEST_F(ProcessorTest, AFailedHeaderLeavesNoCurrentFileAndTheNextBatchTriesAgain)
{
    struct Case
    {
        const char* name;
        QByteArray userFile;
    };
    const Case cases[] = {
        {"35 characters", QByteArray(35, 'a')},
        {"37 characters", QByteArray(37, 'a')},
    };
    for (const Case& c : cases) {
        QTemporaryDir root;
        // The identifier file has to be in place before the processor is made, so the test creates
        // the folders itself.
        QDir().mkpath(root.filePath(QStringLiteral("BrellinorLog/Plumewick")));
        const QString idFile = root.filePath(QStringLiteral("BrellinorLog/tester.dat"));
        writeFile(idFile, c.userFile);
        br_UserExperienceProcessor processor(tltest::settings(root.path()));
        const int reportsBefore = tltest::errorLogEntries();
        processor.logEvents({br_DataPackage(1, 0, QString())});
        EXPECT_TRUE(processor.currentLogFile().isEmpty()) << c.name;
        EXPECT_TRUE(fileNames(root.filePath(QStringLiteral("BrellinorLog/Plumewick"))).isEmpty()) << c.name;
        EXPECT_GT(tltest::errorLogEntries(), reportsBefore) << c.name;
        EXPECT_EQ(pwtest::readFile(idFile), c.userFile) << c.name;

        // The same processor recovers once the file holds 36 characters, so the failed attempt
        // must not be remembered.
        writeFile(idFile, QByteArray(36, 'b'));
        processor.logEvents({br_DataPackage(2, 0, QString())});
        const QByteArray text = pwtest::readFile(processor.currentLogFile());
        const QByteArray userElement = "<UserID>" + QByteArray(36, 'b') + "</UserID>";
        EXPECT_TRUE(text.contains(userElement)) << c.name;
        // Only the second event is in the file; the batch that met the failed header is not
        // written later.
        EXPECT_EQ(text.count("<EventDataBlock>"), 1) << c.name;
    }
}

// A format other than the known ones gives an empty extension. Logging then makes no file at all,
// rather than falling back to a default format.
TEST_F(ProcessorTest, UnknownFormatWritesNothing)
{
    br_UserExperienceProcessor processor(tltest::settings(mRoot.path(), {}, QStringLiteral("Csv")));
    EXPECT_TRUE(processor.logFileExtension().isEmpty());
    processor.logEvents({br_DataPackage(1, 0, QString())});
    EXPECT_TRUE(processor.currentLogFile().isEmpty());
    EXPECT_TRUE(fileNames(logFolder()).isEmpty());
}

TEST_F(ProcessorTest, BinaryFilesStartWithTheirHeader)
{
    br_UserExperienceProcessor processor(tltest::settings(mRoot.path(), {}, QStringLiteral("Binary")));
    processor.logEvents({br_DataPackage(11, 42, QStringLiteral("edit body text site"))});
    EXPECT_TRUE(processor.currentLogFile().endsWith(u".dat"));
    // The 120-byte header plus one block of 22 fixed bytes and 19 message bytes.
    EXPECT_EQ(QFileInfo(processor.currentLogFile()).size(), 120 + 41);
}

// removeLogFile takes a bare file name and ignores everything else: relative and absolute paths,
// the dot names and an empty string.
TEST_F(ProcessorTest, RemovesOnlyPlainFileNamesFromItsFolder)
{
    br_UserExperienceProcessor processor(tltest::settings(mRoot.path()));
    const QString folder = processor.logsDirectory();
    writeFile(QDir(folder).filePath(stampName(1)), "x");
    writeFile(mRoot.filePath(QStringLiteral("BrellinorLog/outside.xml")), "x");
    // The second name leads back into the log folder, to a file that exists, and is refused all
    // the same. What counts is the form of the name, not where it ends up.
    for (const QString& name :
         QStringList{QStringLiteral("../outside.xml"), QStringLiteral("../Plumewick/") + stampName(1),
                     QStringLiteral("."), QStringLiteral(".."), QString(),
                     mRoot.filePath(QStringLiteral("BrellinorLog/outside.xml"))})
        processor.removeLogFile(name);
    EXPECT_TRUE(QFile::exists(mRoot.filePath(QStringLiteral("BrellinorLog/outside.xml"))));
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(stampName(1))));
    processor.removeLogFile(stampName(1));
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(stampName(1))));
}

// Flush first cuts the folder down to the 14 newest log files, then sends what is left, oldest
// first, except the current file. Sent files are removed once the service confirms them.
TEST_F(ProcessorTest, FlushPrunesToTheNewestFilesAndSendsAllButTheCurrentOne)
{
    struct Case
    {
        const char* name;
        QStringList files;
        QString current;
        QStringList pruned;
        QStringList sent;
    };
    QStringList fifteen;
    for (int n = 1; n <= 15; ++n)
        fifteen.append(stampName(n));
    // Fourteen stamped names plus one without a stamp, again fifteen files, so exactly one has to
    // go.
    QStringList fifteenWithStrayName = fifteen.mid(1);
    fifteenWithStrayName.append(QStringLiteral("notes.xml"));
    // In the last case "notes.xml" sorts behind the digits by name, yet it is the one pruned: age
    // is read from the time stamp, and a name without one ranks below all others. The .dat files
    // count as logs just like .xml ones.
    const Case cases[] = {
        {"fifteen files: the oldest goes", fifteen, {}, {stampName(1)}, fifteen.mid(1)},
        {"fourteen files: none goes, the current one stays",
         fifteen.mid(0, 14),
         stampName(14),
         {},
         fifteen.mid(0, 13)},
        {"other extensions are neither pruned nor sent",
         {stampName(1), stampName(2, "dat"), QStringLiteral("20260101000003.txt"),
          QStringLiteral("20260101000004")},
         {},
         {},
         {stampName(1), stampName(2, "dat")}},
        {"a name without a time stamp counts as oldest",
         fifteenWithStrayName,
         {},
         {QStringLiteral("notes.xml")},
         fifteen.mid(1)},
    };
    for (const Case& c : cases) {
        QTemporaryDir root;
        brtest::LoopbackSoapService service;
        acceptEverything(service);
        br_UserExperienceProcessor processor(
            tltest::settings(root.path(), service.url(QStringLiteral("UserExperienceService.asmx"))));
        const QString folder = processor.logsDirectory();
        for (const QString& file : c.files)
            writeFile(QDir(folder).filePath(file), "<LogEventData/>");
        if (!c.current.isEmpty())
            processor.setCurrentLogFile(QDir(folder).filePath(c.current));

        // The checks follow directly, so flush has to be done with its uploads when it returns.
        processor.flush();

        EXPECT_EQ(sentNames(service), c.sent) << c.name;
        // What should remain is worked out from the case: all its files, less the pruned and the
        // sent ones. Sorting matches the name order in which fileNames lists the folder.
        QStringList remaining = c.files;
        for (const QString& gone : c.pruned + c.sent)
            remaining.removeOne(gone);
        remaining.sort();
        EXPECT_EQ(fileNames(folder), remaining) << c.name;
    }
}

TEST_F(ProcessorTest, FlushOfAnEmptyOrMissingFolderSendsNothing)
{
    brtest::LoopbackSoapService service;
    acceptEverything(service);
    br_UserExperienceProcessor processor(tltest::settings(mRoot.path(), service.url(QStringLiteral("x"))));
    processor.flush();
    br_UserExperienceSettings nameless = tltest::settings(mRoot.path(), service.url(QStringLiteral("x")));
    // Without a bundle name this processor can neither send nor log, and both calls must simply
    // return. The service has seen no request from either processor.
    nameless.bundleName.clear();
    br_UserExperienceProcessor broken(nameless);
    broken.flush();
    broken.logEvents({br_DataPackage(1, 0, QString())});
    EXPECT_TRUE(service.requests().isEmpty());
    EXPECT_TRUE(fileNames(logFolder()).isEmpty());
}
