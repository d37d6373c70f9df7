/*
 * Runs the upload client against a SOAP service on the loopback interface and checks both ends:
 * what the service received, and what the client then told its delegate and the error log. A log
 * file counts as delivered only when the reply repeats its name; then the delegate is asked to
 * remove it. In the failing cases the delegate must hear nothing and the log must grow by one
 * entry. The fixture restarts error reporting around each test, so the log's entries can be
 * counted.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TallyloomTestSupport.h"
#include "common/BRReportError.h"
#include "support/LoopbackSoapService.h"
#include "tallyloom/br_UserExperienceWebService.h"

using namespace std::chrono_literals;
using brtest::LoopbackReply;
using brtest::LoopbackRequest;

namespace {

const QString kMethod = QStringLiteral("ReceiveEventData");

// Notes the names it is asked to remove and deletes nothing, so a test can see both a missing
// request and a repeated one.
class RecordingDelegate : public br_UserExperienceWebServiceDelegate
{
public:
    void removeLogFile(const QString& fileName) override { removed.append(fileName); }
    QStringList removed;
};

// The reply that confirms a file: the result element carries the file name the service claims to
// have stored.
LoopbackReply result(const QString& name)
{
    return LoopbackReply::soapResult(tltest::kNamespace, kMethod,
                                     {{QStringLiteral("ReceiveEventDataResult"), name}});
}

class WebServiceTest : public ::testing::Test
{
protected:
    // A fresh log even when an earlier test (a recorder) left reporting on.
    void SetUp() override
    {
        BRReportError::TerminateErrorReporting();
        BRReportError::InitErrorReporting();
    }
    void TearDown() override { BRReportError::TerminateErrorReporting(); }

    // Opening with WriteOnly truncates, so a name can be reused from case to case. The file is
    // closed on return, before the client reads it, and goes away with the fixture's folder.
    QString makeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = mDir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    QTemporaryDir mDir;
};

} // namespace

TEST_F(WebServiceTest, SendsTheWholeFileAsReceiveEventData)
{
    struct Case
    {
        const char* name;
        QString file;
        QByteArray bytes;
    };
    // The binary content needs its explicit length: nine letters and three control bytes make 12,
    // while a plain C string would end at the zero byte.
    const Case cases[] = {
        {"xml log", QStringLiteral("20260101000001.xml"), QByteArray("<LogEventData author=\"Brellinor\"/>")},
        {"binary log is declared Xml too", QStringLiteral("20260101000002.dat"),
         QByteArray("Brellinor\0\x01\x02", 12)},
        {"empty file", QStringLiteral("20260101000003.xml"), QByteArray()},
    };
    for (const Case& c : cases) {
        brtest::LoopbackSoapService service;
        // The handler holds the case by reference, which works because the service ends with this
        // pass of the loop.
        service.setOperation(kMethod, [&](const LoopbackRequest&) { return result(c.file); });
        br_UserExperienceWebService client(service.url(QStringLiteral("UserExperienceService.asmx")),
                                           tltest::kNamespace, 10s);
        RecordingDelegate delegate;
        client.setDelegate(&delegate);
        EXPECT_TRUE(client.sendLogFile(makeFile(c.file, c.bytes))) << c.name;
        EXPECT_EQ(delegate.removed, QStringList{c.file}) << c.name;

        const QList<LoopbackRequest> requests = service.requests();
        // Ends the test unless exactly one request came, since the next line takes the first
        // element.
        ASSERT_EQ(requests.size(), 1) << c.name;
        const LoopbackRequest& request = requests[0];
        EXPECT_EQ(request.path, "/UserExperienceService.asmx");
        EXPECT_EQ(request.header("SOAPAction"), "\"http://usage.test/UserExperience/ReceiveEventData\"");
        EXPECT_EQ(request.soap.element, kMethod);
        EXPECT_EQ(request.soap.elementNamespace, tltest::kNamespace);
        const QVariantMap values = request.soap.values;
        EXPECT_EQ(QByteArray::fromBase64(values.value(QStringLiteral("eventData")).toByteArray()), c.bytes)
            << c.name;
        // The length counts the raw bytes, not the base64 text: the 12 bytes of the binary log are
        // sent as 16 characters with length 12.
        EXPECT_EQ(values.value(QStringLiteral("length")).toString(), QString::number(c.bytes.size()))
            << c.name;
        EXPECT_EQ(values.value(QStringLiteral("logFile")).toString(), c.file);
        EXPECT_EQ(values.value(QStringLiteral("fileType")).toString(), "Xml");
        EXPECT_EQ(values.value(QStringLiteral("zipFormat")).toString(), "false");
        // The parameters travel in their fixed order.
        const qsizetype order[] = {request.body.indexOf("<eventData"), request.body.indexOf("<length"),
                                   request.body.indexOf("<logFile"), request.body.indexOf("<fileType"),
                                   request.body.indexOf("<zipFormat")};
        // A missing element gives position -1. Further along that breaks the ascending order, but
        // in first place it would still sort, hence the separate check of order[0].
        EXPECT_TRUE(std::is_sorted(std::begin(order), std::end(order)) && order[0] > 0) << c.name;
    }
}

TEST_F(WebServiceTest, OnlyAConfirmationOfTheSentFileDeletesIt)
{
    struct Case
    {
        const char* name;
        LoopbackReply reply;
        std::chrono::milliseconds timeout = 10s;
    };
    // The path case ends in the right file name and must still fail, so the whole result is
    // compared and not its last part. The silent service gets 500 ms, as the case can end only by
    // timeout.
    const Case cases[] = {
        {"names another file", result(QStringLiteral("20260101000009.xml"))},
        {"names a path", result(QStringLiteral("../20260101000001.xml"))},
        {"answers without a result", LoopbackReply::soapResult(tltest::kNamespace, kMethod, {})},
        {"fault", LoopbackReply::soapFault(QStringLiteral("soap:Server"), QStringLiteral("rejected"))},
        {"rejects with a status", LoopbackReply::plain(503, "busy")},
        {"drops the connection", LoopbackReply::dropped()},
        {"never answers", LoopbackReply::silent(), 500ms},
    };
    for (const Case& c : cases) {
        brtest::LoopbackSoapService service;
        service.setOperation(kMethod, [&](const LoopbackRequest&) { return c.reply; });
        br_UserExperienceWebService client(service.url(QStringLiteral("UserExperienceService.asmx")),
                                           tltest::kNamespace, c.timeout);
        RecordingDelegate delegate;
        client.setDelegate(&delegate);
        // The log is renewed per test, not per case, so entries add up over the loop and only the
        // difference tells whether this failure was reported once.
        const int reportsBefore = tltest::errorLogEntries();
        EXPECT_FALSE(client.sendLogFile(makeFile(QStringLiteral("20260101000001.xml"), "<x/>"))) << c.name;
        EXPECT_TRUE(delegate.removed.isEmpty()) << c.name;
        EXPECT_EQ(tltest::errorLogEntries(), reportsBefore + 1) << c.name;
    }
}

// The file is never created, so the failure must come before any request is made. The absolute
// count of 1 relies on the fresh log from SetUp.
TEST_F(WebServiceTest, UnreadableFileIsReportedAndNotSent)
{
    brtest::LoopbackSoapService service;
    br_UserExperienceWebService client(service.url(QStringLiteral("x")), tltest::kNamespace, 1s);
    EXPECT_FALSE(client.sendLogFile(mDir.filePath(QStringLiteral("missing.xml"))));
    EXPECT_TRUE(service.requests().isEmpty());
    EXPECT_EQ(tltest::errorLogEntries(), 1);
}
