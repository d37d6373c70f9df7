#pragma once

#include <chrono>
#include <optional>

#include <QUrl>

#include "common/br_SoapClient.h"

// Told when the usage web service has accepted a log file.
class br_UserExperienceWebServiceDelegate
{
public:
    virtual ~br_UserExperienceWebServiceDelegate() = default;
    // The file's name, without its folder.
    virtual void removeLogFile(const QString& fileName) = 0;
};

// Sends one finished log file to the usage web service ("ReceiveEventData") and waits for the
// answer, at most the time-out. Only when the answer names the file just sent is the delegate asked
// to delete it; faults, errors, time-outs and other names leave the file for the next flush.
class br_UserExperienceWebService
{
public:
    br_UserExperienceWebService(const QUrl& endpoint, const QString& methodNamespace,
                                std::chrono::milliseconds timeout);

    void setDelegate(br_UserExperienceWebServiceDelegate* delegate) { mDelegate = delegate; }
    br_UserExperienceWebServiceDelegate* delegate() const { return mDelegate; }

    // True when the service accepted the file.
    bool sendLogFile(const QString& path);
    // The call's parameters in order, or nothing when the file cannot be read.
    static std::optional<br_SoapParameters> paramsWithFile(const QString& path);
    // Ends a call in progress, from any thread.
    void abort() { mClient.abort(); }

private:
    bool invokeCallMethodWithResult(const br_SoapResponse& response, const QString& sentFile);

    QUrl mEndpoint;
    QString mNamespace;
    std::chrono::milliseconds mTimeout;
    br_UserExperienceWebServiceDelegate* mDelegate = nullptr;
    br_SoapClient mClient;
};
