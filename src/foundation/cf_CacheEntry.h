#pragma once

#include <cstdint>

#include <QString>
#include <QVariant>

#include "foundation/cf_AutoRef.h"

// One value held by cf_ItemCache, with its size and the stamp of its last use.
struct cf_CacheEntry
{
    cf_AutoRef<QString> mKey;
    cf_AutoRef<QVariant> mValue;
    std::uint32_t mSize = 0;
    std::uint32_t mStamp = 0;
};
