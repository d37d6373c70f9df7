/*
 * Drives one update run from the wait for the application's end to its restart. After start(), the
 * end of the watched process leads to the entry stored in the preferences, which decides whether
 * the package is downloaded first or goes straight to the installer. From there the signals of the
 * download, the retry question and the installer process move the run on. The entry is shared
 * state: it is updated as the run advances and read again before a retry. The endings meet in
 * relaunchParent, which lets only the first one through and reports its status with finished().
 */
#include "sluicegate/BRUpdateInstaller.h"

#include <QDebug>
#include <QFileInfo>
#include <QUrl>

#include "common/BRReportError.h"
#include "freshet/BRPackageDownload.h"
#include "freshet/BRSharedPreference.h"
#include "freshet/BRUpdateLocations.h"
#include "freshet/BRUpdaterKeys.h"
#include "freshet/BRUpdaterStrings.h"
#include "sluicegate/BRProcessWatcher.h"

namespace {

// The two locations a run needs; pendingPackage fills both with non-empty text or returns nothing.
struct PendingPackage
{
    QString remoteUrl;
    QString localPath;
};

// Both values are required even when the package is already on disk: an entry with a local path
// but no remote address counts as no update.
std::optional<PendingPackage> pendingPackage(const std::optional<QVariantMap>& info)
{
    if (!info)
        return std::nullopt;
    const QString remote = info->value(QLatin1String(kBRUpdaterUpdateInfoRemoteUrlKey)).toString();
    const QString local = info->value(QLatin1String(kBRUpdaterUpdateInfoLocalUrlKey)).toString();
    if (remote.isEmpty() || local.isEmpty())
        return std::nullopt;
    return PendingPackage{remote, local};
}

} // namespace

// Nothing runs until start(). The store is opened here, and later calls test mPreferences for null
// before they use it.
BRUpdateInstaller::BRUpdateInstaller(const QString& bundleId, const QString& execPath, pid_t parentProcessId,
                                     BRInstallerCommand installer, QObject* parent)
    : QObject(parent), mBundleId(bundleId), mExecPath(execPath), mParentProcessId(parentProcessId),
      mInstaller(std::move(installer)),
      mPreferences(BRSharedPreference::sharedPreferenceWithBundleID(bundleId))
{}

// Destroying a running QProcess kills it and can emit its signals. Cutting the connections first
// keeps the slots from running while the members they use are being destroyed.
BRUpdateInstaller::~BRUpdateInstaller()
{
    if (mInstallerProcess)
        mInstallerProcess->disconnect(this);
}

void BRUpdateInstaller::start()
{
    qInfo("initWithBundleId %s, waiting for process %d", qPrintable(mBundleId), int(mParentProcessId));
    mWatcher = std::make_unique<BRProcessWatcher>(mParentProcessId);
    connect(mWatcher.get(), &BRProcessWatcher::ended, this, &BRUpdateInstaller::applicationDidTerminate);
    mWatcher->start();
}

// The process identifier doubles as the marker that the wait is over: it becomes -1, so a second
// ended() returns at once and the update cannot start twice.
void BRUpdateInstaller::applicationDidTerminate()
{
    if (mParentProcessId < 0)
        return;
    mParentProcessId = -1;
    downloadAndInstallUpdate();
}

void BRUpdateInstaller::downloadAndInstallUpdate()
{
    const std::optional<PendingPackage> package = pendingPackage(updateInfo());
    if (!package) {
        BRReportError::ReportError(__FILE__, __LINE__);
        giveUp();
        return;
    }
    // isFile() is false for a missing path and for a directory, and both lead to a download. A
    // file found here still has to pass the checks in installUpdateFromUrl.
    if (QFileInfo(package->localPath).isFile())
        installUpdateFromUrl(package->localPath);
    else
        downloadUpdateFromUrl(package->remoteUrl, package->localPath);
}

