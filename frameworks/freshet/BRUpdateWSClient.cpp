/*
 * Asks the update web service for update identifiers, details and addresses, and downloads
 * packages. Both calling styles build their request with createSoapRequest() and extend the answer
 * with addClientResults(); the synchronous one returns the map, the asynchronous one hands it to
 * the delegate from didFinishCall(). mCalls has one slot per operation, and a filled slot means a
 * call is outstanding. Downloads run separately through a single reused downloader, whose signals
 * update the state here before the delegate hears of them. The delegate must be set before a
 * download starts, because it supplies the file name.
 */
#include "freshet/BRUpdateWSClient.h"

#include <QDir>
#include <QNetworkAccessManager>

#include "common/br_Failure.h"
#include "common/br_SoapCall.h"
#include "common/br_SoapClient.h"
#include "common/br_SoapRequest.h"
#include "common/br_SoapResponse.h"
#include "freshet/BRInstallerSettings.h"
#include "freshet/BRPackageDownload.h"
#include "freshet/BRSecureConnection.h"
#include "freshet/BRUpdateLocations.h"
#include "freshet/BRUpdateWSClientDelegate.h"
#include "platform/Bundle.h"

namespace {

// A setting that is missing or empty in the bundle gives the fallback, so an empty entry can't
// blank the service address.
QString bundleSetting(const char* key, const char* fallback)
{
    const QString value = pf::Bundle::main().infoValue(QLatin1String(key)).toString();
    return value.isEmpty() ? QLatin1String(fallback) : value;
}

// A leading integer after optional white space; trailing text is ignored.
std::optional<long long> leadingInteger(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed.at(end) == u'-' || trimmed.at(end) == u'+'))
        ++end;
    // Marks where digits must begin, so a lone sign or text such as "abc" is told apart from a
    // number: "-" ends with end == digitsStart == 1 and gives nothing, while " 12abc" gives 12.
    const qsizetype digitsStart = end;
    while (end < trimmed.size() && trimmed.at(end).isDigit())
        ++end;
    if (end == digitsStart)
        return std::nullopt;
    // Digits too many for a long long fail the conversion and give nothing, not a clipped number.
    bool ok = false;
    const long long value = trimmed.left(end).toLongLong(&ok);
    return ok ? std::optional<long long>(value) : std::nullopt;
}

} // namespace

void BRUpdateWSClient::CallDeleter::operator()(br_SoapCall* call) const
{
    // The call may be the sender of the signal being handled; once disconnected it delivers nothing,
    // and its destruction aborts the request.
    call->disconnect();
    call->deleteLater();
}

BRUpdateWSClient& BRUpdateWSClient::sharedWSClient()
{
    // The object is deliberately reached through a pointer that is never deleted, so its
    // destructor does not run during static destruction at exit.
    static BRUpdateWSClient* const sClient = new BRUpdateWSClient;
    return *sClient;
}

// Settings are read once, here; later changes go through the setters. The download folder is empty
// when the bundle identifier is refused, and downloadUpdateFromUrl() then reports a failure
// instead of starting.
BRUpdateWSClient::BRUpdateWSClient(QObject* parent)
    : QObject(parent), mServiceUrl(bundleSetting(kBRUpdaterWebServiceURLSetting, kBRUpdaterWebServiceURL)),
      mServiceNamespace(bundleSetting(kBRUpdaterWebServiceNamespaceSetting, kBRUpdaterWebServiceNamespace)),
      mSoapClient(std::make_unique<br_SoapClient>()),
      mDownloadFolder(BRUpdateLocations::updateFolder(pf::Bundle::main().identifier()))
{}

// Requests and the download are stopped while the members they use still exist.
BRUpdateWSClient::~BRUpdateWSClient()
{
    cancelAllUpdateRequests();
    cancelDownloadUpdate();
    mDelegate = nullptr;
}

const QStringList& BRUpdateWSClient::GetUpdateIdsParamOrder()
{
    // The order in which createSoapRequest() writes the parameters. It has to be kept separately
    // because QVariantMap sorts by key, which would put nVersionBuild ahead of nVersionMajor.
    static const QStringList order{
        QLatin1String(kBRGetUpdateIdsParamProductIDKey), QLatin1String(kBRGetUpdateIdsParamVersionMajorKey),
        QLatin1String(kBRGetUpdateIdsParamVersionMinorKey), QLatin1String(kBRGetUpdateIdsParamVersionFixKey),
        QLatin1String(kBRGetUpdateIdsParamVersionBuildKey)};
    return order;
}

const QStringList& BRUpdateWSClient::GetUpdateInfoParamOrder()
{
    static const QStringList order{QLatin1String(kBRGetUpdateInfoParamUpdateIDKey)};
    return order;
}

