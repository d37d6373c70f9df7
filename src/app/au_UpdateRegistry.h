#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include "freshet/BRUpdaterDelegate.h"
#include "platform/Services.h"

class BRSharedPreference;
class BRUpdater;
class QUrl;

// The application's side of product updates: describes the product to the updater, decides when a
// check is due (every 7 days), keeps a found update pending in the shared update preferences, offers
// it in alerts of its own and asks the updater to install a free update or opens a paid one's page.
// A paid update is offered only 45 days after the first run. Main thread only.
//
// The launch-time check (beginAutoUpdateCheck) never waits for the service: it runs the updater's
// asynchronous check and answers when the service did, or after a time-out with no update.
class au_UpdateRegistry : public QObject, public BRUpdaterDelegate
{
    Q_OBJECT

public:
    static constexpr double kUpdateCheckInterval = 604800; // seconds
    static constexpr double kPaidUpdateDelay = 3888000;    // seconds after the first run
    static constexpr std::chrono::milliseconds kLaunchCheckTimeout{30000};

    enum OfferResult
    {
        NothingDone = 0,
        UpdateNowChosen = 1,
        LearnMoreChosen = 2,
        AskAgainChosen = 3
    };

    struct Alert
    {
        QString messageText;
        QString informativeText;
        QStringList buttons;
    };
    // Shows an alert modally; answers the index of the chosen button, -1 for none.
    using AlertRunner = std::function<int(const Alert&)>;
    using UrlOpener = std::function<void(const QUrl&)>;
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // Over the updater (made its delegate) and the bundle's settings.
    au_UpdateRegistry(BRUpdater& updater, const QVariantMap& bundleInfo, QObject* parent = nullptr);
    ~au_UpdateRegistry() override;

    // Over the shared updater and the main bundle, made on first use; deleted with the application object.
    static au_UpdateRegistry& sharedRegistry();

    void setAlertRunner(AlertRunner runner) { mRunAlert = std::move(runner); }
    void setUrlOpener(UrlOpener opener) { mOpenUrl = std::move(opener); }
    void setClock(Clock clock) { mNow = std::move(clock); }
    void setLaunchCheckTimeout(std::chrono::milliseconds timeout) { mLaunchTimeout = timeout; }
    // Hands on the start of the launch check's request to the service (by default it starts at once), so
    // the program can hold it until its first window shows. `start` does nothing once the check ended;
    // the time-out runs from the beginning of the check all the same.
    struct LaunchRequestGate : pf::ServiceOf<std::function<void(std::function<void()> start)>>
    {
        static constexpr char kName[] = "au_UpdateRegistry::LaunchRequestGate";
        static Type initial();
    };

    // Synchronous checks (the caller waits for the service).
    bool autoUpdateCheckAvailableWithVerbose(bool verbose);
    bool manualUpdateCheckAvailableWithVerbose(bool verbose);
    // The launch-time check without waiting: when one is due, `done` gets true once an update is pending
    // and may be offered; false for no update, a failure or the time-out. Not due: nothing is called.
    void beginAutoUpdateCheck(std::function<void(bool found)> done);
    bool isLaunchCheckRunning() const { return bool(mLaunchDone); }

    // Offers the pending update (or says there is none).
    int runModalForAvailableUpdate();
    // The menu command: checks, clears the pending update when there is none, then offers.
    void checkApplicationUpdates();

    bool hasUpdateAvailableFromPreference() const;
    std::optional<QVariantMap> updateInfoFromPreference() const;
    std::optional<QVariantMap> updateInfoFromServerWithVerbose(bool verbose);
    bool shouldCheckForUpdate();
    void downloadAndInstallUpdate();

    void onAskAgain();
    void onLearnMore();
    void onUpdateNow();

    // Name, "ProductID" and the four parts of "CFBundleVersion"; empty (reported) when one is missing.
    static QVariantMap buildProductInfo(const QVariantMap& bundleInfo);
    std::optional<Alert> buildNoUpdateAlert() const;
    std::optional<Alert> buildUpdateAlert(const QVariantMap& updateInfo) const;

    void updaterDidFinishCheckUpdate(BRUpdater& updater, const std::optional<BRError>& error) override;
    void updaterDidFinishDownload(BRUpdater& updater, const std::optional<BRError>& error) override;

private:
    // The found update against the schedule's rules (steps after the server answered).
    bool acceptUpdate(const std::optional<QVariantMap>& updateInfo);
    void askServerInBackground(bool optional);
    void finishLaunchCheck(bool found);
    double now() const;

    BRUpdater& mUpdater;
    QVariantMap mProductInfo;
    AlertRunner mRunAlert;
    UrlOpener mOpenUrl;
    Clock mNow;
    std::chrono::milliseconds mLaunchTimeout = kLaunchCheckTimeout;
    std::function<void(bool)> mLaunchDone;
    int mLaunchCheckNumber = 0;
    bool mAskingOptional = false;
    QTimer mLaunchTimer;
};
