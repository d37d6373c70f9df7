#pragma once

#include <chrono>

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "common/br_SoapEnvelope.h"

class QNetworkAccessManager;
class QNetworkReply;

struct br_SoapRequest
{
    QUrl endpoint;
    // The method's namespace URI; the SOAPAction header is this immediately followed by the method.
    QString methodNamespace;
    QString method;
    br_SoapParameters parameters;
    // Bounds the whole call, from sending to the last byte of the answer.
    std::chrono::milliseconds timeout{30000};
};

struct br_SoapResponse
{
    enum class Outcome
    {
        Answered,       // a SOAP answer that is not a fault
        Fault,          // a SOAP fault (faultCode, faultString)
        TransportError, // no usable HTTP answer: refused, dropped, bad status without an envelope
        Malformed,      // an HTTP answer that is not a SOAP envelope
        TimedOut,
        Aborted,
        TooLarge,
        Invalid, // the request could not be sent (bad URL, no method)
    };

    Outcome outcome = Outcome::Invalid;
    // The HTTP status, 0 when there was no HTTP answer.
    int httpStatus = 0;
    br_SoapBody body;

    bool answered() const { return outcome == Outcome::Answered; }
    // The text of a result element of a non-fault answer; null otherwise.
    QString value(const QString& name) const;
};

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
