/*
 * Takes a product update from the service's answer to the start of the installer program, while
 * the web-service client does the transfers and calls back here as its delegate. A check asks for
 * the update identifiers, then for the details of the first one not ignored, and leaves the
 * outcome in mUpdateInfo, which the download and the installation read. Asynchronous and
 * synchronous checks share the building of parameters, the choice of the identifier and the
 * storing of the result. The installation hands mUpdateInfo over through the shared preferences.
 */
#include "freshet/BRUpdater.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include "common/br_Failure.h"
#include "freshet/BRSharedPreference.h"
#include "freshet/BRUpdateLocations.h"
#include "freshet/BRUpdateWSClient.h"
#include "freshet/BRUpdaterDelegate.h"
#include "freshet/BRUpdaterStrings.h"
#include "platform/Bundle.h"

namespace {

// Goes out with the identifiers request and is passed on to the details request; the callbacks
// here do not branch on it.
constexpr const char* kCheckUpdateContext = "checkUpdate";
constexpr const char* kInstallerProgramName = "sluicegate";
constexpr const char* kInstalledInstallerFolder = "../libexec/plumewick";
constexpr const char* kDefaultPackageExtension = "pkg";

// Product-info keys in the order of the service's parameters.
constexpr const char* kProductInfoParameters[][2] = {
    {kBRUpdaterProductInfoIDKey, kBRGetUpdateIdsParamProductIDKey},
    {kBRUpdaterProductInfoVerMajorKey, kBRGetUpdateIdsParamVersionMajorKey},
    {kBRUpdaterProductInfoVerMinorKey, kBRGetUpdateIdsParamVersionMinorKey},
    {kBRUpdaterProductInfoVerFixKey, kBRGetUpdateIdsParamVersionFixKey},
    {kBRUpdaterProductInfoVerBuildKey, kBRGetUpdateIdsParamVersionBuildKey},
};

// A closed list: a key newly stored by didFetchWSUpdateInfo has to be added here too, or
// isValidUpdateInfo refuses the whole map and downloadUpdate with it.
constexpr const char* kUpdateInfoKeys[] = {
    kBRUpdaterUpdateInfoIDKey,     kBRUpdaterUpdateInfoNameKey,      kBRUpdaterUpdateInfoDescKey,
    kBRUpdaterUpdateInfoTypeKey,   kBRUpdaterUpdateInfoRemoteUrlKey, kBRUpdaterUpdateInfoLocalUrlKey,
    kBRUpdaterUpdateInfoStatusKey,
};

// These must be present in a details answer; further keys are tolerated.
constexpr const char* kRequiredWSUpdateInfoKeys[] = {
    kBRGetUpdateInfoResultGetUpdateInfoResultKey, kBRGetUpdateInfoResultNameKey,
    kBRGetUpdateInfoResultDescriptionKey,         kBRGetUpdateInfoResultFileURLKey,
    kBRGetUpdateInfoResultDownloadableKey,
};

QString key(const char* name)
{
    return QLatin1String(name);
}

bool isUpdateInfoKey(const QString& name)
{
    for (const char* known : kUpdateInfoKeys) {
        if (name == QLatin1String(known))
            return true;
    }
    return false;
}

// Compares as text, so a stored number 42 and a stored string "42" both match "42". A missing list
// contains nothing.
bool listContains(const std::optional<QVariantList>& list, const QString& text)
{
    if (!list)
        return false;
    for (const QVariant& element : *list) {
        if (element.toString() == text)
            return true;
    }
    return false;
}

// Our own name for the package: the update's identifier, and the type its address names so that
// the installer can tell what it gets. Empty when the identifier is no plain name.
QString packageFileName(const QString& updateId, const QString& remoteUrl)
{
    // The identifier comes from the service and becomes part of a path, so it is checked before
    // anything is joined to it.
    if (!BRUpdateLocations::isPlainFileName(updateId))
        return {};
    // Takes what follows the last dot of the URL's path, without any query: if /files/app-1.2.deb
    // counts as downloadable, update 57 is stored as 57.deb, otherwise as 57.pkg.
    const QString extension = BRUpdateWSClient::isDownloadableURL(remoteUrl)
                                  ? QUrl(remoteUrl).path().section(u'.', -1)
                                  : QLatin1String(kDefaultPackageExtension);
    return updateId + u'.' + extension;
}

} // namespace

BRUpdater& BRUpdater::sharedUpdater()
{
    // Only the pointer is static, so the destructor does not run at process exit, when the
    // application object may already be gone.
    static BRUpdater* const sUpdater = new BRUpdater(BRUpdateWSClient::sharedWSClient());
    return *sUpdater;
}