const QStringList& BRUpdateWSClient::GetUpdateURLsParamOrder()
{
    static const QStringList order{QLatin1String(kBRGetUpdateURLsParamUpdateIDKey)};
    return order;
}

const char* BRUpdateWSClient::methodName(Operation operation)
{
    switch (operation) {
    case kUpdateIds:
        return kBRActionGetUpdateIdsName;
    case kUpdateInfo:
        return kBRActionGetUpdateInfoName;
    case kUpdateUrls:
    // kOperationCount is the size of mCalls, not an operation. It is listed so that the switch
    // names every enumerator, and shares the result of the last operation.
    case kOperationCount:
        break;
    }
    return kBRActionGetUpdateURLsName;
}

const QStringList& BRUpdateWSClient::paramOrder(Operation operation)
{
    switch (operation) {
    case kUpdateIds:
        return GetUpdateIdsParamOrder();
    case kUpdateInfo:
        return GetUpdateInfoParamOrder();
    case kUpdateUrls:
    case kOperationCount:
        break;
    }
    return GetUpdateURLsParamOrder();
}

std::optional<QVariantMap> BRUpdateWSClient::getUpdateIdsWithParam(const QVariantMap& params)
{
    return invokeMethodSyn(kUpdateIds, params);
}

std::optional<QVariantMap> BRUpdateWSClient::getUpdateInfoWithParam(const QVariantMap& params)
{
    return invokeMethodSyn(kUpdateInfo, params);
}

std::optional<QVariantMap> BRUpdateWSClient::getUpdateUrlsWithParam(const QVariantMap& params)
{
    return invokeMethodSyn(kUpdateUrls, params);
}

void BRUpdateWSClient::requestUpdateIdsWithParam(const QVariantMap& params, const QString& context)
{
    invokeMethodAsyn(kUpdateIds, params, context);
}

void BRUpdateWSClient::requestUpdateInfoWithParam(const QVariantMap& params, const QString& context)
{
    invokeMethodAsyn(kUpdateInfo, params, context);
}

void BRUpdateWSClient::requestUpdateUrlsWithParam(const QVariantMap& params, const QString& context)
{
    invokeMethodAsyn(kUpdateUrls, params, context);
}

void BRUpdateWSClient::cancelUpdateIdsRequest()
{
    cancelRequest(kUpdateIds);
}

void BRUpdateWSClient::cancelUpdateInfoRequest()
{
    cancelRequest(kUpdateInfo);
}

void BRUpdateWSClient::cancelUpdateUrlsRequest()
{
    cancelRequest(kUpdateUrls);
}

void BRUpdateWSClient::cancelAllUpdateRequests()
{
    // Resetting a slot runs CallDeleter, which disconnects the call, so no answer reaches the
    // delegate for it.
    for (auto& call : mCalls)
        call.reset();
}

bool BRUpdateWSClient::hasOutstandingRequest() const
{
    for (const auto& call : mCalls) {
        if (call)
            return true;
    }
    return false;
}

void BRUpdateWSClient::cancelRequest(Operation operation)
{
    mCalls[operation].reset();
}

// The count decides how many identifiers are taken: "2:10,11,12" gives 10 and 11, and "0:" gives
// an empty list. A malformed text gives an empty list too, so callers can't tell it from an answer
// without updates.
QVariantList BRUpdateWSClient::parseIdsString(const QString& text)
{
    return BR_GUARDED(QVariantList(), [&] {
        const QStringList parts = text.split(u':');
        BR_FAIL_IF(text.isNull() || parts.size() != 2);
        const std::optional<long long> count = leadingInteger(parts.at(0));
        BR_FAIL_IF(!count || *count < 0);
        const QStringList items = parts.at(1).split(u',');
        // Guards the index below: "3:10,11" promises three identifiers but has two items, and
        // fails as a whole.
        BR_FAIL_IF(*count > items.size());
        QVariantList ids;
        for (qsizetype index = 0; index < *count; ++index) {
            const std::optional<long long> id = leadingInteger(items.at(index));
            // One unreadable item discards the whole list; identifiers already collected are not
            // returned.
            BR_FAIL_IF(!id);
            ids.append(QVariant::fromValue(*id));
        }
        return ids;
    });
}

bool BRUpdateWSClient::isDownloadableURL(const QString& urlText)
{
    // Only the path is looked at, so a query does not disturb the test: ".../b.pkg?x=1" yields
    // "b.pkg". A path ending in '/' yields an empty name and is refused.
    const QString fileName = QUrl(urlText).path().section(u'/', -1);
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    // Starts after the last dot, so "a.tar.zip" counts as "zip".
    const QStringView extension = QStringView(fileName).mid(dot + 1);
    return extension == u"exe" || extension == u"zip" || extension == u"pkg";
}

