#pragma once

#include <cstdint>
#include <optional>

#include <QString>
#include <QVariantMap>

// The header entries both log formats write, read from the processor's header dictionary.
struct br_LogHeader
{
    QString userID;
    int32_t productID = 0;
    QString productVersion;
    QString instanceID;

    // Empty when an entry is missing or the product identifier is not a 32-bit integer (a number or
    // its decimal text).
    static std::optional<br_LogHeader> fromDictionary(const QVariantMap& header);
};
