/*
 * Finds out whether an update is available, remembers it and leads the user through the choice.
 * The launch check works in the background: a request, its answer through the updater's delegate
 * call, perhaps a second request, then the caller's callback. The manual check gets its answer
 * directly. Both end in acceptUpdate(), which decides whether an update may be offered and stores
 * it in the shared preferences and in the updater; these two copies are set and cleared together.
 * A non-empty mLaunchDone marks a launch check in progress.
 */
#include "app/au_UpdateRegistry.h"

#include <utility>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

#include "foundation/cf_Failure.h"
#include "freshet/BRSharedPreference.h"
#include "freshet/BRUpdateWSClient.h"
#include "freshet/BRUpdater.h"
#include "freshet/BRUpdaterKeys.h"
#include "platform/Bundle.h"
#include "platform/StringTable.h"

namespace {

// The service answers the optional updates of a product under its identifier plus this.
constexpr int kOptionalProductIdOffset = 10000;

QString Key(const char* name)
{
    return QLatin1String(name);
}

QString Text(const char* key)
{
    return pf::StringTable::string(pf::StringTable::kDefault, QLatin1String(key), QString());
}

double Seconds(std::chrono::system_clock::time_point time)
{
    return std::chrono::duration<double>(time.time_since_epoch()).count();
}

// No value and an empty map both count as no update.
bool IsPending(const std::optional<QVariantMap>& updateInfo)
{
    return updateInfo && !updateInfo->isEmpty();
}

// Returns the position of the chosen button in alert.buttons, or -1 when there is none. The second
// button has the reject role, so Qt takes it for Escape, and closing a box with two buttons gives
// 1.
int RunMessageBox(const au_UpdateRegistry::Alert& alert)
{
    QMessageBox box(QMessageBox::Warning, QString(), alert.messageText);
    box.setInformativeText(alert.informativeText);
    QList<QAbstractButton*> buttons;
    for (const QString& title : alert.buttons)
        buttons << box.addButton(title,
                                 buttons.isEmpty() ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
    box.exec();
    return int(buttons.indexOf(box.clickedButton()));
}

} // namespace

au_UpdateRegistry::au_UpdateRegistry(BRUpdater& updater, const QVariantMap& bundleInfo, QObject* parent)
    : QObject(parent), mUpdater(updater), mProductInfo(buildProductInfo(bundleInfo)),
      mRunAlert(RunMessageBox), mOpenUrl([](const QUrl& url) { QDesktopServices::openUrl(url); }),
      mNow([] { return std::chrono::system_clock::now(); })
{
    mUpdater.setDelegate(this);
    mUpdater.setProductInfo(mProductInfo);
    mUpdater.setUpdateInfo(updateInfoFromPreference());
    mLaunchTimer.setSingleShot(true);
    // Giving up still goes through acceptUpdate(), which records the time of the check, so a
    // silent service is not asked again before the interval has passed.
    connect(&mLaunchTimer, &QTimer::timeout, this, [this] {
        mUpdater.wsClient().cancelAllUpdateRequests();
        finishLaunchCheck(acceptUpdate(std::nullopt));
    });
    // Quitting never waits for the service.
    if (QCoreApplication::instance()) {
        // Unlike the timeout, this leaves the recorded check time alone.
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
            if (mLaunchDone) {
                mUpdater.wsClient().cancelAllUpdateRequests();
                finishLaunchCheck(false);
            }
        });
    }
}

// A delegate set by someone else in the meantime is left in place. A launch check still running is
// cancelled without calling its callback.
au_UpdateRegistry::~au_UpdateRegistry()
{
    if (mUpdater.delegate() == this)
        mUpdater.setDelegate(nullptr);
    if (mLaunchDone)
        mUpdater.wsClient().cancelAllUpdateRequests();
}

// Starts the request at once. Another gate may keep the function and call it later;
// beginAutoUpdateCheck() is prepared for that.
au_UpdateRegistry::LaunchRequestGate::Type au_UpdateRegistry::LaunchRequestGate::initial()
{
    return [](std::function<void()> start) { start(); };
}

au_UpdateRegistry& au_UpdateRegistry::sharedRegistry()
{
    // Goes with the application object.
    static au_UpdateRegistry* const registry = new au_UpdateRegistry(
        BRUpdater::sharedUpdater(), pf::Bundle::main().infoDictionary(), QCoreApplication::instance());
    return *registry;
}

double au_UpdateRegistry::now() const
{
    return Seconds(mNow());
}

