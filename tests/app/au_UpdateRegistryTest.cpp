/*
 * Checks when the update registry asks for updates, which product it asks about and what it then
 * offers, against a SOAP service running on the loopback interface. The fixture chains client,
 * updater and registry, and replaces the clock, the alert and the opening of pages with its own
 * members, so a test can skip days and read what a user would have seen. A check that finds
 * something leaves it in the preferences as the pending update, and the alert and Learn More work
 * from there. Tests therefore run a check, or store an update themselves, before they ask for the
 * alert.
 */
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QUrl>

#include "../foundation/ErrorLogCapture.h"
#include "UpdateTestSupport.h"
#include "app/au_UpdateRegistry.h"
#include "freshet/BRSecureConnection.h"
#include "freshet/BRSharedPreference.h"
#include "freshet/BRUpdateLocations.h"
#include "freshet/BRUpdateWSClient.h"
#include "freshet/BRUpdater.h"
#include "freshet/BRUpdaterKeys.h"
#include "support/LoopbackSoapService.h"

using namespace std::chrono_literals;
using brtest::LoopbackReply;
using brtest::LoopbackRequest;
using brtest::LoopbackSoapService;
using Clock = std::chrono::system_clock;

namespace {

const QString& kNs = updatetest::kServiceNamespace;
constexpr auto kDay = std::chrono::hours(24);

// 42 is the product number the service is asked about, and the fourth version part, 77, becomes
// the build number.
const QVariantMap kBundleInfo{
    {"CFBundleName", "Plumewick"}, {"ProductID", 42}, {"CFBundleVersion", "2.1.0.77"}};

// Tests steer the service's answers through ids, optionalIds and extension. The handlers read
// these at each request, so a change takes effect with the next one.
class UpdateRegistry : public ::testing::Test
{
protected:
    // Members are built in the order of their declaration, so the client exists before the updater
    // and the updater before the registry that is given it.
    UpdateRegistry()
        : updater(client), registry(updater, kBundleInfo),
          preferences(BRSharedPreference::defaultSharedPreference())
    {
        // The test service speaks plain HTTP. The switch is static and outlives the fixture, so
        // the destructor turns it off again.
        BRSecureConnection::setLoopbackHttpAllowedForTesting(true);
        client.setServiceUrl(service.url("productupdateservice.asmx"));
        client.setServiceNamespace(kNs);
        updater.setTerminateHandler([] {});
        // Each test starts without a first run date, a last check or a pending update from the one
        // before.
        QFile::remove(BRUpdateLocations::preferenceFile(preferences->bundleId()));
        // The clock reads the member at each call, so adding days to it is enough to let time
        // pass.
        registry.setClock([this] { return now; });
        // Stands in for the modal alert: keeps what would be shown and answers at once with the
        // chosen button's index.
        registry.setAlertRunner([this](const au_UpdateRegistry::Alert& alert) {
            alerts << alert;
            return choice;
        });
        registry.setUrlOpener([this](const QUrl& url) { opened << url; });

        service.setOperation("GetUpdateIds", [this](const LoopbackRequest& request) {
            // The optional product is asked for under its own number, 10042; any other number gets
            // the answer for the product itself.
            const bool optional = request.soap.values.value("nProductId").toInt() == 10042;
            return LoopbackReply::soapResult(
                kNs, "GetUpdateIds", {br_SoapParameter{"GetUpdateIdsResult", optional ? optionalIds : ids}});
        });
        service.setOperation("GetUpdateInfo", [this](const LoopbackRequest& request) {
            // The reply builds the file's address from the requested number, so 7 with ".pkg"
            // becomes a file named 7.pkg.
            const QString updateId = request.soap.values.value("nUpdateId").toString();
            return LoopbackReply::soapResult(
                kNs, "GetUpdateInfo",
                {{"GetUpdateInfoResult", updateId},
                 {"strUpdateName", "Spring"},
                 {"strUpdateDescription", "Better cards"},
                 {"strUpdateFileUrl", QString("https://example.invalid/" + updateId + extension)},
                 {"strUpdateBannerUrl", QString()},
                 {"nSeverity", 1},
                 {"nType", 0},
                 {"bDownloadable", QString("true")}});
        });
    }
    ~UpdateRegistry() override
    {
        // Open requests are cancelled and deferred deletions carried out while the client and the
        // service still exist.
        client.cancelAllUpdateRequests();
        updatetest::flushDeferredDeletes();
        BRSecureConnection::setLoopbackHttpAllowedForTesting(false);
    }

