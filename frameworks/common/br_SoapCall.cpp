#include "common/br_SoapCall.h"

#include "common/br_SoapEnvelope.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

br_SoapCall::br_SoapCall(QNetworkAccessManager& network, const br_SoapRequest& request, QObject* parent)
    : QObject(parent), mNetwork(network), mRequest(request)
{
    mDeadline.setSingleShot(true);
    connect(&mDeadline, &QTimer::timeout, this, [this] {
        mStopReason = br_SoapResponse::Outcome::TimedOut;
        if (mReply)
            mReply->abort();
    });
}

br_SoapCall::~br_SoapCall()
{
    if (mReply) {
        mReply->disconnect(this);
        mReply->abort();
        mReply->deleteLater();
    }
}

QByteArray br_SoapCall::soapAction(const br_SoapRequest& request)
{
    return '"' + (request.methodNamespace + request.method).toUtf8() + '"';
}

void br_SoapCall::start()
{
    const QString scheme = mRequest.endpoint.scheme();
    if (!mRequest.endpoint.isValid() || (scheme != u"http" && scheme != u"https") ||
        mRequest.method.isEmpty()) {
        finish(br_SoapResponse::Outcome::Invalid);
        return;
    }
    QNetworkRequest request(mRequest.endpoint);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=utf-8"));
    request.setRawHeader("SOAPAction", soapAction(mRequest));
    request.setTransferTimeout(static_cast<int>(mRequest.timeout.count()));
    const QByteArray envelope =
        br_SoapEnvelope::write(mRequest.methodNamespace, mRequest.method, mRequest.parameters);
    mReply = mNetwork.post(request, envelope);
    connect(mReply, &QNetworkReply::readyRead, this, &br_SoapCall::onReadyRead);
    connect(mReply, &QNetworkReply::finished, this, &br_SoapCall::onFinished);
    mDeadline.start(mRequest.timeout);
}

void br_SoapCall::abort()
{
    mStopReason = br_SoapResponse::Outcome::Aborted;
    if (mReply)
        mReply->abort();
    else if (!mFinished)
        finish(br_SoapResponse::Outcome::Aborted);
}

void br_SoapCall::onReadyRead()
{
    mAnswer += mReply->readAll();
    if (mAnswer.size() > kMaxAnswerBytes) {
        mStopReason = br_SoapResponse::Outcome::TooLarge;
        mReply->abort();
    }
}

void br_SoapCall::onFinished()
{
    mDeadline.stop();
    QNetworkReply* reply = mReply;
    if (!reply)
        return; // an aborted reply may signal finished twice
    mReply = nullptr;
    reply->deleteLater();
    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::OperationCanceledError) {
        finish(mStopReason);
        return;
    }
    if (error == QNetworkReply::TimeoutError) {
        finish(br_SoapResponse::Outcome::TimedOut);
        return;
    }
    mAnswer += reply->readAll();
    mResponse.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (mAnswer.size() > kMaxAnswerBytes) {
        finish(br_SoapResponse::Outcome::TooLarge);
        return;
    }
    // Errors below the content range are the connection's (refused, closed, cut short, TLS);
    // the content range carries HTTP statuses, whose body may still hold a fault.
    if (error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied) {
        finish(br_SoapResponse::Outcome::TransportError);
        return;
    }
    mResponse.body = br_SoapEnvelope::read(mAnswer);
    if (mResponse.body.valid && mResponse.body.fault)
        finish(br_SoapResponse::Outcome::Fault);
    else if (mResponse.httpStatus == 0)
        finish(br_SoapResponse::Outcome::TransportError);
    else if (!mResponse.body.valid)
        finish(mResponse.httpStatus == 200 ? br_SoapResponse::Outcome::Malformed
                                           : br_SoapResponse::Outcome::TransportError);
    else if (mResponse.httpStatus != 200)
        finish(br_SoapResponse::Outcome::TransportError);
    else
        finish(br_SoapResponse::Outcome::Answered);
}

void br_SoapCall::finish(br_SoapResponse::Outcome outcome)
{
    if (mFinished)
        return;
    mFinished = true;
    mDeadline.stop();
    mResponse.outcome = outcome;
    if (outcome != br_SoapResponse::Outcome::Answered && outcome != br_SoapResponse::Outcome::Fault)
        mResponse.body = br_SoapBody();
    emit finished(mResponse);
}
