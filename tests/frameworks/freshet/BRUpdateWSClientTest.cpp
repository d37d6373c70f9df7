/*
 * Checks the update service client in two parts. The first calls its static functions for parsing
 * id lists and judging package addresses, without a service. The second runs synchronous and
 * asynchronous requests against a loopback SOAP service. Synchronous calls return an optional
 * result, while asynchronous ones hand their answer to the delegate together with the context text
 * given by the caller. The fixture connects client, service and delegate, and each test registers
 * the operations it needs before it asks for them.
 */
#include <gtest/gtest.h>

#include <QSettings>

#include "RecordingClientDelegate.h"
#include "UpdateTestSupport.h"
#include "freshet/BRSecureConnection.h"
#include "freshet/BRUpdateWSClient.h"
#include "support/LoopbackSoapService.h"

using namespace std::chrono_literals;
using brtest::LoopbackReply;
using brtest::LoopbackRequest;
using brtest::LoopbackSoapService;

namespace {

const QString& kNs = updatetest::kServiceNamespace;
using updatetest::key;

// A complete set of parameters for the ids request. Tests that need a faulty set copy it and
// change one entry.
const QVariantMap kIdsParams{{key(kBRGetUpdateIdsParamProductIDKey), 42},
                             {key(kBRGetUpdateIdsParamVersionMajorKey), 2},
                             {key(kBRGetUpdateIdsParamVersionMinorKey), 1},
                             {key(kBRGetUpdateIdsParamVersionFixKey), 0},
                             {key(kBRGetUpdateIdsParamVersionBuildKey), 77}};

QVariantMap updateIdParam(int updateId)
{
    return {{key(kBRGetUpdateInfoParamUpdateIDKey), updateId}};
}

// The ids travel as a single text made of a count, a colon and a comma-separated list, such as
// 2:101,102.
LoopbackReply idsReply(const QString& ids)
{
    return LoopbackReply::soapResult(kNs, QStringLiteral("GetUpdateIds"),
                                     {br_SoapParameter{QStringLiteral("GetUpdateIdsResult"), ids}});
}

// The downloadable flag is passed as text, so a test can let the service claim something that the
// file address contradicts. The ampersand in the description checks that escaped text comes back
// whole.
LoopbackReply infoReply(const QString& updateId, const QString& fileUrl, const QString& downloadable)
{
    return LoopbackReply::soapResult(
        kNs, QStringLiteral("GetUpdateInfo"),
        {{QStringLiteral("GetUpdateInfoResult"), updateId},
         {QStringLiteral("strUpdateName"), QString(QStringLiteral("Update ") + updateId)},
         {QStringLiteral("strUpdateDescription"), QStringLiteral("Fixes & more")},
         {QStringLiteral("strUpdateFileUrl"), fileUrl},
         {QStringLiteral("strUpdateBannerUrl"), QStringLiteral("https://x.test/b.png")},
         {QStringLiteral("nSeverity"), 1},
         {QStringLiteral("nType"), 0},
         {QStringLiteral("bDownloadable"), downloadable}});
}

// Connects the client to a loopback service over plain HTTP, which needs the static switch turned
// on. The delegate is declared last and destroyed first, so the destructor detaches it from the
// client.
class BRUpdateWSClientTest : public ::testing::Test
{
protected:
    BRUpdateWSClientTest()
    {
        BRSecureConnection::setLoopbackHttpAllowedForTesting(true);
        client.setServiceUrl(service.url(QStringLiteral("productupdateservice.asmx")));
        client.setServiceNamespace(kNs);
        client.setDelegate(&delegate);
    }
    ~BRUpdateWSClientTest() override
    {
        // Detached before cancelling, so that the cancel can't report to the delegate. The switch
        // goes off last because it is shared by the whole process.
        client.setDelegate(nullptr);
        client.cancelAllUpdateRequests();
        updatetest::flushDeferredDeletes();
        BRSecureConnection::setLoopbackHttpAllowedForTesting(false);
    }