    // One check can count twice: once for the product and, if that has nothing, once more for the
    // optional product.
    int idsRequests() const
    {
        int count = 0;
        for (const LoopbackRequest& request : service.requests())
            count += request.soap.element == u"GetUpdateIds";
        return count;
    }
    // The launch check's answer, waiting for it.
    std::optional<bool> launchCheck()
    {
        // Stays empty if the check never calls back, which differs from an answer of false.
        std::optional<bool> answer;
        registry.beginAutoUpdateCheck([&](bool found) { answer = found; });
        // The second condition ends the wait when no check is running, so a check that was not due
        // does not use up the whole timeout.
        updatetest::waitUntil([&] { return answer.has_value() || !registry.isLaunchCheckRunning(); });
        return answer;
    }

    // The number of updates, a colon, then their ids separated by commas: "1:7" is one update,
    // "2:7,8" are two and "0:" is none.
    QString ids = "1:7";
    QString optionalIds = "0:";
    // A package is a free update; any other page a paid one.
    QString extension = ".pkg";
    Clock::time_point now = Clock::now();
    // Index of the alert button to press; -1 matches none, so tests that need a button set it
    // first.
    int choice = -1;
    QList<au_UpdateRegistry::Alert> alerts;
    QList<QUrl> opened;
    // Declared before the client, updater and registry, so it is destroyed after them.
    LoopbackSoapService service;
    BRUpdateWSClient client;
    BRUpdater updater;
    au_UpdateRegistry registry;
    std::unique_ptr<BRSharedPreference> preferences;
};

} // namespace

TEST_F(UpdateRegistry, ProductInfoNeedsNameIdentifierAndFourVersionParts)
{
    const QVariantMap info = au_UpdateRegistry::buildProductInfo(kBundleInfo);
    EXPECT_EQ(info.value(kBRUpdaterProductInfoIDKey).toInt(), 42);
    EXPECT_EQ(info.value(kBRUpdaterProductInfoVerBuildKey).toInt(), 77);
    EXPECT_TRUE(BRUpdater::isValidProductInfo(info));

    ErrorLogCapture log;
    // Each case spoils one entry: a version of three parts, a part that is no number, no
    // identifier, no name. An invalid value means the key is removed.
    for (const auto& [key, value] : {std::pair<QString, QVariant>{"CFBundleVersion", "2.1.0"},
                                     {"CFBundleVersion", "2.1.x.7"},
                                     {"ProductID", QVariant()},
                                     {"CFBundleName", QVariant()}}) {
        QVariantMap bundle = kBundleInfo;
        // insert and remove return different types; the casts to void let both stand in one
        // conditional.
        value.isValid() ? void(bundle.insert(key, value)) : void(bundle.remove(key));
        EXPECT_TRUE(au_UpdateRegistry::buildProductInfo(bundle).isEmpty()) << key.toStdString();
    }
    // One error for each of the four cases.
    EXPECT_EQ(log.take(), 4u);

    // Without product info the check finds nothing and asks no one.
    BRUpdater bare(client);
    // Uses the fixture's client, so a request would show up in the service's list.
    au_UpdateRegistry threeParts(bare,
                                 {{"CFBundleName", "P"}, {"ProductID", 42}, {"CFBundleVersion", "1.2.3"}});
    EXPECT_FALSE(threeParts.manualUpdateCheckAvailableWithVerbose(false));
    EXPECT_EQ(service.requests().size(), 0);
}

TEST_F(UpdateRegistry, ChecksAreDueOnceEveryWeek)
{
    EXPECT_TRUE(registry.shouldCheckForUpdate());
    ASSERT_TRUE(preferences->firstRunTime());
    ASSERT_TRUE(preferences->lastFreeUpdateCheck());
    // Compared with a tolerance of one second, so fractions lost in storing the date do not
    // matter.
    EXPECT_LT(std::chrono::abs(*preferences->firstRunTime() - now), 1s);

    ids = "0:";
    EXPECT_FALSE(registry.manualUpdateCheckAvailableWithVerbose(false));
    now += 6 * kDay;
    // Six days after the last check neither form of the automatic check is due: this one returns
    // false and the one below does not start.
    EXPECT_FALSE(registry.autoUpdateCheckAvailableWithVerbose(false));
    std::optional<bool> answer;
    registry.beginAutoUpdateCheck([&](bool found) { answer = found; });
    EXPECT_FALSE(registry.isLaunchCheckRunning());
    const int asked = idsRequests();
    EXPECT_EQ(asked, 2); // product and optional product, only for the manual check

    // The seventh day, 6 + 1, already counts as due.
    now += kDay;
    EXPECT_TRUE(registry.shouldCheckForUpdate());
}

