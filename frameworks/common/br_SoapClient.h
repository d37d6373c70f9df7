#pragma once

#include <QMutex>
#include <QPointer>

#include "common/br_SoapCall.h"

// Blocking SOAP calls for the thread that makes them: each call runs a local event loop (user input
// excluded) until the answer, a fault, a transport error or the request's time-out. The network
// access manager is made per call, so a client may be used from any one thread at a time.
class br_SoapClient
{
public:
    br_SoapResponse call(const br_SoapRequest& request);

    // Ends the call in progress, from any thread; it then reports Aborted.
    void abort();

private:
    QMutex mLock;
    QPointer<br_SoapCall> mCurrent;
};