    LoopbackSoapService service;
    BRUpdateWSClient client;
    RecordingClientDelegate delegate;
};

TEST(BRUpdateWSClientIds, ParsesCountAndList)
{
    struct Case
    {
        const char* text;
        QVariantList ids;
    };
    // The count decides how much of the list is used. With 2:101,102,103 the third id is ignored,
    // and in " 1 :7 ,x" the x is never judged because it lies beyond the count. A list shorter
    // than its count, or a counted entry that is no number, voids the whole answer, so 2:101,abc
    // does not give 101. Blanks around numbers are accepted; a negative count, a missing colon or
    // a second one is not.
    const Case cases[] = {
        {"2:101,102", {101LL, 102LL}},
        {"2:101,102,103", {101LL, 102LL}},
        {" 1 :7 ,x", {7LL}},
        {"3:101,102", {}},
        {"0:", {}},
        {"101,102", {}},
        {"1:2:3", {}},
        {"-1:5", {}},
        {"x:5", {}},
        {"2:101,abc", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BRUpdateWSClient::parseIdsString(QString::fromLatin1(c.text)), c.ids) << c.text;
    // A null string is checked apart from the empty one in the table, and both give an empty list.
    EXPECT_EQ(BRUpdateWSClient::parseIdsString(QString()), QVariantList());
}

TEST(BRUpdateWSClientIds, DownloadableOnlyForPackageExtensions)
{
    struct Case
    {
        const char* url;
        bool downloadable;
    };
    // The ending is taken from the last part of the path, so a query after it does no harm and a
    // folder named 101.pkg does not count. Upper case is not accepted, and "pkg" without a dot is
    // no ending.
    const Case cases[] = {
        {"https://update.test/files/101.pkg", true},
        {"https://update.test/files/101.zip", true},
        {"https://update.test/files/101.exe", true},
        {"https://update.test/files/101.pkg?session=1", true},
        {"https://update.test/files/101.PKG", false},
        {"https://update.test/files/101.deb", false},
        {"https://update.test/101.pkg/readme", false},
        {"https://update.test/files/pkg", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BRUpdateWSClient::isDownloadableURL(QString::fromLatin1(c.url)), c.downloadable) << c.url;
}

// Offered as downloadable only what comes over HTTPS in a type the installer program takes.
TEST(BRUpdateWSClientIds, InstallableOffersComeSafelyInATypeTheInstallerTakes)
{
    // Names the user's INI file whose values change what isInstallableOffer() accepts. That
    // function gets just the address, so the settings have to reach it through this file.
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Freshet"),
                       QStringLiteral("sluicegate"));
    // Values left by an earlier run would change the defaults tested first.
    settings.clear();
    settings.sync();
    struct Case
    {
        const char* url;
        bool installable;
    };
    const Case byDefault[] = {
        {"https://update.test/files/101.pkg", true},  {"https://update.test/files/101.zip?session=1", true},
        {"https://update.test/files/101.exe", false}, // the desktop's handler installs no such thing
        {"http://update.test/files/101.pkg", false},  {"ftp://update.test/files/101.pkg", false},
        {"file:///home/someone/101.pkg", false},      {"https:///files/101.pkg", false},
        {"https://update.test/files/101.PKG", false}, {"https://update.test/files/101.deb", false},
    };
    for (const Case& c : byDefault)
        EXPECT_EQ(BRUpdateWSClient::isInstallableOffer(QString::fromLatin1(c.url)), c.installable) << c.url;

    settings.setValue(QStringLiteral("Installer/Program"), QStringLiteral("/usr/bin/unzip"));
    // The configured list replaces the default types and does not add to them: zip stays
    // installable and pkg no longer is.
    settings.setValue(QStringLiteral("Installer/PackageTypes"), QStringList{QStringLiteral("zip")});
    // Writes the values out, so that they are in the file before the function is asked.
    settings.sync();
    EXPECT_FALSE(BRUpdateWSClient::isInstallableOffer(QStringLiteral("https://update.test/files/101.pkg")));
    EXPECT_TRUE(BRUpdateWSClient::isInstallableOffer(QStringLiteral("https://update.test/files/101.zip")));
    // Leaves the defaults in place for later tests. The checks above are EXPECTs, which do not end
    // the test, so this still runs when one of them fails.
    settings.clear();
    settings.sync();
}

TEST_F(BRUpdateWSClientTest, SynchronousIdsCallSendsTheOperationAndParsesTheList)
{
    service.setOperation(QStringLiteral("GetUpdateIds"),
                         [](const LoopbackRequest&) { return idsReply("2:101,102"); });

    const std::optional<QVariantMap> result = client.getUpdateIdsWithParam(kIdsParams);

    ASSERT_TRUE(result);
    // The result keeps the service's own text next to the list of numbers parsed from it.
    EXPECT_EQ(result->value(key(kBRGetUpdateIdsResultGetUpdateIdsResultKey)).toString(),
              QStringLiteral("2:101,102"));
    EXPECT_EQ(result->value(key(kBRGetUpdateIdsResultUpdateIdsKey)).toList(), (QVariantList{101LL, 102LL}));

    ASSERT_EQ(service.requests().size(), 1);
    const LoopbackRequest request = service.requests().constFirst();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/productupdateservice.asmx");
    // The quoted header value is the service namespace followed directly by the operation name.
    EXPECT_EQ(request.header("SOAPAction"), "\"urn:test:productupdate/GetUpdateIds\"");
    EXPECT_EQ(request.soap.element, QStringLiteral("GetUpdateIds"));
    EXPECT_EQ(request.soap.elementNamespace, kNs);
    EXPECT_EQ(request.soap.values.value(QStringLiteral("nProductId")).toString(), QStringLiteral("42"));
    EXPECT_EQ(request.soap.values.value(QStringLiteral("nVersionBuild")).toString(), QStringLiteral("77"));
    // Parameters go in the service's order.
    qsizetype previous = -1;
    for (const QString& name : BRUpdateWSClient::GetUpdateIdsParamOrder()) {
        // The blank after the name matches an opening tag with attributes, and keeps a name from
        // matching a longer one that begins the same way. A parameter that was not sent gives -1,
        // which is not greater than any earlier position and fails the check.
        const qsizetype at = request.body.indexOf(QByteArray('<' + name.toUtf8() + ' '));
        EXPECT_GT(at, previous) << qPrintable(name);
        previous = at;
    }
}

TEST_F(BRUpdateWSClientTest, InfoAndUrlsJudgeDownloadableByTheFileName)
{
    // The id in the request selects the reply: 101 gets a .pkg file, any other id the .dmg one.
    service.setOperation(QStringLiteral("GetUpdateInfo"), [](const LoopbackRequest& request) {
        // The service claims the opposite of what the file name says.
        return request.soap.values.value(QStringLiteral("nUpdateId")).toString() == u"101"
                   ? infoReply(QStringLiteral("101"), QStringLiteral("https://x.test/101.pkg"),
                               QStringLiteral("false"))
                   : infoReply(QStringLiteral("102"), QStringLiteral("https://x.test/102.dmg"),
                               QStringLiteral("true"));
    });
    // Answers for a .zip file and again claims that it can't be downloaded.
    service.setOperation(QStringLiteral("GetUpdateURLs"), [](const LoopbackRequest&) {
        return LoopbackReply::soapResult(
            kNs, QStringLiteral("GetUpdateURLs"),
            {{QStringLiteral("GetUpdateURLsResult"), QStringLiteral("101")},
             {QStringLiteral("strUpdateFileUrl"), QStringLiteral("https://x.test/101.zip")},
             {QStringLiteral("strUpdateBannerUrl"), QString()},
             {QStringLiteral("bDownloadable"), QStringLiteral("false")}});
    });

    const std::optional<QVariantMap> free = client.getUpdateInfoWithParam(updateIdParam(101));
    ASSERT_TRUE(free);
    EXPECT_EQ(free->value(key(kBRGetUpdateInfoResultNameKey)).toString(), QStringLiteral("Update 101"));
    EXPECT_EQ(free->value(key(kBRGetUpdateInfoResultDescriptionKey)).toString(),
              QStringLiteral("Fixes & more"));
    // The .pkg ending wins over the service's "false".
    EXPECT_EQ(free->value(key(kBRGetUpdateInfoResultDownloadableKey)), QVariant(true));

    const std::optional<QVariantMap> paid = client.getUpdateInfoWithParam(updateIdParam(102));
    ASSERT_TRUE(paid);
    // The .dmg ending wins over the service's "true".
    EXPECT_EQ(paid->value(key(kBRGetUpdateInfoResultDownloadableKey)), QVariant(false));

    const std::optional<QVariantMap> urls = client.getUpdateUrlsWithParam(updateIdParam(101));
    ASSERT_TRUE(urls);
    EXPECT_EQ(urls->value(key(kBRGetUpdateURLsResultFileURLKey)).toString(),
              QStringLiteral("https://x.test/101.zip"));
    EXPECT_EQ(urls->value(key(kBRGetUpdateURLsResultDownloadableKey)), QVariant(true));
}

TEST_F(BRUpdateWSClientTest, FailedOrSlowAnswersGiveNothing)
{
    struct Case
    {
        const char* name;
        LoopbackReply reply;
    };
    // A correct answer that comes after 3 s, far beyond the time-out set below.
    LoopbackReply slow = idsReply("1:5");
    slow.delay = 3s;
    // The slow case has to stay last. After a time-out the next synchronous call does not ask the
    // service, so a case placed behind it would pass without being tested, and the check after the
    // loop relies on a time-out having just happened.
    const Case cases[] = {
        {"fault", LoopbackReply::soapFault(QStringLiteral("soap:Server"), QStringLiteral("boom"))},
        {"status 500 with a result",
         [] {
             // The body is a proper result, but status 500 alone must make the call fail.
             LoopbackReply reply = idsReply("1:5");
             reply.status = 500;
             return reply;
         }()},
        {"garbage", LoopbackReply::plain(200, "<html>not soap")},
        {"dropped", LoopbackReply::dropped()},
        {"slow", slow},
    };
    client.setSynchronousTimeout(400ms);
    for (const Case& c : cases) {
        service.setOperation(QStringLiteral("GetUpdateIds"),
                             [&c](const LoopbackRequest&) { return c.reply; });
        const auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(client.getUpdateIdsWithParam(kIdsParams)) << c.name;
        // 2500 ms lies between the 400 ms time-out and the 3 s delay: ample time for a busy
        // machine, yet too short for a client that waits for the slow answer.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 2500ms) << c.name;
    }

    // After a time-out the next synchronous call does not wait for the service again.
    service.setOperation(QStringLiteral("GetUpdateIds"),
                         [](const LoopbackRequest&) { return idsReply("1:5"); });
    // The service would now answer properly. An empty result with an unchanged request count shows
    // that the call gave up without sending anything.
    const qsizetype sent = service.requests().size();
    EXPECT_FALSE(client.getUpdateIdsWithParam(kIdsParams));
    EXPECT_EQ(service.requests().size(), sent);
    // The pause after a time-out applies to synchronous calls; an asynchronous request is still
    // sent and answered.
    client.requestUpdateIdsWithParam(kIdsParams, QStringLiteral("checkUpdate"));
    EXPECT_TRUE(updatetest::waitUntil([&] { return delegate.answers.size() == 1; }));
}

TEST_F(BRUpdateWSClientTest, IncompleteParametersSendNothing)
{
    // Two faulty sets: one lacks the fix number, the other has a product id that can't be read as
    // a number.
    QVariantMap missing = kIdsParams;
    missing.remove(key(kBRGetUpdateIdsParamVersionFixKey));
    QVariantMap notNumber = kIdsParams;
    notNumber.insert(key(kBRGetUpdateIdsParamProductIDKey), QStringLiteral("forty-two"));

    EXPECT_FALSE(client.getUpdateIdsWithParam(missing));
    EXPECT_FALSE(client.getUpdateIdsWithParam(notNumber));
    EXPECT_FALSE(client.getUpdateInfoWithParam({}));
    // An asynchronous request with faulty parameters ends silently: nothing is outstanding and the
    // delegate gets no answer, so a caller must not wait for one.
    client.requestUpdateIdsWithParam(missing, QStringLiteral("checkUpdate"));
    EXPECT_FALSE(client.hasOutstandingRequest());
    // Lets 100 ms pass, so that a request or answer arriving late would still be noticed.
    updatetest::waitUntil([] { return false; }, 100ms);
    EXPECT_TRUE(service.requests().isEmpty());
    EXPECT_TRUE(delegate.answers.isEmpty());
}

// The answer decides what is installed: a service that is not reached over HTTPS is not asked.
TEST_F(BRUpdateWSClientTest, PlainHttpServicesAreNotAsked)
{
    const QUrl elsewhere(QStringLiteral("http://update.test/productupdateservice.asmx"));
    for (const QUrl& url : {service.url(QStringLiteral("productupdateservice.asmx")), elsewhere}) {
        // Off for the loopback address and on for the other one. The first round shows that
        // loopback needs the switch, the second that the switch does not open plain HTTP to other
        // hosts.
        BRSecureConnection::setLoopbackHttpAllowedForTesting(url.host() != u"127.0.0.1");
        client.setServiceUrl(url);
        EXPECT_FALSE(client.getUpdateIdsWithParam(kIdsParams)) << url.toString().toStdString();
        client.requestUpdateIdsWithParam(kIdsParams, QStringLiteral("checkUpdate"));
        EXPECT_FALSE(client.hasOutstandingRequest());
    }
    updatetest::waitUntil([] { return false; }, 100ms);
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(BRUpdateWSClientTest, AsynchronousAnswersReachTheDelegateWithTheirContext)
{
    service.setOperation(QStringLiteral("GetUpdateIds"),
                         [](const LoopbackRequest&) { return idsReply("1:9"); });
    // The second operation fails with a fault, so the test covers one good and one failed answer.
    service.setOperation(QStringLiteral("GetUpdateInfo"), [](const LoopbackRequest&) {
        return LoopbackReply::soapFault("soap:Server", "no");
    });

    client.requestUpdateIdsWithParam(kIdsParams, QStringLiteral("checkUpdate"));
    // Requests for different operations can be outstanding together; this one does not replace the
    // ids request.
    client.requestUpdateInfoWithParam(updateIdParam(9), QStringLiteral("other"));
    ASSERT_TRUE(updatetest::waitUntil([&] { return delegate.answers.size() == 2; }));

    // The two answers may arrive in either order, so each is recognised by its operation. A failed
    // request still reaches the delegate, with its context but without a result.
    for (const RecordingClientDelegate::Answer& answer : delegate.answers) {
        if (answer.operation == u"GetUpdateIds") {
            EXPECT_EQ(answer.context, QStringLiteral("checkUpdate"));
            ASSERT_TRUE(answer.result);
            EXPECT_EQ(answer.result->value(key(kBRGetUpdateIdsResultUpdateIdsKey)).toList(),
                      QVariantList{9LL});
        } else {
            EXPECT_EQ(answer.context, QStringLiteral("other"));
            EXPECT_FALSE(answer.result);
        }
    }
    EXPECT_FALSE(client.hasOutstandingRequest());
}

TEST_F(BRUpdateWSClientTest, ASecondRequestReplacesTheFirstAndCancelSilences)
{
    // Update 1 is answered after 300 ms and the others at once, so a first request that was not
    // dropped would be answered after the second.
    service.setOperation(QStringLiteral("GetUpdateInfo"), [](const LoopbackRequest& request) {
        const QString updateId = request.soap.values.value(QStringLiteral("nUpdateId")).toString();
        LoopbackReply reply =
            infoReply(updateId, QStringLiteral("https://x.test/a.pkg"), QStringLiteral("true"));
        if (updateId == u"1")
            reply.delay = 300ms;
        return reply;
    });

    client.requestUpdateInfoWithParam(updateIdParam(1), QStringLiteral("first"));
    // Waits until the first request has reached the service, so that the second replaces one
    // already sent.
    ASSERT_TRUE(updatetest::waitUntil([&] { return !service.requests().isEmpty(); }));
    client.requestUpdateInfoWithParam(updateIdParam(2), QStringLiteral("second"));
    ASSERT_TRUE(updatetest::waitUntil([&] { return !delegate.answers.isEmpty(); }));
    // 500 ms is longer than the 300 ms delay, so a late answer to the first request would have
    // arrived by now and been counted.
    updatetest::waitUntil([] { return false; }, 500ms);
    ASSERT_EQ(delegate.answers.size(), 1);
    EXPECT_EQ(delegate.answers.constFirst().context, QStringLiteral("second"));

    client.requestUpdateInfoWithParam(updateIdParam(1), QStringLiteral("cancelled"));
    // Cancelled right after the request. The 500 ms wait again outlasts the delay, and the count
    // must stay at the one answer from before.
    client.cancelUpdateInfoRequest();
    updatetest::waitUntil([] { return false; }, 500ms);
    EXPECT_EQ(delegate.answers.size(), 1);
}

} // namespace
