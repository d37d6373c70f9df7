#pragma once

#include <cstddef>
#include <cstdint>

#include <QByteArray>

// The extra effect record of vector-graphic items. Archived as its 8 stored bytes, little-endian.
struct SGraphicEffect
{
    static constexpr int kStoredSize = 8;

    int8_t bBitmap = 0;
    uint16_t wCategory = 0;
    uint16_t wGraphicColor = 0;
    uint16_t wGraphicMonoColor = 0;

    QByteArray Archive() const;
    // A blob of any other length than 8 gives the all-zero record and is reported.
    static SGraphicEffect Unarchive(const QByteArray& bytes);

    friend bool operator==(const SGraphicEffect&, const SGraphicEffect&) = default;
};

static_assert(sizeof(SGraphicEffect) == SGraphicEffect::kStoredSize);
static_assert(offsetof(SGraphicEffect, wCategory) == 2 && offsetof(SGraphicEffect, wGraphicColor) == 4 &&
              offsetof(SGraphicEffect, wGraphicMonoColor) == 6);
