#pragma once

#include <array>
#include <chrono>
#include <memory>
#include <optional>

#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include "freshet/BRFreshetExport.h"

class BRPackageDownload;
class BRUpdateWSClientDelegate;
class QNetworkAccessManager;
class br_SoapCall;
class br_SoapClient;
struct br_SoapRequest;
struct br_SoapResponse;
struct BRError;

// The service's address and method namespace, unless the bundle settings of the same names say
// otherwise.
inline constexpr char kBRUpdaterWebServiceURL[] = "https://update.plumewick.org/productupdateservice.asmx";
inline constexpr char kBRUpdaterWebServiceNamespace[] = "https://update.plumewick.org/productupdateservice/";
inline constexpr char kBRUpdaterWebServiceURLSetting[] = "BRUpdaterWebServiceURL";
inline constexpr char kBRUpdaterWebServiceNamespaceSetting[] = "BRUpdaterWebServiceNamespace";
inline constexpr char kBRWSMethodNameKey[] = "methodName";

inline constexpr char kBRActionGetUpdateIdsName[] = "GetUpdateIds";
inline constexpr char kBRGetUpdateIdsParamProductIDKey[] = "nProductId";
inline constexpr char kBRGetUpdateIdsParamVersionMajorKey[] = "nVersionMajor";
inline constexpr char kBRGetUpdateIdsParamVersionMinorKey[] = "nVersionMinor";
inline constexpr char kBRGetUpdateIdsParamVersionFixKey[] = "nVersionFix";
inline constexpr char kBRGetUpdateIdsParamVersionBuildKey[] = "nVersionBuild";
inline constexpr char kBRGetUpdateIdsResultGetUpdateIdsResultKey[] = "GetUpdateIdsResult";
inline constexpr char kBRGetUpdateIdsResultUpdateIdsKey[] = "aUpdateIds";

inline constexpr char kBRActionGetUpdateInfoName[] = "GetUpdateInfo";
inline constexpr char kBRGetUpdateInfoParamUpdateIDKey[] = "nUpdateId";
inline constexpr char kBRGetUpdateInfoResultGetUpdateInfoResultKey[] = "GetUpdateInfoResult";
inline constexpr char kBRGetUpdateInfoResultNameKey[] = "strUpdateName";
inline constexpr char kBRGetUpdateInfoResultDescriptionKey[] = "strUpdateDescription";
inline constexpr char kBRGetUpdateInfoResultFileURLKey[] = "strUpdateFileUrl";
inline constexpr char kBRGetUpdateInfoResultBannerURLKey[] = "strUpdateBannerUrl";
inline constexpr char kBRGetUpdateInfoResultSeverityKey[] = "nSeverity";
inline constexpr char kBRGetUpdateInfoResultTypeKey[] = "nType";
inline constexpr char kBRGetUpdateInfoResultDownloadableKey[] = "bDownloadable";

inline constexpr char kBRActionGetUpdateURLsName[] = "GetUpdateURLs";
inline constexpr char kBRGetUpdateURLsParamUpdateIDKey[] = "nUpdateId";
inline constexpr char kBRGetUpdateURLsResultGetUpdateURLsResultKey[] = "GetUpdateURLsResult";
inline constexpr char kBRGetUpdateURLsResultFileURLKey[] = "strUpdateFileUrl";
inline constexpr char kBRGetUpdateURLsResultBannerURLkey[] = "strUpdateBannerUrl";
inline constexpr char kBRGetUpdateURLsResultDownloadableKey[] = "bDownloadable";

