/*
 * Makes the signal-driven call blocking: it lives on this stack while a local event loop waits for
 * its finished signal.
 */
#include "common/br_SoapClient.h"

#include <QEventLoop>
#include <QNetworkAccessManager>

br_SoapResponse br_SoapClient::call(const br_SoapRequest& request)
{
    QNetworkAccessManager network;
    br_SoapCall call(network, request);
    QEventLoop loop;
    QObject::connect(&call, &br_SoapCall::finished, &loop, &QEventLoop::quit);
    {
        QMutexLocker locker(&mLock);
        mCurrent = &call;
    }
    call.start();
    // A request that cannot be sent finishes inside start, when no loop runs yet; quit would have
    // no effect and exec would wait forever.
    if (!call.isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    {
        QMutexLocker locker(&mLock);
        mCurrent = nullptr;
    }
    return call.response();
}

void br_SoapClient::abort()
{
    QMutexLocker locker(&mLock);
    if (mCurrent)
        QMetaObject::invokeMethod(mCurrent, &br_SoapCall::abort, Qt::QueuedConnection);
}
