/*
 * Runs BRUpdater through check, download and install against a loopback SOAP service that scripts
 * the answers and records each request. The fixture points a BRUpdateWSClient at that service,
 * hands the client to the updater, and clears the stored preferences and the update folder before
 * each test. Tests steer the answers through ids and extension, or by replacing an operation or
 * the fallback. They then compare the updater's update info, the delegate's records and the list
 * of requests. Asynchronous steps need a turning event loop, so those tests wait for a delegate
 * message before they look at results.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "UpdateTestSupport.h"
#include "freshet/BRPackageDownload.h"
#include "freshet/BRSecureConnection.h"
#include "freshet/BRSharedPreference.h"
#include "freshet/BRUpdateLocations.h"
#include "freshet/BRUpdateWSClient.h"
#include "freshet/BRUpdater.h"
#include "freshet/BRUpdaterDelegate.h"
#include "support/LoopbackSoapService.h"
#include "support/TestSupport.h"

using namespace std::chrono_literals;
using brtest::LoopbackReply;
using brtest::LoopbackRequest;
using brtest::LoopbackSoapService;

namespace {

const QString& kNs = updatetest::kServiceNamespace;
using updatetest::key;
const QByteArray kPackage(4096, 'u');

// A complete, valid set; the key test derives its bad variants from it. The id 42 shows up again
// as 10042 in the optional check.
const QVariantMap kProductInfo{{key(kBRUpdaterProductInfoAppNameKey), QStringLiteral("Plumewick")},
                               {key(kBRUpdaterProductInfoIDKey), 42},
                               {key(kBRUpdaterProductInfoVerMajorKey), 2},
                               {key(kBRUpdaterProductInfoVerMinorKey), 1},
                               {key(kBRUpdaterProductInfoVerFixKey), 0},
                               {key(kBRUpdaterProductInfoVerBuildKey), 77}};

struct RecordingUpdaterDelegate : BRUpdaterDelegate
{
    // Counts finished checks whether or not they carried an error.
    int checks = 0;
    // One entry for each finished download, in order; an empty optional stands for success.
    QList<std::optional<BRError>> downloads;

    void updaterDidFinishCheckUpdate(BRUpdater&, const std::optional<BRError>&) override { ++checks; }
    void updaterDidFinishDownload(BRUpdater&, const std::optional<BRError>& error) override
    {
        downloads.append(error);
    }
};

class BRUpdaterTest : public ::testing::Test
{
protected:
    // The updater is built on client, so client has to stay declared before it.
    BRUpdaterTest() : updater(client), preferences(BRSharedPreference::defaultSharedPreference())
    {
        client.setServiceUrl(service.url(QStringLiteral("productupdateservice.asmx")));
        client.setServiceNamespace(kNs);
        updater.setDelegate(&delegate);
        updater.setProductInfo(kProductInfo);
        updater.setTerminateHandler([this] { ++terminations; });
        // A pending update or an ignore list left by an earlier test would change which update is
        // offered, so both the file and the downloaded packages go first.
        QFile::remove(BRUpdateLocations::preferenceFile(preferences->bundleId()));
        QDir(updater.updateLocalFolder()).removeRecursively();
        // This switch is static and so outlives the fixture; the destructor turns it off again for
        // whatever test runs next.
        BRSecureConnection::setLoopbackHttpAllowedForTesting(true);

        // The handler reads ids when a request arrives, so a test may still change the member
        // after the fixture is built.
        service.setOperation(QStringLiteral("GetUpdateIds"), [this](const LoopbackRequest&) {
            return LoopbackReply::soapResult(kNs, QStringLiteral("GetUpdateIds"),
                                             {br_SoapParameter{QStringLiteral("GetUpdateIdsResult"), ids}});
        });
        // Echoes the requested id as the result and builds the file address from it: id 8 with the
        // extension ".pkg" gives files/8.pkg on this service.
        service.setOperation(QStringLiteral("GetUpdateInfo"), [this](const LoopbackRequest& request) {
            const QString updateId = request.soap.values.value(QStringLiteral("nUpdateId")).toString();
            const QString fileUrl = service.url(QStringLiteral("files/") + updateId + extension).toString();
            return LoopbackReply::soapResult(
                kNs, QStringLiteral("GetUpdateInfo"),
                {{QStringLiteral("GetUpdateInfoResult"), updateId},
                 {QStringLiteral("strUpdateName"), QStringLiteral("Spring")},
                 {QStringLiteral("strUpdateDescription"), QStringLiteral("Better cards")},
                 {QStringLiteral("strUpdateFileUrl"), fileUrl},
                 {QStringLiteral("strUpdateBannerUrl"), QString()},
                 {QStringLiteral("nSeverity"), 1},
                 {QStringLiteral("nType"), 0},
                 {QStringLiteral("bDownloadable"), QStringLiteral("true")}});
        });
        // Package requests are not SOAP operations and end up here, where each path gets the same
        // 4096 bytes.
        service.setFallback([](const LoopbackRequest&) {
            LoopbackReply reply = LoopbackReply::plain(200, kPackage);
            reply.contentType = "application/octet-stream";
            return reply;
        });
    }
    ~BRUpdaterTest() override
    {
        BRSecureConnection::setLoopbackHttpAllowedForTesting(false);
        // The delegate is declared after the updater and is therefore destroyed before it, so the
        // updater must let go of it here.
        updater.setDelegate(nullptr);
        client.cancelAllUpdateRequests();
        client.cancelDownloadUpdate();
        // Objects waiting for deferred deletion are deleted while the service, client and updater
        // still exist.
        updatetest::flushDeferredDeletes();
    }

    // Names each request in order of arrival: a valid SOAP request by its element, anything else,
    // such as a package download, by its path.
    QStringList requestedOperations() const
    {
        QStringList operations;
        for (const LoopbackRequest& request : service.requests())
            operations.append(request.soap.valid ? request.soap.element : QString::fromUtf8(request.path));
        return operations;
    }
    // Looks at the first GetUpdateInfo request only; the result is empty when none was sent.
    QString requestedUpdateId() const
    {
        for (const LoopbackRequest& request : service.requests()) {
            if (request.soap.element == u"GetUpdateInfo")
                return request.soap.values.value(QStringLiteral("nUpdateId")).toString();
        }
        return {};
    }
    // Waits a little for messages that must not come.
    static void settle()
    {
        // The condition never holds, so events are processed for the whole 300 ms and a stray
        // message has time to arrive.
        updatetest::waitUntil([] { return false; }, 300ms);
    }

    // A count, a colon and the update ids, as in "1:9" for the single update 9.
    QString ids = QStringLiteral("2:7,8");
    // Ends the file address of the offered update and thereby decides its type: ".pkg" comes out
    // as free and ".dmg" as paid.
    QString extension = QStringLiteral(".pkg");
    LoopbackSoapService service;
    BRUpdateWSClient client;
    BRUpdater updater;
    RecordingUpdaterDelegate delegate;
    std::unique_ptr<BRSharedPreference> preferences;
    // Raised by the terminate handler, which stands in for quitting so that the test process
    // survives an install.
    int terminations = 0;
};

// One key too many, one too few, and six keys with an id that is no number must each stop both
// kinds of check before a request is sent. The asynchronous check then sends no delegate message
// either.
TEST_F(BRUpdaterTest, ProductInfoNeedsExactlyItsSixKeys)
{
    QVariantMap seventh = kProductInfo;
    seventh.insert(QStringLiteral("productColour"), QStringLiteral("blue"));
    QVariantMap fifth = kProductInfo;
    fifth.remove(key(kBRUpdaterProductInfoVerBuildKey));
    QVariantMap notNumber = kProductInfo;
    notNumber.insert(key(kBRUpdaterProductInfoIDKey), QStringLiteral("x"));

    for (const QVariantMap& productInfo : {seventh, fifth, notNumber}) {
        updater.setProductInfo(productInfo);
        EXPECT_FALSE(updater.getUpdate());
        updater.checkUpdate();
    }
    settle();
    EXPECT_TRUE(service.requests().isEmpty());
    EXPECT_EQ(delegate.checks, 0);
}

TEST_F(BRUpdaterTest, SynchronousCheckSkipsIgnoredUpdatesAndBuildsTheUpdateInfo)
{
    // Ignoring 7 out of "2:7,8" leaves 8, the id that must be asked for below.
    ASSERT_TRUE(preferences->setCheckedPurchaseUpdateList(QVariantList{QStringLiteral("7")}));

    const std::optional<QVariantMap> info = updater.getUpdate();

    EXPECT_EQ(requestedOperations(),
              (QStringList{QStringLiteral("GetUpdateIds"), QStringLiteral("GetUpdateInfo")}));
    EXPECT_EQ(requestedUpdateId(), QStringLiteral("8"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info, updater.updateInfo());
    EXPECT_EQ(info->value(key(kBRUpdaterUpdateInfoIDKey)).toString(), QStringLiteral("8"));
    EXPECT_EQ(info->value(key(kBRUpdaterUpdateInfoNameKey)).toString(), QStringLiteral("Spring"));
    EXPECT_EQ(info->value(key(kBRUpdaterUpdateInfoDescKey)).toString(), QStringLiteral("Better cards"));
    EXPECT_EQ(info->value(key(kBRUpdaterUpdateInfoTypeKey)).toInt(), kBRUpdateTypeFree);
    EXPECT_EQ(info->value(key(kBRUpdaterUpdateInfoRemoteUrlKey)).toString(),
              service.url(QStringLiteral("files/8.pkg")).toString());
    // The local name is the update id plus the extension of the remote file, inside the update
    // folder: 8 and ".pkg" give 8.pkg.
    EXPECT_EQ(info->value(key(kBRUpdaterUpdateInfoLocalUrlKey)).toString(),
              QDir(updater.updateLocalFolder()).filePath(QStringLiteral("8.pkg")));
    EXPECT_EQ(info->value(key(kBRUpdaterUpdateInfoStatusKey)).toInt(), kBRUpdateStatusFound);
    EXPECT_TRUE(BRUpdater::isValidUpdateInfo(info));
}

TEST_F(BRUpdaterTest, UnusableUpdateInfoMeansNoUpdate)
{
    struct Case
    {
        const char* name;
        QString updateId;
        QString fileUrl;
    };
    // The id becomes a file name in the update folder, so "../7" would lead out of it. Every
    // address ends in 7.pkg, which keeps the extension from being the reason for a refusal; only
    // the id or the scheme can be. U+009B lies above the ASCII control characters, so a test for
    // codes below 0x20 alone would let it through.
    const Case cases[] = {
        {"identifier leaving the folder", QStringLiteral("../7"), QStringLiteral("https://x.test/7.pkg")},
        {"empty identifier", QString(), QStringLiteral("https://x.test/7.pkg")},
        {"local file", QStringLiteral("7"), QStringLiteral("file:///home/someone/7.pkg")},
        {"script address", QStringLiteral("7"), QStringLiteral("javascript:alert(1)//7.pkg")},
        {"identifier with a tab", QStringLiteral("7\tnew"), QStringLiteral("https://x.test/7.pkg")},
        {"identifier with a line break", QStringLiteral("7\n8"), QStringLiteral("https://x.test/7.pkg")},
        {"identifier with a terminal control", QStringLiteral("7") + QChar(0x9B) + QStringLiteral("2J"),
         QStringLiteral("https://x.test/7.pkg")},
    };
    for (const Case& c : cases) {
        // Replaces the fixture's answer for this case. The handler keeps a reference to c, which
        // is fine because the array outlives the loop and getUpdate() gets its answer before it
        // returns.
        service.setOperation(QStringLiteral("GetUpdateInfo"), [&c](const LoopbackRequest&) {
            return LoopbackReply::soapResult(kNs, QStringLiteral("GetUpdateInfo"),
                                             {{QStringLiteral("GetUpdateInfoResult"), c.updateId},
                                              {QStringLiteral("strUpdateName"), QStringLiteral("n")},
                                              {QStringLiteral("strUpdateDescription"), QStringLiteral("d")},
                                              {QStringLiteral("strUpdateFileUrl"), c.fileUrl},
                                              {QStringLiteral("bDownloadable"), QStringLiteral("true")}});
        });
        EXPECT_FALSE(updater.getUpdate()) << c.name;
    }
}

TEST_F(BRUpdaterTest, OptionalCheckAsksForTheOptionalProduct)
{
    updater.getOptionalUpdate();
    // Guards constFirst(), which must not be called on an empty list.
    ASSERT_FALSE(service.requests().isEmpty());
    // Product 42 is asked for as 10042 in the optional check.
    EXPECT_EQ(service.requests().constFirst().soap.values.value(QStringLiteral("nProductId")).toString(),
              QStringLiteral("10042"));
}

TEST_F(BRUpdaterTest, AllUpdatesIgnoredMeansNoUpdate)
{
    ASSERT_TRUE(preferences->setCheckedPurchaseUpdateList(QVariantList{QStringLiteral("7")}));
    // The two ids sit in different lists and have different types, 7 as a string and 8 as a
    // number; both must still match the ids from the service.
    ASSERT_TRUE(preferences->setInstalledUpdateList(QVariantList{8}));

    EXPECT_FALSE(updater.getUpdate());
    updater.checkUpdate();
    // Finding nothing still ends an asynchronous check with a message, so a caller waiting for the
    // delegate is released.
    ASSERT_TRUE(updatetest::waitUntil([&] { return delegate.checks == 1; }));
    EXPECT_FALSE(updater.updateInfo());
    // With no id left there is nothing to ask details about, so both checks stop after
    // GetUpdateIds.
    EXPECT_FALSE(requestedOperations().contains(QStringLiteral("GetUpdateInfo")));
}

TEST_F(BRUpdaterTest, PendingUpdateIsReturnedWithoutAskingTheService)
{
    // An id and a type are enough for a stored update to be accepted.
    const QVariantMap pending{{key(kBRUpdaterUpdateInfoIDKey), QStringLiteral("5")},
                              {key(kBRUpdaterUpdateInfoTypeKey), kBRUpdateTypeFree}};
    ASSERT_TRUE(preferences->setUpdateInfo(pending));
    EXPECT_EQ(updater.getUpdate(), pending);
    EXPECT_TRUE(service.requests().isEmpty());

    // A pending update with a key of another kind is not trusted.
    QVariantMap foreign = pending;
    foreign.insert(QStringLiteral("installerPath"), QStringLiteral("/tmp/x"));
    ASSERT_TRUE(preferences->setUpdateInfo(foreign));
    // The check falls through to the service, which offers 7 as the first of "2:7,8".
    EXPECT_EQ(updater.getUpdate()->value(key(kBRUpdaterUpdateInfoIDKey)).toString(), QStringLiteral("7"));
}

TEST_F(BRUpdaterTest, AsynchronousCheckEndsWithTheDelegateMessage)
{
    updater.setVerbose(true);
    updater.checkUpdate();
    // No events have run since checkUpdate(), so the alert has to exist as soon as that call
    // returns.
    ASSERT_NE(updater.checkDialog(), nullptr);
    EXPECT_TRUE(updater.checkDialog()->isVisible());

    ASSERT_TRUE(updatetest::waitUntil([&] { return delegate.checks == 1; }));
    ASSERT_TRUE(updater.updateInfo());
    EXPECT_EQ(updater.updateInfo()->value(key(kBRUpdaterUpdateInfoIDKey)).toString(), QStringLiteral("7"));
    // The alert is already gone once the delegate message has been seen.
    EXPECT_EQ(updater.checkDialog(), nullptr);
}

TEST_F(BRUpdaterTest, CancelInTheCheckAlertSilencesTheCheck)
{
    service.setOperation(QStringLiteral("GetUpdateIds"), [](const LoopbackRequest&) {
        LoopbackReply reply =
            LoopbackReply::soapResult(kNs, QStringLiteral("GetUpdateIds"),
                                      {br_SoapParameter{QStringLiteral("GetUpdateIdsResult"), "1:7"}});
        // Holds the answer back so that the button is pressed while the request is still open.
        reply.delay = 200ms;
        return reply;
    });
    updater.setVerbose(true);
    updater.checkUpdate();
    ASSERT_NE(updater.checkDialog(), nullptr);
    updater.checkDialog()->pressButton(0);

    EXPECT_EQ(updater.checkDialog(), nullptr);
    // Waits well past the 200 ms delay, so a late answer that still reached the delegate would be
    // counted.
    updatetest::waitUntil([] { return false; }, 600ms);
    EXPECT_EQ(delegate.checks, 0);
}

TEST_F(BRUpdaterTest, PaidUpdateIsOfferedButNeverDownloaded)
{
    // The service reports the same nType as for a ".pkg" file, so the extension alone makes this
    // update a paid one.
    extension = QStringLiteral(".dmg");
    const std::optional<QVariantMap> info = updater.getUpdate();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->value(key(kBRUpdaterUpdateInfoTypeKey)).toInt(), kBRUpdateTypePaid);

    updater.downloadUpdate();
    settle();
    // The two requests are GetUpdateIds and GetUpdateInfo from the check; a third would be the
    // package.
    EXPECT_EQ(requestedOperations().size(), 2);
    EXPECT_TRUE(delegate.downloads.isEmpty());
}

TEST_F(BRUpdaterTest, FreeUpdateDownloadsIntoTheUpdateFolder)
{
    ids = QStringLiteral("1:9");
    extension = QStringLiteral(".zip");
    ASSERT_TRUE(updater.getUpdate());
    updater.setVerbose(true);
    updater.downloadUpdate();
    ASSERT_NE(updater.downloadDialog(), nullptr);
    // The alert shows the description the service gave, not the update's name.
    EXPECT_EQ(updater.downloadDialog()->messageText(), QStringLiteral("Better cards"));

    ASSERT_TRUE(updatetest::waitUntil([&] { return !delegate.downloads.isEmpty(); }));
    EXPECT_FALSE(delegate.downloads.constFirst());
    // Id 9 and the remote extension ".zip" give 9.zip.
    const QString path = QDir(updater.updateLocalFolder()).filePath(QStringLiteral("9.zip"));
    EXPECT_EQ(updater.updateInfo()->value(key(kBRUpdaterUpdateInfoLocalUrlKey)).toString(), path);
    EXPECT_EQ(updater.updateInfo()->value(key(kBRUpdaterUpdateInfoStatusKey)).toInt(),
              kBRUpdateStatusDownloaded);
    EXPECT_EQ(QFileInfo(path).size(), kPackage.size());
    EXPECT_EQ(updater.downloadDialog(), nullptr);
    // The package and its folder are the user's alone.
    EXPECT_EQ(pwtest::fileMode(path), 0600);
    EXPECT_EQ(pwtest::fileMode(updater.updateLocalFolder()), 0700);
}

TEST_F(BRUpdaterTest, FailedDownloadForgetsTheLocalPackage)
{
    ASSERT_TRUE(updater.getUpdate());
    // Set after the check, so only the package request fails and the update info is already in
    // place.
    service.setFallback([](const LoopbackRequest&) { return LoopbackReply::plain(500, "no"); });
    updater.downloadUpdate();

    ASSERT_TRUE(updatetest::waitUntil([&] { return !delegate.downloads.isEmpty(); }));
    EXPECT_TRUE(delegate.downloads.constFirst());
    // Only the local path is dropped; the rest of the info stays, which is what makes the second
    // attempt below possible.
    EXPECT_FALSE(updater.updateInfo()->contains(key(kBRUpdaterUpdateInfoLocalUrlKey)));

    // A second attempt still stores the package under the update's own name.
    service.setFallback([](const LoopbackRequest&) { return LoopbackReply::plain(200, kPackage); });
    updater.downloadUpdate();
    ASSERT_TRUE(updatetest::waitUntil([&] { return delegate.downloads.size() == 2; }));
    EXPECT_FALSE(delegate.downloads.constLast());
    EXPECT_EQ(updater.updateInfo()->value(key(kBRUpdaterUpdateInfoLocalUrlKey)).toString(),
              QDir(updater.updateLocalFolder()).filePath(QStringLiteral("7.pkg")));
}

TEST_F(BRUpdaterTest, DownloadAlertShowsTheReceivedShare)
{
    ASSERT_TRUE(updater.getUpdate());
    service.setFallback([](const LoopbackRequest&) {
        LoopbackReply reply = LoopbackReply::plain(200, kPackage);
        // Keeps the real download open, so the progress values come only from the calls below.
        reply.delay = 2s;
        return reply;
    });
    updater.setVerbose(true);
    updater.downloadUpdate();
    BRAlert* alert = updater.downloadDialog();
    ASSERT_NE(alert, nullptr);

    // The updater receives the client's messages through this interface; calling it directly gives
    // exact byte counts without a real transfer.
    BRUpdateWSClientDelegate& clientDelegate = updater;
    // 1000000 of 2000000 bytes is 50 percent.
    clientDelegate.updateWSClientDidReceiveBytes(client, 1000000, 2000000);
    EXPECT_EQ(alert->progressValue(), 50);
    // An expected size of -1 means the total is unknown. The share must then read 0 instead of the
    // result of dividing by -1.
    clientDelegate.updateWSClientDidReceiveBytes(client, 1000, -1);
    EXPECT_EQ(alert->progressValue(), 0);

    // Cancel stops the download without a message.
    alert->pressButton(0);
    EXPECT_EQ(updater.downloadDialog(), nullptr);
    EXPECT_FALSE(client.isDownloading());
    settle();
    EXPECT_TRUE(delegate.downloads.isEmpty());
}

TEST_F(BRUpdaterTest, InstallHandsTheUpdateToTheInstallerAndQuits)
{
    QTemporaryDir scripts;
    const QString record = scripts.filePath(QStringLiteral("arguments.txt"));
    // The fake installer writes its arguments to the record file, one to a line, so they can be
    // compared after it has run.
    updater.setInstallerPath(updatetest::writeScript(scripts.path(), QStringLiteral("fake-installer"),
                                                     "printf '%s\\n' \"$@\" > '" + record.toUtf8() + "'\n"));

    // Without an update from a check, nothing is stored and the application keeps running.
    updater.installUpdate();
    EXPECT_EQ(terminations, 0);
    EXPECT_FALSE(preferences->updateInfo());

    ASSERT_TRUE(updater.getUpdate());
    updater.installUpdate();
    EXPECT_EQ(terminations, 1);
    // The update itself travels through the preferences. The installer's arguments carry only the
    // bundle id, the application's path and its process id.
    EXPECT_EQ(preferences->updateInfo(), updater.updateInfo());
    // The shell creates the record file before printf fills it, so waiting for mere existence
    // could read it empty.
    ASSERT_TRUE(updatetest::waitUntil([&] { return QFileInfo(record).size() > 0; }));
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList arguments = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(arguments, (QStringList{preferences->bundleId(), QCoreApplication::applicationFilePath(),
                                      QString::number(QCoreApplication::applicationPid())}));
}

// When the installer cannot be started, the application must not quit. The update must not be
// stored either, or the next check would return it as pending without asking the service.
TEST_F(BRUpdaterTest, MissingInstallerChangesNothing)
{
    ASSERT_TRUE(updater.getUpdate());
    updater.setInstallerPath(QStringLiteral("/nonexistent/sluicegate"));
    updater.installUpdate();
    EXPECT_EQ(terminations, 0);
    EXPECT_FALSE(preferences->updateInfo());
}

} // namespace
