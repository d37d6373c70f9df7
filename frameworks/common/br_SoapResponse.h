#pragma once

#include <QString>

#include "common/br_SoapBody.h"

// How a SOAP call ended and what the answer held.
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
