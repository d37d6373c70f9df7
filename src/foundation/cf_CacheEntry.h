#pragma once

#include <cstdint>

#include <QString>
#include <QVariant>

// One value held by cf_ItemCache under its key, with its size and the stamp of its last use.
// Key and value are shared copies, held for as long as the entry lives.
struct cf_CacheEntry
{
    QString mKey;
    QVariant mValue;
    std::uint32_t mSize = 0;
    std::uint32_t mStamp = 0;
};