bool BRUpdateWSClient::isInstallableOffer(const QString& urlText)
{
    // Strict parsing makes a malformed address invalid here instead of having Qt repair it.
    const QUrl url(urlText, QUrl::StrictMode);
    return BRSecureConnection::accepts(url) && isDownloadableURL(urlText) &&
           BRInstallerSettings::read().acceptsPackage(url.path());
}

int BRUpdateWSClient::checkInvocationResult(const br_SoapResponse& response)
{
    return response.httpStatus > 0 ? response.httpStatus : 400;
}

// Extends the service's answer in place. Identifiers get a parsed list beside the original text;
// the other two operations get the downloadable flag, replacing any value the service sent under
// that key.
void BRUpdateWSClient::addClientResults(Operation operation, QVariantMap& result)
{
    if (operation == kUpdateIds) {
        result.insert(
            QLatin1String(kBRGetUpdateIdsResultUpdateIdsKey),
            parseIdsString(
                result.value(QLatin1String(kBRGetUpdateIdsResultGetUpdateIdsResultKey)).toString()));
        return;
    }
    // The service's own judgement of "downloadable" is not trusted: only packages that can come here
    // safely and be installed count.
    const QString fileUrl = result.value(QLatin1String(kBRGetUpdateInfoResultFileURLKey)).toString();
    result.insert(QLatin1String(kBRGetUpdateInfoResultDownloadableKey), isInstallableOffer(fileUrl));
}

// Gives nothing if the service address isn't accepted or a parameter is missing or not convertible
// to int. The address is tested for each request, since setServiceUrl() stores whatever it is
// given.
std::optional<br_SoapRequest> BRUpdateWSClient::createSoapRequest(Operation operation,
                                                                  const QVariantMap& params,
                                                                  std::chrono::milliseconds timeout) const
{
    return BR_GUARDED(std::optional<br_SoapRequest>(), [&] {
        BR_FAIL_IF(!BRSecureConnection::accepts(mServiceUrl));
        br_SoapRequest request;
        request.endpoint = mServiceUrl;
        request.methodNamespace = mServiceNamespace;
        request.method = QLatin1String(methodName(operation));
        request.timeout = timeout;
        // Walks the fixed order, not the map, so entries of the map that the operation doesn't
        // know are left out of the request.
        for (const QString& name : paramOrder(operation)) {
            bool isInteger = false;
            const int value = params.value(name).toInt(&isInteger);
            // A missing key would also fail the conversion, as an invalid QVariant does not turn
            // into an int.
            BR_FAIL_IF(!params.contains(name) || !isInteger);
            request.parameters.append(br_SoapParameter{name, value});
        }
        return std::optional<br_SoapRequest>(request);
    });
}

// Blocks the caller until the service answers or the timeout passes. Refused parameters, the
// hold-off, a transport failure and a status other than 200 all end in the same empty result.
std::optional<QVariantMap> BRUpdateWSClient::invokeMethodSyn(Operation operation, const QVariantMap& params)
{
    return BR_GUARDED(std::optional<QVariantMap>(), [&] {
        const std::optional<br_SoapRequest> request =
            createSoapRequest(operation, params, mSynchronousTimeout);
        BR_FAIL_IF(!request);
        // A default-constructed QDeadlineTimer has already expired, so the first call passes. The
        // timer is shared by the three synchronous operations; asynchronous calls neither test nor
        // set it.
        BR_FAIL_IF(!mUnreachableUntil.hasExpired());
        const br_SoapResponse response = mSoapClient->call(*request);
        // Only a timeout starts the hold-off, because it alone has cost the caller the full wait.
        // With the default values, one wait of 6 seconds spares further waits for the next 60.
        if (response.outcome == br_SoapResponse::Outcome::TimedOut)
            mUnreachableUntil.setRemainingTime(kUnreachableHoldOff);
        BR_FAIL_IF(!response.answered() || checkInvocationResult(response) != 200);
        QVariantMap result = response.body.values;
        addClientResults(operation, result);
        return std::optional<QVariantMap>(result);
    });
}

void BRUpdateWSClient::invokeMethodAsyn(Operation operation, const QVariantMap& params,
                                        const QString& context)
{
    // Happens before the parameters are checked, so a request with invalid parameters still ends
    // the outstanding call of its operation.
    cancelRequest(operation);
    BR_GUARDED_VOID([&] {
        const std::optional<br_SoapRequest> request =
            createSoapRequest(operation, params, mAsynchronousTimeout);
        BR_FAIL_IF(!request);
        // Made for the first call: setting it up at launch would hold up the first window.
        if (!mNetwork)
            mNetwork = std::make_unique<QNetworkAccessManager>();
        mCalls[operation].reset(new br_SoapCall(*mNetwork, *request, this));
        // Connected before start() so that no answer can be missed. The context is captured by
        // value, since the caller's string may be gone when the answer arrives.
        connect(mCalls[operation].get(), &br_SoapCall::finished, this,
                [this, operation, context](const br_SoapResponse& response) {
                    didFinishCall(operation, response, context);
                });
        mCalls[operation]->start();
    });
}