QVariantMap au_UpdateRegistry::buildProductInfo(const QVariantMap& bundleInfo)
{
    return CF_GUARDED(QVariantMap(), [&] {
        const QString name = bundleInfo.value(QStringLiteral("CFBundleName")).toString();
        CF_FAIL_IF(name.isEmpty());
        bool ok = false;
        const int productId = bundleInfo.value(QStringLiteral("ProductID")).toString().toInt(&ok);
        CF_FAIL_IF(!ok);
        const QStringList parts = bundleInfo.value(QStringLiteral("CFBundleVersion")).toString().split(u'.');
        CF_FAIL_IF(parts.size() != 4);
        int version[4] = {};
        for (int i = 0; i < 4; ++i) {
            version[i] = parts[i].toInt(&ok);
            CF_FAIL_IF(!ok);
        }
        return QVariantMap{{Key(kBRUpdaterProductInfoAppNameKey), name},
                           {Key(kBRUpdaterProductInfoIDKey), productId},
                           {Key(kBRUpdaterProductInfoVerMajorKey), version[0]},
                           {Key(kBRUpdaterProductInfoVerMinorKey), version[1]},
                           {Key(kBRUpdaterProductInfoVerFixKey), version[2]},
                           {Key(kBRUpdaterProductInfoVerBuildKey), version[3]}};
    });
}

std::optional<QVariantMap> au_UpdateRegistry::updateInfoFromPreference() const
{
    return CF_GUARDED(std::optional<QVariantMap>(QVariantMap()), [&] {
        const std::unique_ptr<BRSharedPreference> preferences = BRSharedPreference::defaultSharedPreference();
        CF_FAIL_IF(!preferences);
        return preferences->updateInfo();
    });
}

bool au_UpdateRegistry::hasUpdateAvailableFromPreference() const
{
    return IsPending(updateInfoFromPreference());
}

// Asks for optional updates just when the first request brings nothing, so an ordinary update
// takes precedence.
std::optional<QVariantMap> au_UpdateRegistry::updateInfoFromServerWithVerbose(bool verbose)
{
    mUpdater.setVerbose(verbose);
    std::optional<QVariantMap> updateInfo = mUpdater.getUpdate();
    if (!IsPending(updateInfo))
        updateInfo = mUpdater.getOptionalUpdate();
    return updateInfo;
}

// More than a question: it records the first run time if there is none, and the very first call
// also records a check and returns true. A second call straight after it measures from that new
// time, so ask once per decision.
bool au_UpdateRegistry::shouldCheckForUpdate()
{
    return CF_GUARDED(false, [&] {
        const std::unique_ptr<BRSharedPreference> preferences = BRSharedPreference::defaultSharedPreference();
        CF_FAIL_IF(!preferences);
        const auto time = mNow();
        if (!preferences->firstRunTime())
            preferences->setFirstRunTime(time);
        const std::optional<BRSharedPreference::Date> last = preferences->lastFreeUpdateCheck();
        if (!last) {
            preferences->setLastFreeUpdateCheck(time);
            return true;
        }
        return Seconds(time) - Seconds(*last) >= kUpdateCheckInterval;
    });
}

bool au_UpdateRegistry::autoUpdateCheckAvailableWithVerbose(bool verbose)
{
    return shouldCheckForUpdate() && manualUpdateCheckAvailableWithVerbose(verbose);
}

// An update already stored is offered again without asking the server. Either way acceptUpdate()
// judges it anew.
bool au_UpdateRegistry::manualUpdateCheckAvailableWithVerbose(bool verbose)
{
    // A launch check still waiting gives way: the updater serves one check at a time.
    if (mLaunchDone)
        finishLaunchCheck(false);
    std::optional<QVariantMap> updateInfo = updateInfoFromPreference();
    if (!IsPending(updateInfo))
        updateInfo = updateInfoFromServerWithVerbose(verbose);
    return acceptUpdate(updateInfo);
}

// Records the check time even when nothing was found. An update that is not free is held back
// until kPaidUpdateDelay seconds after the first run; it is not stored then, so a later check has
// to find it again.
bool au_UpdateRegistry::acceptUpdate(const std::optional<QVariantMap>& updateInfo)
{
    return CF_GUARDED(false, [&] {
        const std::unique_ptr<BRSharedPreference> preferences = BRSharedPreference::defaultSharedPreference();
        CF_FAIL_IF(!preferences);
        const auto time = mNow();
        preferences->setLastFreeUpdateCheck(time);
        if (!IsPending(updateInfo))
            return false;
        // A missing type would convert to 0 and be taken for a real one.
        CF_FAIL_IF(!updateInfo->contains(Key(kBRUpdaterUpdateInfoTypeKey)));
        if (updateInfo->value(Key(kBRUpdaterUpdateInfoTypeKey)).toInt() != kBRUpdateTypeFree) {
            std::optional<BRSharedPreference::Date> firstRun = preferences->firstRunTime();
            // Without a first run time the delay starts now, so the elapsed time is 0.
            if (!firstRun) {
                preferences->setFirstRunTime(time);
                firstRun = time;
            }
            if (Seconds(time) - Seconds(*firstRun) < kPaidUpdateDelay)
                return false;
        }
        preferences->setUpdateInfo(updateInfo);
        mUpdater.setUpdateInfo(updateInfo);
        return true;
    });
}

