#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>

#include <QObject>
#include <QProcess>
#include <QString>
#include <QVariantMap>

#include "freshet/BRAlert.h"
#include "freshet/BRError.h"
#include "sluicegate/BRInstallerCommand.h"

class BRPackageDownload;
class BRProcessWatcher;
class BRSharedPreference;

// Installs the pending update of an application once the application has quit: downloads the
// package when it is not on disk yet, hands it to the installer, and when the installer is done
// clears the pending update and starts the application again.
class BRUpdateInstaller : public QObject
{
    Q_OBJECT

public:
    // Exit statuses of the program.
    static constexpr int kStatusRelaunched = 0;
    static constexpr int kStatusGaveUp = 1;

    BRUpdateInstaller(const QString& bundleId, const QString& execPath, pid_t parentProcessId,
                      BRInstallerCommand installer, QObject* parent = nullptr);
    ~BRUpdateInstaller() override;

    // Waits for the application to end, then installs.
    void start();

    pid_t parentProcessId() const { return mParentProcessId; }
    QString localUrl() const { return mLocalUrl; }
    // The alert on screen, if any (the download progress or the retry question).
    BRAlert* downloadDialog() const { return mDownloadDialog.get(); }
    BRAlert* retryDialog() const { return mRetryDialog.get(); }

signals:
    // The work is over; the program quits with status.
    void finished(int status);

private:
    void applicationDidTerminate();
    void downloadAndInstallUpdate();
    void downloadUpdateFromUrl(const QString& remoteUrl, const QString& localPath);
    void installUpdateFromUrl(const QString& path);
    void installerDidFinish(int exitCode, QProcess::ExitStatus exitStatus);
    void installerFailedToStart();
    void downloadDidFinish(const QString& path);
    void downloadDidFail(const BRError& error);
    void alertDidEnd(int returnCode);
    void onDownloadRetry();
    void onDownloadCancel();
    void giveUp();
    void relaunchParent(int status);

    std::optional<QVariantMap> updateInfo() const;
    void setUpdateInfo(const std::optional<QVariantMap>& info);
    void setUpdateStatus(int status);

    QString mBundleId;
    QString mExecPath;
    pid_t mParentProcessId;
    BRInstallerCommand mInstaller;
    std::unique_ptr<BRSharedPreference> mPreferences;
    std::unique_ptr<BRProcessWatcher> mWatcher;
    std::unique_ptr<BRPackageDownload> mDownload;
    std::unique_ptr<QProcess> mInstallerProcess;
    QString mLocalUrl;
    BRAlertHolder mDownloadDialog;
    BRAlertHolder mRetryDialog;
    bool mFinished = false;
};
