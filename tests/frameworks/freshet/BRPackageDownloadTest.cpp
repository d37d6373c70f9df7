/*
 * Downloads packages from a loopback service and checks what reaches the delegate and what is left
 * on disk. Most tests set the service's fallback reply, start a download through the update client
 * and wait until the delegate has recorded a finish or a failure. They then look at the recorded
 * paths, progress and errors and at the contents of the download folder. The size cap is tested on
 * the download object itself, through its signals. Plain HTTP to the loopback address is refused
 * unless a static switch is on, so the fixture turns it on for each test and off again afterwards.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "RecordingClientDelegate.h"
#include "UpdateTestSupport.h"
#include "support/TestSupport.h"
#include "freshet/BRPackageDownload.h"
#include "freshet/BRSecureConnection.h"
#include "freshet/BRUpdateWSClient.h"
#include "support/LoopbackSoapService.h"

using namespace std::chrono_literals;
using brtest::LoopbackReply;
using brtest::LoopbackRequest;
using brtest::LoopbackSoapService;

namespace {

// 200003 bytes in all. The different ending makes a package that lost its tail or was put together
// wrongly compare as unequal.
const QByteArray kPackage = QByteArray(200000, 'p') + "end";

// Mode Answer announces the length of the body; AnswerUnframed sends the body without announcing
// it.
LoopbackReply packageReply(const QByteArray& body, LoopbackReply::Mode mode = LoopbackReply::Mode::Answer)
{
    LoopbackReply reply = LoopbackReply::plain(200, body);
    reply.contentType = "application/octet-stream";
    reply.mode = mode;
    return reply;
}

// Gives each test an empty download folder, a service, and a client wired to a recording delegate.
// The delegate is declared after the client and so is destroyed before it, which is why the
// destructor has to detach it.
class BRPackageDownloadTest : public ::testing::Test
{
protected:
    BRPackageDownloadTest() : folder(QDir(pwtest::homeFolder()).filePath(QStringLiteral("downloads")))
    {
        // Removes what an interrupted earlier run may have left, since the tests compare the whole
        // list of files in the folder.
        QDir(folder).removeRecursively();
        // The switch is static and shared by the whole process. The destructor turns it off so
        // that it does not carry over into other tests.
        BRSecureConnection::setLoopbackHttpAllowedForTesting(true);
        client.setDownloadFolder(folder);
        client.setDelegate(&delegate);
        // The name the delegate gives the package, which is also the name of the file in the
        // folder.
        delegate.fileName = QStringLiteral("101.pkg");
    }
    ~BRPackageDownloadTest() override
    {
        BRSecureConnection::setLoopbackHttpAllowedForTesting(false);
        // Detached before the cancel, so that nothing done during tear-down is reported to the
        // delegate. The folder is removed last, after the download has been cancelled.
        client.setDelegate(nullptr);
        client.cancelDownloadUpdate();
        updatetest::flushDeferredDeletes();
        QDir(folder).removeRecursively();
    }

    // Starts a download and waits for its ending. True means that it ended, not that it succeeded:
    // a failure counts too, so the caller has to check which it was. Endings are counted from the
    // start of the test, so after a first ending a second call would return without waiting.
    bool download(const QUrl& url)
    {
        client.downloadUpdateFromUrl(url);
        return updatetest::waitUntil([&] { return delegate.downloadEndings() > 0; });
    }

    QString folder;
    LoopbackSoapService service;
    BRUpdateWSClient client;
    RecordingClientDelegate delegate;
};

TEST_F(BRPackageDownloadTest, CompletePackageLandsUnderOurName)
{
    service.setFallback([](const LoopbackRequest&) {
        LoopbackReply reply = packageReply(kPackage);
        // The server suggests a name that climbs out of the folder. The file must still get the
        // delegate's name, 101.pkg.
        reply.headers.append(qMakePair(QByteArray("Content-Disposition"),
                                       QByteArray("attachment; filename=\"../../evil.sh\"")));
        return reply;
    });

    ASSERT_TRUE(download(service.url(QStringLiteral("files/101.pkg"))));

    ASSERT_EQ(delegate.finishedPaths.size(), 1);
    const QString expected = QDir(folder).filePath(QStringLiteral("101.pkg"));
    EXPECT_EQ(delegate.finishedPaths.constFirst(), expected);
    QFile file(expected);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kPackage);
    // The package is the only file, so no partial or temporary file stays beside it.
    EXPECT_EQ(updatetest::filesIn(folder), QStringList{QStringLiteral("101.pkg")});
    // Octal modes: the file can be read and written by its owner alone, and the folder can be
    // entered by its owner alone.
    EXPECT_EQ(pwtest::fileMode(expected), 0600);
    EXPECT_EQ(pwtest::fileMode(folder), 0700);
    ASSERT_FALSE(delegate.progress.isEmpty());
    // The last report has to be complete: 200003 bytes received of 200003 expected.
    EXPECT_EQ(delegate.progress.constLast(), (QPair<qint64, qint64>(kPackage.size(), kPackage.size())));
    EXPECT_TRUE(client.downloadPath().isEmpty());
    EXPECT_FALSE(client.isDownloading());
}

// A package moved elsewhere is fetched from where the server sends the download, and the length that
// counts is the package's, not that of the redirect's own short body.
TEST_F(BRPackageDownloadTest, RedirectedDownloadTakesThePackagesLength)
{
    const QUrl moved = service.url(QStringLiteral("mirror/101.pkg"));
    // Paths below /files/ answer with a redirect whose body is the 5 bytes of "Moved"; the request
    // for /mirror/ then gets the package. The address is captured by value because the handler is
    // kept by the service.
    service.setFallback([moved](const LoopbackRequest& request) {
        if (request.path.startsWith("/files/")) {
            LoopbackReply reply = LoopbackReply::plain(302, "Moved");
            reply.contentType = "text/plain";
            reply.headers.append(qMakePair(QByteArray("Location"), moved.toEncoded()));
            return reply;
        }
        return packageReply(kPackage);
    });

    ASSERT_TRUE(download(service.url(QStringLiteral("files/101.pkg"))));

    EXPECT_TRUE(delegate.failures.isEmpty());
    ASSERT_EQ(delegate.finishedPaths.size(), 1);
    QFile file(delegate.finishedPaths.constFirst());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kPackage);
    ASSERT_FALSE(delegate.progress.isEmpty());
    // Had the redirect's length been kept, the second number would be 5 and not 200003.
    EXPECT_EQ(delegate.progress.constLast(), (QPair<qint64, qint64>(kPackage.size(), kPackage.size())));
}

TEST_F(BRPackageDownloadTest, UnannouncedLengthIsReportedAsUnknown)
{
    service.setFallback(
        [](const LoopbackRequest&) { return packageReply(kPackage, LoopbackReply::Mode::AnswerUnframed); });

    ASSERT_TRUE(download(service.url(QStringLiteral("files/101.pkg"))));

    ASSERT_EQ(delegate.finishedPaths.size(), 1);
    ASSERT_FALSE(delegate.progress.isEmpty());
    // With no announced length every report carries -1 as the expected size, while the received
    // count still climbs to the full 200003.
    for (const auto& [received, expected] : delegate.progress)
        EXPECT_EQ(expected, -1);
    EXPECT_EQ(delegate.progress.constLast().first, kPackage.size());
}

TEST_F(BRPackageDownloadTest, DownloadThatStopsHalfwayLeavesNoPackage)
{
    service.setFallback([](const LoopbackRequest&) {
        // Sends 100001 bytes but announces 200003. The unframed mode is needed so that the length
        // added by hand is the one the client sees.
        LoopbackReply reply =
            packageReply(kPackage.left(kPackage.size() / 2), LoopbackReply::Mode::AnswerUnframed);
        reply.headers.append(qMakePair(QByteArray("Content-Length"), QByteArray::number(kPackage.size())));
        return reply;
    });

    ASSERT_TRUE(download(service.url(QStringLiteral("files/101.pkg"))));

    EXPECT_TRUE(delegate.finishedPaths.isEmpty());
    // Exactly one failure is reported, and the half that did arrive must not stay in the folder
    // under any name.
    ASSERT_EQ(delegate.failures.size(), 1);
    EXPECT_TRUE(updatetest::filesIn(folder).isEmpty()) << qPrintable(updatetest::filesIn(folder).join(u' '));
}

// A package is never larger than any package may be: an announced length beyond that is refused before the
// body comes, and a body without a length is stopped when it passes it. Either says so.
TEST_F(BRPackageDownloadTest, PackagesLargerThanTheCapAreStopped)
{
    const LoopbackReply::Mode modes[] = {LoopbackReply::Mode::Answer, LoopbackReply::Mode::AnswerUnframed};
    for (const LoopbackReply::Mode mode : modes) {
        SCOPED_TRACE(int(mode));
        service.setFallback([mode](const LoopbackRequest&) { return packageReply(kPackage, mode); });
        // Uses the download object directly, since the cap is set on it. A new one is made for
        // each mode.
        BRPackageDownload download;
        // 200003 / 4 gives a cap of 50000 bytes, well below the package in both modes.
        download.setMaximumBytes(kPackage.size() / 4);
        QList<BRError> failures;
        bool finished = false;
        QObject::connect(&download, &BRPackageDownload::failed,
                         [&](const BRError& error) { failures.append(error); });
        QObject::connect(&download, &BRPackageDownload::finished, [&] { finished = true; });
        download.start(service.url(QStringLiteral("files/101.pkg")),
                       QDir(folder).filePath(QStringLiteral("101.pkg")));
        // Waits for either signal, so a download that wrongly finishes fails the checks below at
        // once instead of running into the time limit.
        ASSERT_TRUE(updatetest::waitUntil([&] { return finished || !failures.isEmpty(); }));
        EXPECT_FALSE(finished);
        ASSERT_EQ(failures.size(), 1);
        // Nothing was announced that the package could be larger than.
        EXPECT_EQ(failures.constFirst().description.toStdString(),
                  "The update is larger than an update may be.");
        // Bytes beyond the cap are not counted as received, even if they arrive in the same block
        // as allowed ones.
        EXPECT_LE(download.receivedBytes(), download.maximumBytes());
        EXPECT_FALSE(download.isRunning());
        EXPECT_TRUE(updatetest::filesIn(folder).isEmpty());
    }
    // A download on which no cap was set uses the built-in one.
    EXPECT_EQ(BRPackageDownload().maximumBytes(), BRPackageDownload::kMaximumBytes);
}

// The 404 carries a body, "gone", which must not be saved as if it were the package.
TEST_F(BRPackageDownloadTest, ServerErrorsFailTheDownload)
{
    service.setFallback([](const LoopbackRequest&) { return LoopbackReply::plain(404, "gone"); });

    ASSERT_TRUE(download(service.url(QStringLiteral("files/101.pkg"))));

    ASSERT_EQ(delegate.failures.size(), 1);
    EXPECT_TRUE(updatetest::filesIn(folder).isEmpty());
}

TEST_F(BRPackageDownloadTest, RefusedBeforeAnyRequest)
{
    // A request to refuse, with the name the delegate offers and the state of the loopback switch.
    struct Case
    {
        const char* name;
        QUrl url;
        QString fileName;
        bool allowLoopbackHttp;
    };
    // The switch opens plain HTTP for the loopback address and nothing else, so the http address
    // elsewhere is refused although it is on. A name is refused if it is empty or contains a
    // folder part.
    const Case cases[] = {
        {"plain http", service.url(QStringLiteral("files/101.pkg")), QStringLiteral("101.pkg"), false},
        {"http elsewhere", QUrl(QStringLiteral("http://update.test/101.pkg")), QStringLiteral("101.pkg"),
         true},
        {"local file", QUrl(QStringLiteral("file:///etc/passwd")), QStringLiteral("101.pkg"), true},
        {"no name of ours", service.url(QStringLiteral("files/101.pkg")), QString(), true},
        {"name with a folder", service.url(QStringLiteral("files/101.pkg")), QStringLiteral("../101.pkg"),
         true},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the size check below counts this case's failure alone.
        delegate.failures.clear();
        delegate.fileName = c.fileName;
        BRSecureConnection::setLoopbackHttpAllowedForTesting(c.allowLoopbackHttp);
        client.downloadUpdateFromUrl(c.url);
        // Checked without waiting: a refusal is reported before downloadUpdateFromUrl returns.
        ASSERT_EQ(delegate.failures.size(), 1) << c.name;
        EXPECT_EQ(delegate.failures.constFirst().code, BRError::kCannotCreateDownload) << c.name;
    }
    // The condition is never true, so this simply lets 100 ms pass in which a request sent by
    // mistake would still show up.
    updatetest::waitUntil([] { return false; }, 100ms);
    EXPECT_TRUE(service.requests().isEmpty());
    EXPECT_TRUE(delegate.finishedPaths.isEmpty());
    EXPECT_TRUE(updatetest::filesIn(folder).isEmpty());
}

// Checks the address rule alone, without a request. With the switch off an HTTPS address passes,
// plain HTTP fails even for the loopback address, and an HTTPS address without a host fails too.
TEST_F(BRPackageDownloadTest, HttpsIsAcceptedWithoutTheTestSwitch)
{
    BRSecureConnection::setLoopbackHttpAllowedForTesting(false);
    EXPECT_TRUE(BRSecureConnection::accepts(QUrl(QStringLiteral("https://update.test/101.pkg"))));
    EXPECT_FALSE(BRSecureConnection::accepts(QUrl(QStringLiteral("http://127.0.0.1/101.pkg"))));
    EXPECT_FALSE(BRSecureConnection::accepts(QUrl(QStringLiteral("https:///101.pkg"))));
}

TEST_F(BRPackageDownloadTest, CancelledDownloadIsSilentAndLeavesNothing)
{
    service.setFallback([](const LoopbackRequest&) {
        LoopbackReply reply = packageReply(kPackage);
        // Holds the answer back for 3 s, which leaves time to cancel while the download is still
        // under way.
        reply.delay = 3s;
        return reply;
    });

    client.downloadUpdateFromUrl(service.url(QStringLiteral("files/101.pkg")));
    // Waits for the request to arrive, so the cancel meets a download that has really started.
    ASSERT_TRUE(updatetest::waitUntil([&] { return !service.requests().isEmpty(); }));
    EXPECT_TRUE(client.isDownloading());
    client.cancelDownloadUpdate();
    updatetest::waitUntil([] { return false; }, 600ms);

    // A cancel by the caller is reported neither as a finish nor as a failure. Code that waits for
    // the delegate after cancelling would wait in vain.
    EXPECT_EQ(delegate.downloadEndings(), 0);
    EXPECT_TRUE(updatetest::filesIn(folder).isEmpty());
}

} // namespace