// The path comes from the stored entry, so it is checked before anything is downloaded to it. A
// path outside the update folder ends the run and clears the entry.
void BRUpdateInstaller::downloadUpdateFromUrl(const QString& remoteUrl, const QString& localPath)
{
    if (!BRUpdateLocations::isInUpdateFolder(localPath, mBundleId)) {
        BRReportError::ReportError(__FILE__, __LINE__);
        setUpdateInfo(std::nullopt);
        relaunchParent(kStatusGaveUp);
        return;
    }
    // Kept for setUpdateStatus, which writes this path back into the entry after success and
    // failure alike.
    mLocalUrl = localPath;
    // A retry reuses the download object. Connecting again on each attempt would deliver every
    // signal several times.
    if (!mDownload) {
        mDownload = std::make_unique<BRPackageDownload>();
        connect(mDownload.get(), &BRPackageDownload::finished, this, &BRUpdateInstaller::downloadDidFinish);
        connect(mDownload.get(), &BRPackageDownload::failed, this, &BRUpdateInstaller::downloadDidFail);
        connect(mDownload.get(), &BRPackageDownload::progress, this,
                [this](qint64 received, qint64 expected) {
                    // The dialog is null once the download has finished or failed.
                    if (mDownloadDialog)
                        mDownloadDialog->setProgress(received, expected);
                });
    }
    mDownloadDialog.reset(new BRAlert(BRUpdaterStrings::text(BRUpdaterStrings::kCheckUpdateDialogMessageText),
                                      BRUpdaterStrings::text(BRUpdaterStrings::kDownloadDialogInfoText), {},
                                      BRAlert::Progress::Determinate));
    mDownloadDialog->begin();
    mDownload->start(QUrl(remoteUrl), localPath);
}

// Status and path are stored before the installer starts. If the run stops in between, the entry
// names a file on disk and a later run can skip the download.
void BRUpdateInstaller::downloadDidFinish(const QString& path)
{
    mDownloadDialog.reset();
    mLocalUrl = path;
    setUpdateStatus(kBRUpdateStatusDownloaded);
    installUpdateFromUrl(path);
}

// Sets the entry back to the found status but keeps it, because onDownloadRetry reads both
// locations from it. The run then rests until alertDidEnd gets the answer.
void BRUpdateInstaller::downloadDidFail(const BRError& error)
{
    BRReportError::ReportError(__FILE__, __LINE__);
    qWarning("The update could not be downloaded: %s", qPrintable(error.description));
    mDownloadDialog.reset();
    setUpdateStatus(kBRUpdateStatusFound);
    mRetryDialog.reset(new BRAlert(BRUpdaterStrings::text(BRUpdaterStrings::kCheckUpdateDialogMessageText),
                                   BRUpdaterStrings::text(BRUpdaterStrings::kFailDownloadDialogInfoText),
                                   {BRUpdaterStrings::text(BRUpdaterStrings::kButtonTitleCancel),
                                    BRUpdaterStrings::text(BRUpdaterStrings::kButtonTitleRetry)},
                                   BRAlert::Progress::None));
    connect(mRetryDialog.get(), &QDialog::finished, this, &BRUpdateInstaller::alertDidEnd);
    mRetryDialog->begin();
}

// The first button is Cancel and the second Retry, in the order downloadDidFail lists them;
// reordering that list would swap the two actions.
void BRUpdateInstaller::alertDidEnd(int returnCode)
{
    mRetryDialog.reset();
    if (returnCode == BRAlert::kFirstButtonReturn)
        onDownloadCancel();
    else if (returnCode == BRAlert::kSecondButtonReturn)
        onDownloadRetry();
}

// The entry is read afresh, and when it is no longer complete the retry turns into a cancel.
void BRUpdateInstaller::onDownloadRetry()
{
    const std::optional<PendingPackage> package = pendingPackage(updateInfo());
    if (!package) {
        onDownloadCancel();
        return;
    }
    downloadUpdateFromUrl(package->remoteUrl, package->localPath);
}

// Declining the update is a normal ending, so the status is kStatusRelaunched unless the
// application fails to start.
void BRUpdateInstaller::onDownloadCancel()
{
    setUpdateInfo(std::nullopt);
    relaunchParent(kStatusRelaunched);
}