void BRUpdateWSClient::didFinishCall(Operation operation, const br_SoapResponse& response,
                                     const QString& context)
{
    // The slot is emptied before the delegate is called, so the delegate may request the same
    // operation again from within its answer; emptying it afterwards would cancel that new call.
    // Deletion is deferred, so the call object still exists while the response is read below.
    mCalls[operation].reset();
    std::optional<QVariantMap> result;
    if (response.answered()) {
        result = response.body.values;
        addClientResults(operation, *result);
    } else {
        // The delegate is still told of a failed call: it receives an empty result with its
        // context.
        BRReportError::ReportError(__FILE__, __LINE__);
    }
    if (!mDelegate)
        return;
    switch (operation) {
    case kUpdateIds:
        mDelegate->updateWSClientDidRetrieveUpdateIds(*this, result, context);
        break;
    case kUpdateInfo:
        mDelegate->updateWSClientDidRetrieveUpdateInfo(*this, result, context);
        break;
    case kUpdateUrls:
    case kOperationCount:
        mDelegate->updateWSClientDidRetrieveUpdateUrls(*this, result, context);
        break;
    }
}

void BRUpdateWSClient::downloadUpdateFromUrl(const QUrl& url)
{
    // A new download replaces the running one, and the old one is stopped even if the new address
    // or name is then refused.
    cancelDownloadUpdate();
    const bool refused = BR_GUARDED(true, [&] {
        BR_FAIL_IF(url.isEmpty());
        return false;
    });
    if (refused)
        return;

    // Without a delegate the name is empty and is refused below. The plain-name test matters
    // because the name is joined to the download folder: one with '/' could lead out of it.
    const QString name = mDelegate ? mDelegate->filenameOfDownloadClient(*this) : QString();
    if (!BRUpdateLocations::isPlainFileName(name) || mDownloadFolder.isEmpty()) {
        BRReportError::ReportError(__FILE__, __LINE__);
        if (mDelegate)
            mDelegate->updateWSClientDidFail(*this, BRError{BRError::kCannotCreateDownload,
                                                            tr("The update has no file name of its own.")});
        return;
    }
    // The downloader is made once and its signals are connected only then; connecting on each
    // download would deliver every message several times.
    if (!mDownloader) {
        mDownloader = std::make_unique<BRPackageDownload>();
        connect(mDownloader.get(), &BRPackageDownload::responseReceived, this,
                [this](qint64 expectedBytes) { mExpectedBytes = expectedBytes; });
        connect(mDownloader.get(), &BRPackageDownload::progress, this,
                [this](qint64 received, qint64 expected) {
                    mReceivedBytes = received;
                    mExpectedBytes = expected;
                    if (mDelegate)
                        mDelegate->updateWSClientDidReceiveBytes(*this, received, expected);
                });
        connect(mDownloader.get(), &BRPackageDownload::finished, this, &BRUpdateWSClient::downloadDidFinish);
        connect(mDownloader.get(), &BRPackageDownload::failed, this, &BRUpdateWSClient::downloadDidFail);
    }
    // Set before start() so that downloadPath() is already right when the first signal arrives.
    mDownloadPath = QDir(mDownloadFolder).filePath(name);
    mDownloader->start(url, mDownloadPath);
}

// Can be called when nothing runs: the state is reset either way.
void BRUpdateWSClient::cancelDownloadUpdate()
{
    if (mDownloader)
        mDownloader->cancel();
    resetDownloadState();
}

bool BRUpdateWSClient::isDownloading() const
{
    return mDownloader && mDownloader->isRunning();
}

void BRUpdateWSClient::downloadDidFinish(const QString& path)
{
    // Reset before telling the delegate, which may start the next download from within the
    // message; a later reset would clear that download's path. downloadDidFail() keeps the same
    // order.
    resetDownloadState();
    if (mDelegate)
        mDelegate->updateWSClientDidFinishDownload(*this, path);
}

void BRUpdateWSClient::downloadDidFail(const BRError& error)
{
    BRReportError::ReportError(__FILE__, __LINE__);
    resetDownloadState();
    if (mDelegate)
        mDelegate->updateWSClientDidFail(*this, error);
}

void BRUpdateWSClient::resetDownloadState()
{
    mDownloadPath.clear();
    // -1 stands for a size not yet known, as distinct from an expected size of 0.
    mExpectedBytes = -1;
    mReceivedBytes = 0;
}