void BRUpdater::initErrorReporting()
{
    BRReportError::InitErrorReporting();
}

void BRUpdater::terminateErrorReporting()
{
    BRReportError::TerminateErrorReporting();
}

QString BRUpdater::defaultInstallerPath()
{
    const QDir appDir(QCoreApplication::applicationDirPath());
    // For an application in /opt/app/bin this gives /opt/app/libexec/plumewick/sluicegate.
    const QString installed =
        QDir::cleanPath(appDir.filePath(key(kInstalledInstallerFolder) + u'/' + key(kInstallerProgramName)));
    if (QFileInfo(installed).isExecutable())
        return installed;
    // Returned without a test that it exists; installUpdate checks the path before using it.
    return appDir.filePath(key(kInstallerProgramName));
}

// The default quit is queued, so installUpdate returns to its caller before the event loop handles
// it.
BRUpdater::BRUpdater(BRUpdateWSClient& client, QObject* parent)
    : QObject(parent), mClient(client), mInstallerPath(defaultInstallerPath()), mTerminate([] {
          QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                    Qt::QueuedConnection);
      })
{
    mClient.setDelegate(this);
    // The download folder is kept in the client alone; updateLocalFolder reads it back from there.
    setUpdateLocalFolder(BRUpdateLocations::updateFolder(pf::Bundle::main().identifier()));
}

BRUpdater::~BRUpdater()
{
    // Another updater may have become the client's delegate meanwhile, and its requests must not
    // be cancelled from here. The client is only referenced and can outlive this object, so it
    // must not keep the pointer.
    if (mClient.delegate() == this) {
        mClient.cancelAllUpdateRequests();
        mClient.cancelDownloadUpdate();
        mClient.setDelegate(nullptr);
    }
}

QString BRUpdater::updateLocalFolder() const
{
    return mClient.downloadFolder();
}

void BRUpdater::setUpdateLocalFolder(const QString& folder)
{
    mClient.setDownloadFolder(folder);
}

bool BRUpdater::isValidProductInfo(const QVariantMap& productInfo)
{
    // Five service parameters plus the application name make exactly six entries. With the size
    // fixed and each key looked up, no unknown key can slip in: six right keys and one extra give
    // seven and are refused.
    if (productInfo.size() != int(std::size(kProductInfoParameters)) + 1 ||
        !productInfo.contains(key(kBRUpdaterProductInfoAppNameKey)))
        return false;
    for (const auto& parameter : kProductInfoParameters) {
        if (!productInfo.contains(key(parameter[0])))
            return false;
    }
    return true;
}

// Accepts any non-empty subset of the known keys, so a map holding just the identifier passes.
// Callers cannot conclude that a particular key is there, which is why downloadUpdate tests the
// remote address itself.
bool BRUpdater::isValidUpdateInfo(const std::optional<QVariantMap>& updateInfo)
{
    if (!updateInfo || updateInfo->isEmpty())
        return false;
    for (auto it = updateInfo->keyBegin(); it != updateInfo->keyEnd(); ++it) {
        if (!isUpdateInfoKey(*it))
            return false;
    }
    return true;
}

bool BRUpdater::isValidWSUpdateInfo(const std::optional<QVariantMap>& result)
{
    if (!result || result->isEmpty())
        return false;
    for (const char* required : kRequiredWSUpdateInfoKeys) {
        if (!result->contains(key(required)))
            return false;
    }
    // The identifier names the package file; the address is either downloaded or shown in a browser.
    const QUrl fileUrl(result->value(key(kBRGetUpdateInfoResultFileURLKey)).toString(), QUrl::StrictMode);
    const bool webAddress =
        (fileUrl.scheme() == u"https" || fileUrl.scheme() == u"http") && !fileUrl.host().isEmpty();
    return webAddress && BRUpdateLocations::isPlainFileName(
                             result->value(key(kBRGetUpdateInfoResultGetUpdateInfoResultKey)).toString());
}

std::optional<QVariantMap> BRUpdater::requestParamFromProductInfo(int productIdOffset) const
{
    return BR_GUARDED(std::optional<QVariantMap>(), [&] {
        BR_FAIL_IF(!isValidProductInfo(mProductInfo));
        QVariantMap params;
        for (const auto& [productKey, parameter] : kProductInfoParameters) {
            // Text such as "3" converts and is accepted; one value that is no integer fails the
            // whole request. The application name is required above but not sent.
            bool isInteger = false;
            const int value = mProductInfo.value(key(productKey)).toInt(&isInteger);
            BR_FAIL_IF(!isInteger);
            params.insert(key(parameter), value);
        }
        // Applied after the loop, once the identifier is known to be an integer: product 120 with
        // the offset 10000 is asked for as 10120, and the offset 0 leaves it at 120.
        params[key(kBRGetUpdateIdsParamProductIDKey)] =
            params.value(key(kBRGetUpdateIdsParamProductIDKey)).toInt() + productIdOffset;
        return std::optional<QVariantMap>(params);
    });
}