// The callback is not called when this returns at the first test, because a check is already
// running or none is due. Otherwise it is called once the check finishes, unless the registry is
// destroyed first.
void au_UpdateRegistry::beginAutoUpdateCheck(std::function<void(bool found)> done)
{
    if (mLaunchDone || !shouldCheckForUpdate())
        return;
    mLaunchDone = std::move(done);
    const std::optional<QVariantMap> pending = updateInfoFromPreference();
    if (IsPending(pending) || mProductInfo.isEmpty()) {
        // Answered later all the same, so the caller sees one order whatever the source.
        QMetaObject::invokeMethod(
            this, [this, pending] { finishLaunchCheck(acceptUpdate(pending)); }, Qt::QueuedConnection);
        return;
    }
    // Started before the gate, so time spent waiting there counts towards the timeout.
    mLaunchTimer.start(mLaunchTimeout);
    // A gate may run this late. If check 1 timed out and check 2 has begun, the number 1 held here
    // no longer matches 2 and nothing is sent. The QPointer covers a registry that is gone.
    const auto start = [self = QPointer<au_UpdateRegistry>(this), check = ++mLaunchCheckNumber] {
        if (self && self->mLaunchDone && self->mLaunchCheckNumber == check)
            self->askServerInBackground(false);
    };
    if (const auto& gate = pf::service<LaunchRequestGate>())
        gate(start);
    else
        start();
}

// For the optional round product 12 is asked for as 10012. The sum starts from mProductInfo, which
// stays unchanged, so the offset cannot add up over several rounds. finishLaunchCheck() gives the
// updater its normal identifier back.
void au_UpdateRegistry::askServerInBackground(bool optional)
{
    mAskingOptional = optional;
    QVariantMap productInfo = mProductInfo;
    if (optional) {
        productInfo[Key(kBRUpdaterProductInfoIDKey)] =
            mProductInfo.value(Key(kBRUpdaterProductInfoIDKey)).toInt() + kOptionalProductIdOffset;
    }
    mUpdater.setVerbose(false);
    mUpdater.setProductInfo(productInfo);
    mUpdater.checkUpdate();
}

void au_UpdateRegistry::finishLaunchCheck(bool found)
{
    mLaunchTimer.stop();
    mAskingOptional = false;
    mUpdater.setProductInfo(mProductInfo);
    // mLaunchDone is emptied before the call, so the callback may begin another check, and
    // finishing twice does not call it twice.
    if (const std::function<void(bool)> done = std::exchange(mLaunchDone, {}))
        done(found);
}

// During a launch check, an empty first answer leads to the optional request, and the second
// answer ends the check whatever it holds. The timer is not restarted in between, so both rounds
// share one timeout. The error is not looked at: what counts is the update information the updater
// holds.
void au_UpdateRegistry::updaterDidFinishCheckUpdate(BRUpdater& updater, const std::optional<BRError>&)
{
    const std::optional<QVariantMap> found = updater.updateInfo();
    if (mLaunchDone) {
        if (!IsPending(found) && !mAskingOptional) {
            askServerInBackground(true);
            return;
        }
        finishLaunchCheck(acceptUpdate(found));
        return;
    }
    // With no launch check waiting, a free update is downloaded straight away; other types are
    // left alone.
    if (IsPending(found) && found->value(Key(kBRUpdaterUpdateInfoTypeKey)).toInt() == kBRUpdateTypeFree)
        updater.downloadUpdate();
}

void au_UpdateRegistry::updaterDidFinishDownload(BRUpdater&, const std::optional<BRError>&) {}

std::optional<au_UpdateRegistry::Alert> au_UpdateRegistry::buildNoUpdateAlert() const
{
    return Alert{
        Text("NoUpdateDialogMessageText"), Text("NoUpdateDialogInfomation"), {Text("ButtonTitleOK")}};
}

