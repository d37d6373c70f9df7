/*
 * Runs the update installer inside the test process against a loopback HTTP service and checks how
 * it fetches a missing package, offers a retry, gives up and starts the application again. The
 * fixture stores an update marked as downloaded although its file is absent, so start() has to
 * fetch it first. The tests follow the object by polling its dialogs and the statuses that
 * finished() adds to ended.
 */
#include "SluicegateFixture.h"

#include <QDir>
#include <QFile>

#include "UpdateTestSupport.h"
#include "freshet/BRPackageDownload.h"
#include "freshet/BRSecureConnection.h"
#include "freshet/BRUpdaterKeys.h"
#include "sluicegate/BRUpdateInstaller.h"
#include "support/LoopbackSoapService.h"

using namespace std::chrono_literals;
using brtest::LoopbackReply;
using brtest::LoopbackRequest;
using brtest::LoopbackSoapService;

namespace {

const QByteArray kPackage(50000, 'z');

class BRUpdateInstallerTest : public SluicegateFixture
{
protected:
    BRUpdateInstallerTest() : installerObject(kBundleId, fakeApplication(), endedProcessId(), installer())
    {
        QObject::connect(&installerObject, &BRUpdateInstaller::finished,
                         [this](int status) { ended.append(status); });
        // The switch is static and outlives the test, so the destructor turns it off again. It has
        // to be on before start(), because the service's address is plain http.
        BRSecureConnection::setLoopbackHttpAllowedForTesting(true);
        service.setFallback([this](const LoopbackRequest&) {
            return packageAvailable ? LoopbackReply::plain(200, kPackage)
                                    : LoopbackReply::plain(404, "later");
        });
        setPendingUpdate(package, service.url(QStringLiteral("files/101.pkg")).toString());
    }
    ~BRUpdateInstallerTest() override { BRSecureConnection::setLoopbackHttpAllowedForTesting(false); }

    // Gives -1 when no update is stored, so a cleared update can't pass for a status of 0.
    int updateStatus() const
    {
        const std::optional<QVariantMap> info = preferences->updateInfo();
        return info ? info->value(QLatin1String(kBRUpdaterUpdateInfoStatusKey)).toInt() : -1;
    }
    BRAlert* waitForRetryAlert()
    {
        updatetest::waitUntil([this] { return installerObject.retryDialog() != nullptr; });
        return installerObject.retryDialog();
    }

    const QString package = QDir(updateFolder()).filePath(QStringLiteral("101.pkg"));
    // The fallback reads this on the service's thread, so the tests change it only before start()
    // or while the retry alert is open.
    bool packageAvailable = true;
    LoopbackSoapService service;
    BRUpdateInstaller installerObject;
    QList<int> ended;
};

TEST_F(BRUpdateInstallerTest, DownloadsAMissingPackageThenInstallsIt)
{
    installerObject.start();
    ASSERT_TRUE(updatetest::waitUntil(
        [this] { return installerObject.downloadDialog() != nullptr || !ended.isEmpty(); }));
    EXPECT_EQ(installerObject.parentProcessId(), -1);

    ASSERT_TRUE(updatetest::waitUntil([this] { return !ended.isEmpty(); }));
    EXPECT_EQ(ended.constFirst(), BRUpdateInstaller::kStatusRelaunched);
    EXPECT_EQ(installerArguments(), (QStringList{QStringLiteral("--install"), package}));
    QFile file(package);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kPackage);
    EXPECT_EQ(installerObject.downloadDialog(), nullptr);
    EXPECT_FALSE(preferences->updateInfo());
    EXPECT_TRUE(updatetest::waitUntil([this] { return relaunched(); }));
}

TEST_F(BRUpdateInstallerTest, FailedDownloadOffersRetryToTheSamePlace)
{
    packageAvailable = false;
    installerObject.start();
    BRAlert* retry = waitForRetryAlert();
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->buttonTitles().size(), 2);
    EXPECT_EQ(updateStatus(), kBRUpdateStatusFound);
    EXPECT_FALSE(QFile::exists(package));

    packageAvailable = true;
    // Button 1 tries again; button 0, used in the next test, cancels.
    retry->pressButton(1);
    ASSERT_TRUE(updatetest::waitUntil([this] { return !ended.isEmpty(); }));
    EXPECT_EQ(service.requests().size(), 2);
    EXPECT_EQ(service.requests().constLast().path, "/files/101.pkg");
    EXPECT_EQ(installerArguments(), (QStringList{QStringLiteral("--install"), package}));
}

TEST_F(BRUpdateInstallerTest, CancelAfterAFailedDownloadDropsTheUpdate)
{
    packageAvailable = false;
    installerObject.start();
    BRAlert* retry = waitForRetryAlert();
    ASSERT_NE(retry, nullptr);
    retry->pressButton(1);
    retry = nullptr;
    // Waiting for the second request makes sure that the retry went out before an alert is looked
    // for again.
    ASSERT_TRUE(updatetest::waitUntil([this] { return service.requests().size() == 2; }));
    retry = waitForRetryAlert();
    ASSERT_NE(retry, nullptr);
    retry->pressButton(0);

    // The cancel takes effect within pressButton(), so the count is checked without waiting. The
    // status is the same as after an install: it tells that the application was started again, not
    // that a package went in.
    ASSERT_EQ(ended.size(), 1);
    EXPECT_EQ(ended.constFirst(), BRUpdateInstaller::kStatusRelaunched);
    EXPECT_FALSE(preferences->updateInfo());
    EXPECT_TRUE(installerArguments().isEmpty());
    EXPECT_TRUE(updatetest::waitUntil([this] { return relaunched(); }));
}

TEST_F(BRUpdateInstallerTest, PackageFromAnInsecureAddressIsNotDownloaded)
{
    // Undoes the constructor's setting, so the http address is refused before the service sees a
    // request.
    BRSecureConnection::setLoopbackHttpAllowedForTesting(false);
    installerObject.start();
    ASSERT_NE(waitForRetryAlert(), nullptr);
    EXPECT_TRUE(service.requests().isEmpty());
    EXPECT_FALSE(QFile::exists(package));
}

} // namespace