bool BRUpdater::shouldIgnoreUpdateId(const QVariant& updateId) const
{
    if (updateId.isNull())
        return true;
    const std::unique_ptr<BRSharedPreference> preferences = BRSharedPreference::defaultSharedPreference();
    // Without preferences there is no record of handled updates, so every identifier that is not
    // null stays a candidate.
    if (!preferences)
        return false;
    // Going through int gives one spelling for the lookup: the number 57.0 and the text "057" both
    // become "57".
    const QString text = QString::number(updateId.toInt());
    return listContains(preferences->checkedPurchaseUpdateList(), text) ||
           listContains(preferences->installedUpdateList(), text);
}

// Keeps the service's order: of 12, 15 and 18 with 12 already installed, 15 is chosen. A null
// variant means that no candidate is left, and callers test for it with isNull.
QVariant BRUpdater::firstUpdateId(const std::optional<QVariantMap>& idsResult) const
{
    if (!idsResult)
        return {};
    for (const QVariant& updateId : idsResult->value(key(kBRGetUpdateIdsResultUpdateIdsKey)).toList()) {
        if (!shouldIgnoreUpdateId(updateId))
            return updateId;
    }
    return {};
}

void BRUpdater::didFetchWSUpdateInfo(const std::optional<QVariantMap>& result)
{
    // Cleared first, so that a check without a usable answer does not leave the previous update in
    // place.
    mUpdateInfo.reset();
    if (isValidWSUpdateInfo(result)) {
        const QString updateId = result->value(key(kBRGetUpdateInfoResultGetUpdateInfoResultKey)).toString();
        const QString remoteUrl = result->value(key(kBRGetUpdateInfoResultFileURLKey)).toString();
        const bool downloadable = result->value(key(kBRGetUpdateInfoResultDownloadableKey)).toBool();
        // The local address is where the package is going to be stored, not yet an existing file;
        // updateWSClientDidFinishDownload replaces it with the actual path and changes the status.
        mUpdateInfo = QVariantMap{
            {key(kBRUpdaterUpdateInfoIDKey), updateId},
            {key(kBRUpdaterUpdateInfoNameKey), result->value(key(kBRGetUpdateInfoResultNameKey)).toString()},
            {key(kBRUpdaterUpdateInfoDescKey),
             result->value(key(kBRGetUpdateInfoResultDescriptionKey)).toString()},
            {key(kBRUpdaterUpdateInfoTypeKey), downloadable ? kBRUpdateTypeFree : kBRUpdateTypePaid},
            {key(kBRUpdaterUpdateInfoRemoteUrlKey), remoteUrl},
            {key(kBRUpdaterUpdateInfoLocalUrlKey),
             QDir(updateLocalFolder()).filePath(packageFileName(updateId, remoteUrl))},
            {key(kBRUpdaterUpdateInfoStatusKey), kBRUpdateStatusFound},
        };
    } else if (result) {
        // Only an answer that is there but unusable gets reported; a null result simply means no
        // update.
        BRReportError::ReportError(__FILE__, __LINE__);
    }
    endAlert(mCheckDialog);
}

void BRUpdater::checkUpdate()
{
    // Earlier work is stopped before a new check, because its late callbacks would change the same
    // mUpdateInfo and dialogs.
    mClient.cancelAllUpdateRequests();
    mClient.cancelDownloadUpdate();
    BR_GUARDED_VOID([&] {
        const std::optional<QVariantMap> params = requestParamFromProductInfo(0);
        BR_FAIL_IF(!params);
        if (mVerbose)
            beginCheckDialog();
        // The check goes on in updateWSClientDidRetrieveUpdateIds.
        mClient.requestUpdateIdsWithParam(*params, key(kCheckUpdateContext));
    });
}

std::optional<QVariantMap> BRUpdater::getUpdate()
{
    return getUpdateWithProductIdOffset(0);
}

std::optional<QVariantMap> BRUpdater::getOptionalUpdate()
{
    return getUpdateWithProductIdOffset(kOptionalProductIdOffset);
}