// The order of the buttons is a contract with runModalForAvailableUpdate(): 0 acts on the update,
// 1 asks again later. The text is filled in by a single arg() call, so a "%1" inside the service's
// description is not replaced.
std::optional<au_UpdateRegistry::Alert>
au_UpdateRegistry::buildUpdateAlert(const QVariantMap& updateInfo) const
{
    using Result = std::optional<Alert>;
    return CF_GUARDED(Result(), [&] {
        const QVariant description = updateInfo.value(Key(kBRUpdaterUpdateInfoDescKey));
        const QVariant name = updateInfo.value(Key(kBRUpdaterUpdateInfoNameKey));
        CF_FAIL_IF(!description.isValid() || !name.isValid());
        const bool free = updateInfo.value(Key(kBRUpdaterUpdateInfoTypeKey)).toInt() == kBRUpdateTypeFree;
        return Result(Alert{
            Text("UpdateMessageText"),
            QStringLiteral("%1\r\n\r\n%2%3")
                .arg(description.toString(), Text("NameTextLabel"), name.toString()),
            {Text(free ? "ButtonTitleUpdateNow" : "ButtonTitleLearnMore"), Text("ButtonTitleAskAgain")}});
    });
}

int au_UpdateRegistry::runModalForAvailableUpdate()
{
    const std::optional<QVariantMap> pending = updateInfoFromPreference();
    if (!IsPending(pending)) {
        if (const std::optional<Alert> alert = buildNoUpdateAlert())
            mRunAlert(*alert);
        return NothingDone;
    }
    const std::optional<Alert> alert = buildUpdateAlert(*pending);
    if (!alert)
        return NothingDone;
    const bool free = pending->value(Key(kBRUpdaterUpdateInfoTypeKey)).toInt() == kBRUpdateTypeFree;
    switch (mRunAlert(*alert)) {
    case 0:
        if (free) {
            onUpdateNow();
            return UpdateNowChosen;
        }
        onLearnMore();
        return LearnMoreChosen;
    case 1:
        onAskAgain();
        return AskAgainChosen;
    // No button was chosen, so the stored update stays for the next time.
    default:
        return NothingDone;
    }
}

void au_UpdateRegistry::checkApplicationUpdates()
{
    // An update that was stored but refused, such as one still in its delay, is cleared here;
    // otherwise the dialog below would offer it.
    if (!manualUpdateCheckAvailableWithVerbose(true)) {
        if (const std::unique_ptr<BRSharedPreference> preferences =
                BRSharedPreference::defaultSharedPreference())
            preferences->setUpdateInfo(std::nullopt);
        mUpdater.setUpdateInfo(std::nullopt);
    }
    runModalForAvailableUpdate();
}

void au_UpdateRegistry::downloadAndInstallUpdate()
{
    mUpdater.installUpdate();
}

// Hands the stored update to the updater again, so the install does not depend on what a check
// left there.
void au_UpdateRegistry::onUpdateNow()
{
    mUpdater.setUpdateInfo(updateInfoFromPreference());
    downloadAndInstallUpdate();
}

// Forgets the update in both places, so the next check has to ask the server. The recorded check
// time stays, so an automatic check still waits for its interval.
void au_UpdateRegistry::onAskAgain()
{
    CF_GUARDED_VOID([&] {
        const std::unique_ptr<BRSharedPreference> preferences = BRSharedPreference::defaultSharedPreference();
        CF_FAIL_IF(!preferences);
        preferences->setUpdateInfo(std::nullopt);
        mUpdater.setUpdateInfo(std::nullopt);
    });
}

void au_UpdateRegistry::onLearnMore()
{
    CF_GUARDED_VOID([&] {
        const std::unique_ptr<BRSharedPreference> preferences = BRSharedPreference::defaultSharedPreference();
        CF_FAIL_IF(!preferences);
        // Read before clearing, since the address and identifier are needed below. Clearing comes
        // before the tests, so an entry that fails them is not offered again.
        const std::optional<QVariantMap> pending = preferences->updateInfo();
        preferences->setUpdateInfo(std::nullopt);
        mUpdater.setUpdateInfo(std::nullopt);
        CF_FAIL_IF(!IsPending(pending));
        const QString updateId = pending->value(Key(kBRUpdaterUpdateInfoIDKey)).toString();
        const QUrl page(pending->value(Key(kBRUpdaterUpdateInfoRemoteUrlKey)).toString());
        CF_FAIL_IF(updateId.isEmpty() || !page.isValid() || page.isEmpty());
        // The address comes from the service: only a web page may open, never a file or a program.
        CF_FAIL_IF(page.scheme() != QLatin1String("https") && page.scheme() != QLatin1String("http"));
        // No list yet counts as an empty one. An identifier is added once, however often its page
        // is opened.
        QVariantList checked = preferences->checkedPurchaseUpdateList().value_or(QVariantList());
        const bool known = std::any_of(checked.begin(), checked.end(),
                                       [&](const QVariant& each) { return each.toString() == updateId; });
        if (!known) {
            checked << updateId;
            preferences->setCheckedPurchaseUpdateList(checked);
        }
        mOpenUrl(page);
    });
}
