#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "common/br_SoapRequest.h"
#include "common/br_SoapResponse.h"

class QNetworkAccessManager;
class QNetworkReply;

// One SOAP 1.1 call over HTTP(S). Lives on the thread of its network access manager and reports
// once through finished(); it ends by itself after the request's time-out.
class br_SoapCall : public QObject
{
    Q_OBJECT

public:
    // Answers larger than this are cut off and count as TooLarge.
    static constexpr qint64 kMaxAnswerBytes = 1 << 20;

    br_SoapCall(QNetworkAccessManager& network, const br_SoapRequest& request, QObject* parent = nullptr);
    ~br_SoapCall() override;

    // Sends the request; finished() follows, at once for a request that cannot be sent.
    void start();
    void abort();
    bool isFinished() const { return mFinished; }
    const br_SoapResponse& response() const { return mResponse; }

    static QByteArray soapAction(const br_SoapRequest& request);

signals:
    void finished(const br_SoapResponse& response);

private:
    void onReadyRead();
    void onFinished();
    void finish(br_SoapResponse::Outcome outcome);

    QNetworkAccessManager& mNetwork;
    br_SoapRequest mRequest;
    QPointer<QNetworkReply> mReply;
    QTimer mDeadline;
    QByteArray mAnswer;
    br_SoapResponse mResponse;
    // Why the reply was cancelled; a cancel we did not ask for is the transfer time-out.
    br_SoapResponse::Outcome mStopReason = br_SoapResponse::Outcome::TimedOut;
    bool mFinished = false;
};