std::optional<QVariantMap> BRUpdater::getUpdateWithProductIdOffset(int productIdOffset)
{
    mClient.cancelAllUpdateRequests();
    mClient.cancelDownloadUpdate();
    if (const std::unique_ptr<BRSharedPreference> preferences =
            BRSharedPreference::defaultSharedPreference()) {
        // A valid pending update is returned without asking the service, and mUpdateInfo stays as
        // it was.
        std::optional<QVariantMap> pending = preferences->updateInfo();
        if (isValidUpdateInfo(pending))
            return pending;
    }
    return BR_GUARDED(std::optional<QVariantMap>(), [&] {
        const std::optional<QVariantMap> params = requestParamFromProductInfo(productIdOffset);
        BR_FAIL_IF(!params);
        if (mVerbose)
            beginCheckDialog();
        const QVariant updateId = firstUpdateId(mClient.getUpdateIdsWithParam(*params));
        // Stays empty when no candidate is left. didFetchWSUpdateInfo still has to run then, since
        // it clears mUpdateInfo and closes the check dialog.
        std::optional<QVariantMap> result;
        if (!updateId.isNull())
            result = mClient.getUpdateInfoWithParam({{key(kBRGetUpdateInfoParamUpdateIDKey), updateId}});
        didFetchWSUpdateInfo(result);
        return mUpdateInfo;
    });
}

void BRUpdater::downloadUpdate()
{
    mClient.cancelDownloadUpdate();
    BR_GUARDED_VOID([&] {
        BR_FAIL_IF(!isValidUpdateInfo(mUpdateInfo) || updateLocalFolder().isEmpty());
        // A paid update ends here with no download and no call to the delegate. A map without a
        // type reads as 0, which is kBRUpdateTypeFree.
        if (mUpdateInfo->value(key(kBRUpdaterUpdateInfoTypeKey)).toInt() != kBRUpdateTypeFree)
            return;
        const QString remoteUrl = mUpdateInfo->value(key(kBRUpdaterUpdateInfoRemoteUrlKey)).toString();
        BR_FAIL_IF(remoteUrl.isEmpty());
        if (mVerbose)
            beginDownloadDialog();
        mClient.downloadUpdateFromUrl(QUrl(remoteUrl));
    });
}

void BRUpdater::installUpdate()
{
    BR_GUARDED_VOID([&] {
        BR_FAIL_IF(!mUpdateInfo);
        qInfo("Update Installer Path: %s", qPrintable(mInstallerPath));
        // Tested before the preferences are written, so a missing installer leaves no pending
        // update behind.
        BR_FAIL_IF(!QFileInfo(mInstallerPath).isExecutable());
        const QString bundleId = pf::Bundle::main().identifier();
        BR_FAIL_IF(!BRUpdateLocations::isValidBundleId(bundleId));
        // The order matters, as the arguments carry no names: bundle identifier, application path,
        // process identifier.
        const QStringList arguments{bundleId, QCoreApplication::applicationFilePath(),
                                    QString::number(QCoreApplication::applicationPid())};

        // The installer reads the update from the shared preferences, so they are written first.
        const std::unique_ptr<BRSharedPreference> preferences = BRSharedPreference::defaultSharedPreference();
        BR_FAIL_IF(!preferences || !preferences->setUpdateInfo(mUpdateInfo));
        // A detached process survives this application's exit. Termination is requested only after
        // the start succeeded, and an empty handler leaves the application running.
        BR_FAIL_IF(!QProcess::startDetached(mInstallerPath, arguments));
        if (mTerminate)
            mTerminate();
    });
}

void BRUpdater::beginCheckDialog()
{
    beginAlert(mCheckDialog, BRUpdaterStrings::text(BRUpdaterStrings::kCheckUpdateDialogMessageText),
               BRUpdaterStrings::kCheckUpdateDialogInfoText, BRAlert::Progress::Indeterminate,
               AlertContext::CheckUpdate);
}

void BRUpdater::beginDownloadDialog()
{
    // Dereferences mUpdateInfo, so the caller must have checked it, as downloadUpdate does.
    beginAlert(mDownloadDialog, mUpdateInfo->value(key(kBRUpdaterUpdateInfoDescKey)).toString(),
               BRUpdaterStrings::kDownloadDialogInfoText, BRAlert::Progress::Determinate,
               AlertContext::DownloadUpdate);
}

