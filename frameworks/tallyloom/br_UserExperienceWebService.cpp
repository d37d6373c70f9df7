/*
 * Reads one log file whole into memory, sends it as a single SOAP call and checks which file name
 * comes back. sendLogFile takes the parameters from paramsWithFile, adds the stored endpoint,
 * namespace and time-out, and hands the answer to invokeCallMethodWithResult. That last method has
 * no guard of its own: its failed checks end in the guard of sendLogFile.
 */
#include "tallyloom/br_UserExperienceWebService.h"

#include <QFile>
#include <QFileInfo>

#include "common/br_Failure.h"
#include "tallyloom/UserExperienceContants.h"

br_UserExperienceWebService::br_UserExperienceWebService(const QUrl& endpoint, const QString& methodNamespace,
                                                         std::chrono::milliseconds timeout)
    : mEndpoint(endpoint), mNamespace(methodNamespace), mTimeout(timeout)
{}

std::optional<br_SoapParameters> br_UserExperienceWebService::paramsWithFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.readAll();
    // readAll returns whatever it got, so an error shows only here; without this check a partly
    // read file could be sent and then removed as accepted.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    // Every file is declared as an uncompressed XML log, whatever its format.
    return br_SoapParameters{
        {QLatin1String(kBRUserExperienceEventDataKey), data},
        {QLatin1String(kBRUserExperienceLengthKey), static_cast<uint>(data.size())},
        {QLatin1String(kBRUserExperienceLogFileKey), QFileInfo(path).fileName()},
        {QLatin1String(kBRUserExperienceFileTypeKey), QStringLiteral("Xml")},
        {QLatin1String(kBRUserExperienceZipFormatKey), UserExperienceContants::zipFormat != 0},
    };
}

bool br_UserExperienceWebService::sendLogFile(const QString& path)
{
    return BR_GUARDED(false, [&] {
        std::optional<br_SoapParameters> parameters = paramsWithFile(path);
        BR_FAIL_IF(!parameters);
        br_SoapRequest request;
        request.endpoint = mEndpoint;
        BR_FAIL_IF(!request.endpoint.isValid());
        request.methodNamespace = mNamespace;
        request.method = QLatin1String(kBRUserExperienceActionMethodNameKey);
        request.parameters = std::move(*parameters);
        request.timeout = mTimeout;
        return invokeCallMethodWithResult(mClient.call(request), QFileInfo(path).fileName());
    });
}

bool br_UserExperienceWebService::invokeCallMethodWithResult(const br_SoapResponse& response,
                                                             const QString& sentFile)
{
    // Null means no result at all. An empty but present name passes that check and fails the
    // comparison, which is exact: for "a.xml" the answer "A.xml" is refused.
    const QString accepted = response.value(QLatin1String(kBRUserExperienceResponseNameKey));
    // No result: a fault, a transport error, a time-out or an unexpected answer.
    BR_FAIL_IF(accepted.isNull());
    // The service confirms the file it was sent; any other name deletes nothing.
    BR_FAIL_IF(accepted != sentFile);
    // The delegate is optional; without one an accepted file still counts as sent but stays on
    // disk.
    if (mDelegate)
        mDelegate->removeLogFile(sentFile);
    return true;
}