TEST_F(UpdateRegistry, LaunchCheckFindsAFreeUpdateWithoutWaiting)
{
    std::optional<bool> answer;
    QElapsedTimer timer;
    timer.start();
    registry.beginAutoUpdateCheck([&](bool found) { answer = found; });
    EXPECT_FALSE(answer.has_value()); // answered later, from the event loop
    EXPECT_TRUE(updatetest::waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer, true);
    // The callback only says that something was found; the update itself waits in the preferences.
    EXPECT_TRUE(registry.hasUpdateAvailableFromPreference());

    // Index 1 is the second button, "Ask Again Later".
    choice = 1; // Ask Again
    EXPECT_EQ(registry.runModalForAvailableUpdate(), au_UpdateRegistry::AskAgainChosen);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].buttons, (QStringList{"Update Now", "Ask Again Later"}));
    // Put together from the service's description and name, with an empty line between them.
    EXPECT_EQ(alerts[0].informativeText, "Better cards\r\n\r\nVersion: Spring");
    // Asking again later drops the pending update, so a later check has to find it anew.
    EXPECT_FALSE(registry.hasUpdateAvailableFromPreference());
}

TEST_F(UpdateRegistry, LaunchCheckFallsBackToTheOptionalProduct)
{
    ids = "0:";
    optionalIds = "1:9";
    EXPECT_EQ(launchCheck(), true);
    // 42 is answered with "0:", so the check goes on to 10042, which offers update 9.
    EXPECT_EQ(idsRequests(), 2);
    EXPECT_EQ(preferences->updateInfo()->value(kBRUpdaterUpdateInfoIDKey).toString(), "9");
    // The updater asks for the product itself again afterwards.
    EXPECT_EQ(updater.productInfo().value(kBRUpdaterProductInfoIDKey).toInt(), 42);
}

TEST_F(UpdateRegistry, ServiceThatNeverAnswersHoldsNothingUp)
{
    // Replaces the fixture's handler for this operation with one that never replies.
    service.setOperation("GetUpdateIds", [](const LoopbackRequest&) { return LoopbackReply::silent(); });
    registry.setLaunchCheckTimeout(300ms);
    std::optional<bool> answer;
    registry.beginAutoUpdateCheck([&](bool found) { answer = found; });
    // The call returns before the check gives up: a check that waited for the service would have answered.
    EXPECT_FALSE(answer.has_value());
    EXPECT_TRUE(updatetest::waitUntil([&] { return answer.has_value(); }, 5000ms));
    // Running out of time counts as nothing found and still reaches the callback.
    EXPECT_EQ(answer, false);
    EXPECT_FALSE(registry.hasUpdateAvailableFromPreference());
}

TEST_F(UpdateRegistry, LaunchCheckAsksTheServiceOnlyOnceItsGateOpens)
{
    std::vector<std::function<void()>> held;
    // Keeps each start function instead of running it, so the test decides when the request may go
    // out. The override lasts until the end of the test, and the list it fills is declared first
    // to outlive it.
    const pf::ServiceOverride<au_UpdateRegistry::LaunchRequestGate> gate(
        [&held](std::function<void()> start) { held.push_back(std::move(start)); });
    std::optional<bool> answer;
    registry.beginAutoUpdateCheck([&](bool found) { answer = found; });
    // This wait is meant to run out: for 200 ms no request may arrive.
    EXPECT_FALSE(updatetest::waitUntil([&] { return !service.requests().isEmpty(); }, 200ms));
    EXPECT_FALSE(answer.has_value());
    ASSERT_EQ(held.size(), 1u);
    held.front()();
    EXPECT_TRUE(updatetest::waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer, true);

    // A gate that opens only after the check timed out asks nothing.
    preferences->setUpdateInfo(std::nullopt);
    // Eight days are past the weekly limit, so the second check is due although the first one has
    // just run.
    now += 8 * kDay;
    registry.setLaunchCheckTimeout(100ms);
    // Emptied so that front() is the start function of the second check, not the one already used.
    held.clear();
    answer.reset();
    registry.beginAutoUpdateCheck([&](bool found) { answer = found; });
    EXPECT_TRUE(updatetest::waitUntil([&] { return answer.has_value(); }, 5000ms));
    EXPECT_EQ(answer, false);
    // Counted before the late start, because the first check's requests are still in the list.
    const qsizetype asked = service.requests().size();
    ASSERT_EQ(held.size(), 1u);
    held.front()();
    EXPECT_FALSE(updatetest::waitUntil([&] { return service.requests().size() > asked; }, 200ms));
    EXPECT_FALSE(registry.isLaunchCheckRunning());
}

