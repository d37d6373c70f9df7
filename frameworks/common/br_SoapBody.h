#pragma once

#include <QString>
#include <QVariantMap>

// What a SOAP 1.1 envelope carries: the first element of its Body and that element's children,
// read by local name (any namespace, qualified or not), as untrimmed text.
struct br_SoapBody
{
    bool valid = false;
    QString element;
    QString elementNamespace;
    QVariantMap values;
    bool fault = false;
    QString faultCode;
    QString faultString;
};
