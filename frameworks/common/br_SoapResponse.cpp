/*
 * Withholds result texts unless the call was answered, even if a fault filled the body.
 */
#include "common/br_SoapResponse.h"

QString br_SoapResponse::value(const QString& name) const
{
    if (!answered())
        return {};
    return body.values.value(name).toString();
}