void BRUpdateInstaller::installUpdateFromUrl(const QString& path)
{
    // Only a complete package of a type the installer knows, from our own update folder, is opened.
    if (!BRUpdateLocations::isInUpdateFolder(path, mBundleId) || !mInstaller.acceptsPackage(path)) {
        BRReportError::ReportError(__FILE__, __LINE__);
        qWarning("The update package %s is refused.", qPrintable(path));
        setUpdateInfo(std::nullopt);
        relaunchParent(kStatusGaveUp);
        return;
    }
    mInstallerProcess = std::make_unique<QProcess>();
    mInstallerProcess->setProcessChannelMode(QProcess::ForwardedChannels);
    mInstallerProcess->setProgram(mInstaller.program());
    mInstallerProcess->setArguments(mInstaller.argumentsFor(path));
    // The entry is cleared as soon as the installer runs, so a run cut short during installation
    // does not leave the update pending.
    connect(mInstallerProcess.get(), &QProcess::started, this, [this] { setUpdateInfo(std::nullopt); });
    connect(mInstallerProcess.get(), &QProcess::finished, this, &BRUpdateInstaller::installerDidFinish);
    // QProcess does not emit finished when the program fails to start, so that case needs its own
    // path. A crash does emit finished and is left to installerDidFinish.
    connect(mInstallerProcess.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            installerFailedToStart();
    });
    mInstallerProcess->start();
}

void BRUpdateInstaller::installerFailedToStart()
{
    BRReportError::ReportError(__FILE__, __LINE__);
    qWarning("The installer %s could not be started.", qPrintable(mInstaller.program()));
    setUpdateInfo(std::nullopt);
    relaunchParent(kStatusGaveUp);
}

// The exit code has a meaning only after NormalExit, so a crash counts as a failure whatever the
// number. The application is started again either way.
void BRUpdateInstaller::installerDidFinish(int exitCode, QProcess::ExitStatus exitStatus)
{
    const bool succeeded = exitStatus == QProcess::NormalExit && exitCode == 0;
    if (!succeeded) {
        BRReportError::ReportError(__FILE__, __LINE__);
        qWarning("The installer ended with status %d.", exitCode);
    }
    setUpdateInfo(std::nullopt);
    relaunchParent(succeeded ? kStatusRelaunched : kStatusGaveUp);
}

void BRUpdateInstaller::giveUp()
{
    qWarning("No update to install for %s.", qPrintable(mBundleId));
    relaunchParent(kStatusGaveUp);
}

// mFinished makes later calls do nothing, so the application is started once and finished() is
// emitted once. The detached start lets the application outlive this program; if it fails, even a
// status of 0 becomes kStatusGaveUp.
void BRUpdateInstaller::relaunchParent(int status)
{
    if (mFinished)
        return;
    mFinished = true;
    if (!QProcess::startDetached(mExecPath, {})) {
        BRReportError::ReportError(__FILE__, __LINE__);
        qWarning("%s could not be started again.", qPrintable(mExecPath));
        status = kStatusGaveUp;
    }
    emit finished(status);
}

std::optional<QVariantMap> BRUpdateInstaller::updateInfo() const
{
    return mPreferences ? mPreferences->updateInfo() : std::nullopt;
}

void BRUpdateInstaller::setUpdateInfo(const std::optional<QVariantMap>& info)
{
    if (!mPreferences || !mPreferences->setUpdateInfo(info))
        BRReportError::ReportError(__FILE__, __LINE__);
}

// Changes the stored entry in place, so its other keys survive. Without an entry nothing is
// written, and a cleared update does not come back.
void BRUpdateInstaller::setUpdateStatus(int status)
{
    std::optional<QVariantMap> info = updateInfo();
    if (!info)
        return;
    info->insert(QLatin1String(kBRUpdaterUpdateInfoStatusKey), status);
    if (!mLocalUrl.isEmpty())
        info->insert(QLatin1String(kBRUpdaterUpdateInfoLocalUrlKey), mLocalUrl);
    setUpdateInfo(info);
}