// The client of the update web service and the downloader of update packages. Each operation is
// offered synchronously (the caller waits, at most synchronousTimeout) and asynchronously (the
// answer reaches the delegate later on this thread, one outstanding call per operation). Main
// thread only.
class BR_FRESHET_EXPORT BRUpdateWSClient : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kSynchronousTimeout{6000};
    // After a synchronous call timed out, further synchronous calls fail at once for this long, so
    // a check made of several calls waits for an unreachable service only once.
    static constexpr std::chrono::milliseconds kUnreachableHoldOff{60000};
    static constexpr std::chrono::milliseconds kAsynchronousTimeout{30000};

    // The process's client, made on first use and never freed.
    static BRUpdateWSClient& sharedWSClient();

    explicit BRUpdateWSClient(QObject* parent = nullptr);
    ~BRUpdateWSClient() override;

    BRUpdateWSClientDelegate* delegate() const { return mDelegate; }
    void setDelegate(BRUpdateWSClientDelegate* delegate) { mDelegate = delegate; }

    QUrl serviceUrl() const { return mServiceUrl; }
    void setServiceUrl(const QUrl& url) { mServiceUrl = url; }
    QString serviceNamespace() const { return mServiceNamespace; }
    void setServiceNamespace(const QString& methodNamespace) { mServiceNamespace = methodNamespace; }
    std::chrono::milliseconds synchronousTimeout() const { return mSynchronousTimeout; }
    void setSynchronousTimeout(std::chrono::milliseconds timeout) { mSynchronousTimeout = timeout; }
    std::chrono::milliseconds asynchronousTimeout() const { return mAsynchronousTimeout; }
    void setAsynchronousTimeout(std::chrono::milliseconds timeout) { mAsynchronousTimeout = timeout; }

    QString downloadFolder() const { return mDownloadFolder; }
    void setDownloadFolder(const QString& folder) { mDownloadFolder = folder; }
    // Where the running download is stored; empty while none runs.
    QString downloadPath() const { return mDownloadPath; }

    static const QStringList& GetUpdateIdsParamOrder();
    static const QStringList& GetUpdateInfoParamOrder();
    static const QStringList& GetUpdateURLsParamOrder();

    // Synchronous calls: the result elements with the client's additions, or nothing.
    std::optional<QVariantMap> getUpdateIdsWithParam(const QVariantMap& params);
    std::optional<QVariantMap> getUpdateInfoWithParam(const QVariantMap& params);
    std::optional<QVariantMap> getUpdateUrlsWithParam(const QVariantMap& params);

    // Asynchronous calls; each replaces an outstanding call of the same operation. Invalid
    // parameters send nothing and no answer follows.
    void requestUpdateIdsWithParam(const QVariantMap& params, const QString& context);
    void requestUpdateInfoWithParam(const QVariantMap& params, const QString& context);
    void requestUpdateUrlsWithParam(const QVariantMap& params, const QString& context);
    void cancelUpdateIdsRequest();
    void cancelUpdateInfoRequest();
    void cancelUpdateUrlsRequest();
    void cancelAllUpdateRequests();
    bool hasOutstandingRequest() const;

    // Downloads the package at url into downloadFolder under the delegate's file name.
    void downloadUpdateFromUrl(const QUrl& url);
    // Cancels the running download; no delegate message follows.
    void cancelDownloadUpdate();
    bool isDownloading() const;

    // "count:id,id,..." to the list of the first count identifiers; empty when malformed.
    static QVariantList parseIdsString(const QString& text);
    // Whether the file named by the URL text has the extension "exe", "zip" or "pkg" (case counts).
    static bool isDownloadableURL(const QString& urlText);
    // Whether an offered package can be downloaded and installed here: its address is one packages may
    // come from, its name passes isDownloadableURL and the installer program takes its type.
    static bool isInstallableOffer(const QString& urlText);
    // The HTTP status of an answer; 400 when there was none.
    static int checkInvocationResult(const br_SoapResponse& response);

private:
    enum Operation
    {
        kUpdateIds,
        kUpdateInfo,
        kUpdateUrls,
        kOperationCount
    };
    struct CallDeleter
    {
        void operator()(br_SoapCall* call) const;
    };

    static const char* methodName(Operation operation);
    static const QStringList& paramOrder(Operation operation);
    static void addClientResults(Operation operation, QVariantMap& result);

    std::optional<br_SoapRequest> createSoapRequest(Operation operation, const QVariantMap& params,
                                                    std::chrono::milliseconds timeout) const;
    std::optional<QVariantMap> invokeMethodSyn(Operation operation, const QVariantMap& params);
    void invokeMethodAsyn(Operation operation, const QVariantMap& params, const QString& context);
    void cancelRequest(Operation operation);
    void didFinishCall(Operation operation, const br_SoapResponse& response, const QString& context);

    void downloadDidFinish(const QString& path);
    void downloadDidFail(const BRError& error);
    void resetDownloadState();

    BRUpdateWSClientDelegate* mDelegate = nullptr;
    QUrl mServiceUrl;
    QString mServiceNamespace;
    std::chrono::milliseconds mSynchronousTimeout = kSynchronousTimeout;
    std::chrono::milliseconds mAsynchronousTimeout = kAsynchronousTimeout;
    std::unique_ptr<br_SoapClient> mSoapClient;
    QDeadlineTimer mUnreachableUntil;
    std::unique_ptr<QNetworkAccessManager> mNetwork;
    std::array<std::unique_ptr<br_SoapCall, CallDeleter>, kOperationCount> mCalls;
    std::unique_ptr<BRPackageDownload> mDownloader;
    QString mDownloadFolder;
    QString mDownloadPath;
    qint64 mExpectedBytes = -1;
    qint64 mReceivedBytes = 0;
};