void BRUpdater::beginAlert(BRAlertHolder& alert, const QString& messageText, const char* informativeKey,
                           BRAlert::Progress progress, AlertContext context)
{
    alert.reset(new BRAlert(messageText, BRUpdaterStrings::text(informativeKey),
                            {BRUpdaterStrings::text(BRUpdaterStrings::kButtonTitleCancel)}, progress));
    // The captured context tells alertDidEnd which of the two alerts ended. With this as the
    // receiver, the connection goes away with the updater.
    connect(alert.get(), &QDialog::finished, this,
            [this, context](int returnCode) { alertDidEnd(returnCode, context); });
    alert->begin();
}

void BRUpdater::alertDidEnd(int returnCode, AlertContext context)
{
    // The first button is Cancel, the alert's only one. endAlert closes with the second button's
    // code, so an alert closed by the program returns here and cancels nothing.
    if (returnCode != BRAlert::kFirstButtonReturn)
        return;
    if (context == AlertContext::CheckUpdate) {
        mCheckDialog.reset();
        mClient.cancelAllUpdateRequests();
    } else {
        mDownloadDialog.reset();
        mClient.cancelDownloadUpdate();
    }
}

void BRUpdater::endAlert(BRAlertHolder& alert)
{
    // There is no alert when verbose is off or the user has already cancelled it.
    if (alert) {
        alert->end(BRAlert::kSecondButtonReturn);
        alert.reset();
    }
}

void BRUpdater::updateWSClientDidRetrieveUpdateIds(BRUpdateWSClient&,
                                                   const std::optional<QVariantMap>& result,
                                                   const QString& context)
{
    const QVariant updateId = firstUpdateId(result);
    if (!updateId.isNull()) {
        mClient.requestUpdateInfoWithParam({{key(kBRGetUpdateInfoParamUpdateIDKey), updateId}}, context);
        return;
    }
    // No candidate means the check is over without a details request, so the outcome is cleared
    // and announced here.
    mUpdateInfo.reset();
    endAlert(mCheckDialog);
    if (mDelegate)
        mDelegate->updaterDidFinishCheckUpdate(*this, std::nullopt);
}

void BRUpdater::updateWSClientDidRetrieveUpdateInfo(BRUpdateWSClient&,
                                                    const std::optional<QVariantMap>& result, const QString&)
{
    didFetchWSUpdateInfo(result);
    if (mDelegate)
        mDelegate->updaterDidFinishCheckUpdate(*this, std::nullopt);
}

// The interface demands this method; the updater takes nothing from such an answer.
void BRUpdater::updateWSClientDidRetrieveUpdateUrls(BRUpdateWSClient&, const std::optional<QVariantMap>&,
                                                    const QString&)
{}

void BRUpdater::updateWSClientDidReceiveBytes(BRUpdateWSClient&, qint64 receivedBytes, qint64 expectedBytes)
{
    if (mDownloadDialog)
        mDownloadDialog->setProgress(receivedBytes, expectedBytes);
}

void BRUpdater::updateWSClientDidFinishDownload(BRUpdateWSClient&, const QString& path)
{
    BR_GUARDED_VOID([&] {
        BR_FAIL_IF(path.isEmpty() || !mUpdateInfo);
        // Replaces the path predicted at the check with the one the client reports.
        mUpdateInfo->insert(key(kBRUpdaterUpdateInfoLocalUrlKey), path);
        mUpdateInfo->insert(key(kBRUpdaterUpdateInfoStatusKey), kBRUpdateStatusDownloaded);
    });
    // The alert is closed before the delegate hears of the end, so the delegate can show its own
    // window.
    endAlert(mDownloadDialog);
    if (mDelegate)
        mDelegate->updaterDidFinishDownload(*this, std::nullopt);
}

void BRUpdater::updateWSClientDidFail(BRUpdateWSClient&, const BRError& error)
{
    // The map must not name a package that did not arrive. The other entries stay, so
    // downloadUpdate can be called again without a new check.
    if (mUpdateInfo)
        mUpdateInfo->remove(key(kBRUpdaterUpdateInfoLocalUrlKey));
    endAlert(mDownloadDialog);
    BRReportError::ReportError(BRReportError::GetStdString(error.description).c_str());
    if (mDelegate)
        mDelegate->updaterDidFinishDownload(*this, error);
}

QString BRUpdater::filenameOfDownloadClient(BRUpdateWSClient&)
{
    if (!mUpdateInfo)
        return {};
    // Built by the same function as the local address in didFetchWSUpdateInfo, so the predicted
    // and the stored name agree.
    return packageFileName(mUpdateInfo->value(key(kBRUpdaterUpdateInfoIDKey)).toString(),
                           mUpdateInfo->value(key(kBRUpdaterUpdateInfoRemoteUrlKey)).toString());
}
