#pragma once

#include <chrono>

#include <QString>
#include <QUrl>

#include "common/br_SoapParameter.h"

// One SOAP call: where it goes, which method, its parameters in order and how long it may take.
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
