#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// One named value of a SOAP body element. The value's type picks the XML Schema type:
// QByteArray base64Binary, bool boolean, int int, uint unsignedInt, qlonglong long,
// qulonglong unsignedLong, double double, anything else string.
struct br_SoapParameter
{
    QString name;
    QVariant value;
};
using br_SoapParameters = QList<br_SoapParameter>;
