/*
 * Lets the usage recorder in its shared library upload an old log to a loopback service and write
 * a new one, and checks that its error log stays apart from the probe library's. The test writes a
 * bundle holding the service's address and plants the old log before it first asks for the
 * recorder. Upload and writing are then followed from outside, through the service's requests and
 * the files on disk.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "ErrorLogProbe.h"
#include "platform/SpecialFolders.h"
#include "support/LoopbackSoapService.h"
#include "support/TestSupport.h"
#include "tallyloom/UserExperienceContants.h"
#include "tallyloom/br_UserExperienceRecorder.h"

using namespace std::chrono_literals;
using brtest::LoopbackReply;
using brtest::LoopbackRequest;

namespace {

// Goes into both the bundle and the service's reply, so that the two agree.
const QString kNs = QStringLiteral("http://usage.test/UserExperience/");

// The bundle name, LinkTest, is also the last part of the log folder that the test looks in, so
// the two have to change together.
void writeBundle(const QString& root, const QUrl& service)
{
    QFile info(QDir(root).filePath(QStringLiteral("Info.plist")));
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
               "<key>CFBundleName</key><string>LinkTest</string>"
               "<key>CFBundleVersion</key><string>7</string>"
               "<key>ProductID</key><integer>42</integer>"
               "<key>BRUserExperienceWebServiceURL</key><string>" +
               service.toString().toUtf8() +
               "</string>"
               "<key>BRUserExperienceMethodNamespace</key><string>" +
               kNs.toUtf8() + "</string></dict></plist>");
}

QString documentsFile(const char* name)
{
    return QDir(pf::SpecialFolders::documents()).filePath(QString::fromLatin1(name));
}

// Sleeps without running an event loop, so it can only see the effects of work done on other
// threads. The condition is checked before the deadline, hence at least once.
template <class Condition> bool waitFor(Condition condition)
{
    QDeadlineTimer deadline(20s);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

} // namespace

// Uses the library only through its public header and exported entry points, as the application does.
TEST(TallyloomLibrary, RecordsWritesAndUploadsThroughTheSharedLibrary)
{
    brtest::LoopbackSoapService service;
    service.setOperation(QStringLiteral("ReceiveEventData"), [](const LoopbackRequest& request) {
        // The result repeats the file name that was sent in; after this answer the test expects
        // the old log to disappear.
        return LoopbackReply::soapResult(kNs, QStringLiteral("ReceiveEventData"),
                                         {{QStringLiteral("ReceiveEventDataResult"),
                                           request.soap.values.value(QStringLiteral("logFile"))}});
    });
    QTemporaryDir bundle;
    writeBundle(bundle.path(), service.url(QStringLiteral("UserExperienceService.asmx")));
    // Set before the first call to sharedInstance(), so the bundle is in place when the recorder
    // comes into being.
    qputenv("PLUMEWICK_BUNDLE", QFile::encodeName(bundle.path()));

    const QString logFolder =
        QDir(pwtest::homeFolder()).filePath(QStringLiteral(".local/state/BrellinorLog/LinkTest"));
    QDir().mkpath(logFolder);
    const QString oldLog = QDir(logFolder).filePath(QStringLiteral("20250101000001.xml"));
    QFile old(oldLog);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("<LogEventData/>");
    // Closing writes the content out before the recorder starts and may pick up the file.
    old.close();

    probeStartErrorLog();
    br_UserExperienceRecorder* recorder = br_UserExperienceRecorder::sharedInstance();
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(recorder, br_UserExperienceRecorder::sharedInstance());
    recorder->run();
    recorder->recordEvent(UserExperienceContants::startupType);
    recorder->recordEvent(11, 42, QStringLiteral("edit body text site"));
    recorder->recordEvent(UserExperienceContants::shutdownType);

    ASSERT_TRUE(service.waitForRequests(1, 20s));
    // The uploaded file is the planted one, not the log that this run is still writing.
    EXPECT_EQ(service.requests()[0].soap.values.value(QStringLiteral("logFile")), "20250101000001.xml");
    EXPECT_TRUE(waitFor([&] { return !QFile::exists(oldLog); }));
    EXPECT_TRUE(waitFor([&] {
        const QStringList logs = QDir(logFolder).entryList({QStringLiteral("*.xml")}, QDir::Files);
        // A single file means that the old log is gone and this run wrote just one. The new file
        // may exist before the event is in it, so its content is part of the polled condition.
        return logs.size() == 1 &&
               pwtest::readFile(QDir(logFolder).filePath(logs[0]))
                   .contains("<EventID>42</EventID><EventMessage>edit body text site</EventMessage>");
    }));

    // Each library keeps its own troubleshooting log: starting Tallyloom's did not find the
    // other's already on, and the other's reports stay in its own file.
    probeReportError(1234);
    EXPECT_TRUE(probeErrorLogIsOn());
    EXPECT_TRUE(pwtest::readFile(documentsFile("BRUsageLoggingClientError.txt"))
                    .startsWith("Error log file opened: "));
    // The line number 1234 serves as a marker: it must show up in the probe's file and not in this
    // one.
    EXPECT_FALSE(pwtest::readFile(documentsFile("BRUsageLoggingClientError.txt")).contains("Line 1234"));
    EXPECT_TRUE(pwtest::readFile(documentsFile("ErrorLogProbe.txt")).contains("probe.cpp, Line 1234"));
    // ... because the shared code is not exported from either library.
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "_ZN13BRReportError18InitErrorReportingEv"), nullptr);
    // Finding this name shows that the lookup itself works, so the null above means a hidden
    // symbol. Both strings are mangled C++ names and have to follow any renaming of the class or
    // method, or the null check would pass for the wrong reason.
    EXPECT_NE(dlsym(RTLD_DEFAULT, "_ZN25br_UserExperienceRecorder14sharedInstanceEv"), nullptr);
}
