#pragma once

#include <functional>
#include <optional>

#include <QObject>
#include <QString>
#include <QVariantMap>

#include "freshet/BRAlert.h"
#include "freshet/BRFreshetExport.h"
#include "freshet/BRUpdateWSClientDelegate.h"
#include "freshet/BRUpdaterKeys.h"

class BRUpdateWSClient;
class BRUpdaterDelegate;

// The application's way to its product updates: asks the update service whether there is an
// update for the product (asynchronously or synchronously), downloads a free update's package and
// finally hands the update to the installer program, which installs it once the application quit.
// Optional alerts show the progress of the check and the download. Main thread only.
class BR_FRESHET_EXPORT BRUpdater : public QObject, public BRUpdateWSClientDelegate
{
    Q_OBJECT

public:
    // The process's updater over the shared client, made on first use and never freed.
    static BRUpdater& sharedUpdater();
    // Starts and stops the updater's troubleshooting log in the user's Documents folder.
    static void initErrorReporting();
    static void terminateErrorReporting();

    // The installer program beside the application, or in the installed tree's libexec folder.
    static QString defaultInstallerPath();

    explicit BRUpdater(BRUpdateWSClient& client, QObject* parent = nullptr);
    ~BRUpdater() override;

    BRUpdaterDelegate* delegate() const { return mDelegate; }
    void setDelegate(BRUpdaterDelegate* delegate) { mDelegate = delegate; }
    const QVariantMap& productInfo() const { return mProductInfo; }
    void setProductInfo(const QVariantMap& productInfo) { mProductInfo = productInfo; }
    const std::optional<QVariantMap>& updateInfo() const { return mUpdateInfo; }
    void setUpdateInfo(const std::optional<QVariantMap>& updateInfo) { mUpdateInfo = updateInfo; }
    bool verbose() const { return mVerbose; }
    void setVerbose(bool verbose) { mVerbose = verbose; }
    QString installerPath() const { return mInstallerPath; }
    void setInstallerPath(const QString& path) { mInstallerPath = path; }

    BRUpdateWSClient& wsClient() const { return mClient; }
    QString updateLocalFolder() const;
    void setUpdateLocalFolder(const QString& folder);

    // The alerts while they are shown.
    BRAlert* checkDialog() const { return mCheckDialog.get(); }
    BRAlert* downloadDialog() const { return mDownloadDialog.get(); }

    // What installUpdate does once the installer runs; by default the application is asked to quit.
    void setTerminateHandler(std::function<void()> handler) { mTerminate = std::move(handler); }

    // Asynchronous check; the end comes through updaterDidFinishCheckUpdate.
    void checkUpdate();
    // Synchronous checks; the pending update of the shared preferences when there is one, else the
    // service's answer (nothing when there is no update). The optional one asks for the product
    // identifier plus 10000.
    std::optional<QVariantMap> getUpdate();
    std::optional<QVariantMap> getOptionalUpdate();
    // Downloads a free update's package; the end comes through updaterDidFinishDownload.
    void downloadUpdate();
    // Writes the update to the shared preferences, starts the installer program and quits.
    void installUpdate();

    static bool isValidProductInfo(const QVariantMap& productInfo);
    static bool isValidUpdateInfo(const std::optional<QVariantMap>& updateInfo);
    static bool isValidWSUpdateInfo(const std::optional<QVariantMap>& result);

private:
    static constexpr int kOptionalProductIdOffset = 10000;

    enum class AlertContext
    {
        CheckUpdate,
        DownloadUpdate,
    };

    std::optional<QVariantMap> requestParamFromProductInfo(int productIdOffset) const;
    std::optional<QVariantMap> getUpdateWithProductIdOffset(int productIdOffset);
    bool shouldIgnoreUpdateId(const QVariant& updateId) const;
    QVariant firstUpdateId(const std::optional<QVariantMap>& idsResult) const;
    void didFetchWSUpdateInfo(const std::optional<QVariantMap>& result);
    void beginCheckDialog();
    void beginDownloadDialog();
    void beginAlert(BRAlertHolder& alert, const QString& messageText, const char* informativeKey,
                    BRAlert::Progress progress, AlertContext context);
    void alertDidEnd(int returnCode, AlertContext context);
    static void endAlert(BRAlertHolder& alert);

    void updateWSClientDidRetrieveUpdateIds(BRUpdateWSClient& client,
                                            const std::optional<QVariantMap>& result,
                                            const QString& context) override;
    void updateWSClientDidRetrieveUpdateInfo(BRUpdateWSClient& client,
                                             const std::optional<QVariantMap>& result,
                                             const QString& context) override;
    void updateWSClientDidRetrieveUpdateUrls(BRUpdateWSClient& client,
                                             const std::optional<QVariantMap>& result,
                                             const QString& context) override;
    void updateWSClientDidReceiveBytes(BRUpdateWSClient& client, qint64 receivedBytes,
                                       qint64 expectedBytes) override;
    void updateWSClientDidFinishDownload(BRUpdateWSClient& client, const QString& path) override;
    void updateWSClientDidFail(BRUpdateWSClient& client, const BRError& error) override;
    QString filenameOfDownloadClient(BRUpdateWSClient& client) override;

    BRUpdateWSClient& mClient;
    BRUpdaterDelegate* mDelegate = nullptr;
    QVariantMap mProductInfo;
    std::optional<QVariantMap> mUpdateInfo;
    QString mInstallerPath;
    BRAlertHolder mCheckDialog;
    BRAlertHolder mDownloadDialog;
    bool mVerbose = false;
    std::function<void()> mTerminate;
};