TEST_F(UpdateRegistry, PaidUpdateWaitsFortyFiveDaysAndLearnMoreOpensItsPageOnce)
{
    extension = ".html";
    registry.shouldCheckForUpdate(); // the first run
    // The page ends in ".html", which makes the update a paid one, and ten days after the first
    // run it is not offered yet.
    now += 10 * kDay;
    EXPECT_FALSE(registry.manualUpdateCheckAvailableWithVerbose(false));
    EXPECT_FALSE(registry.hasUpdateAvailableFromPreference());

    // 10 + 36 makes 46 days since the first run, just past the 45.
    now += 36 * kDay;
    // The first round offers update 7. Then the service lists 7 and 8, and since 7 has been seen,
    // the second round offers 8.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(registry.manualUpdateCheckAvailableWithVerbose(false)) << round;
        choice = 0; // Learn More
        EXPECT_EQ(registry.runModalForAvailableUpdate(), au_UpdateRegistry::LearnMoreChosen);
        EXPECT_EQ(alerts.last().buttons, (QStringList{"Learn More", "Ask Again Later"}));
        EXPECT_FALSE(registry.hasUpdateAvailableFromPreference());
        // The updater skips a page already seen; the second round comes back through a new number.
        ids = "2:7,8";
    }
    EXPECT_EQ(opened,
              (QList<QUrl>{QUrl("https://example.invalid/7.html"), QUrl("https://example.invalid/8.html")}));
    EXPECT_EQ(preferences->checkedPurchaseUpdateList(), (QVariantList{"7", "8"}));

    // Chosen twice for one update: listed once.
    preferences->setUpdateInfo(
        QVariantMap{{kBRUpdaterUpdateInfoIDKey, "7"},
                    {kBRUpdaterUpdateInfoRemoteUrlKey, "https://example.invalid/7.html"}});
    // Called without the alert; it opens the page once more, but 7 is not added to the list again.
    registry.onLearnMore();
    EXPECT_EQ(preferences->checkedPurchaseUpdateList(), (QVariantList{"7", "8"}));

    // A page that is not on the web never opens.
    ErrorLogCapture log;
    for (const char* address : {"file:///etc/passwd", "/usr/bin/xterm", "smb://host/share"}) {
        preferences->setUpdateInfo(
            QVariantMap{{kBRUpdaterUpdateInfoIDKey, "9"}, {kBRUpdaterUpdateInfoRemoteUrlKey, address}});
        registry.onLearnMore();
        // The pending update is dropped even though its page was not opened.
        EXPECT_FALSE(registry.hasUpdateAvailableFromPreference());
    }
    // Two pages from the rounds and one from the repeated choice; the three addresses above added
    // none.
    EXPECT_EQ(opened.size(), 3);
    EXPECT_EQ(log.take(), 3u);
}

TEST_F(UpdateRegistry, MenuCommandWithNothingToOfferSaysSo)
{
    ids = "0:";
    preferences->setUpdateInfo(QVariantMap{}); // an empty pending update counts as none
    // Both products answer "0:", so the command has nothing to offer and says so, with the name
    // from the bundle information.
    registry.checkApplicationUpdates();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].messageText, "Plumewick is up to date.");
    EXPECT_EQ(alerts[0].buttons, QStringList{"OK"});
    // The empty pending update has been removed, not left in place.
    EXPECT_FALSE(preferences->updateInfo().has_value());

    ErrorLogCapture log;
    preferences->setUpdateInfo(QVariantMap{{kBRUpdaterUpdateInfoTypeKey, 0}}); // no name or description
    // With only a type there is nothing to show, so the call ends without a choice and logs one
    // error.
    EXPECT_EQ(registry.runModalForAvailableUpdate(), au_UpdateRegistry::NothingDone);
    EXPECT_EQ(log.take(), 1u);
}
