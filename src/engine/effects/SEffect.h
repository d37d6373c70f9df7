#pragma once

#include <cstddef>
#include <cstdint>

#include <QByteArray>

#include "engine/effects/SEffectData.h"

// The effect of an item: vector shape, style modifiers, the surface being edited and the effect data.
// Archived as its 62 stored bytes, little-endian.
struct SEffect
{
    static constexpr int kStoredSize = 62;
    static constexpr uint16_t kNoSurface = 0x7FFF;

    uint8_t shapeId = 0;
    uint8_t padding = 0;
    uint16_t modifiers = 0;
    uint16_t currentSurface = kNoSurface;
    SEffectData effectData;

    QByteArray Archive() const;
    // A blob of any other length than 62 gives the all-zero record and is reported.
    static SEffect Unarchive(const QByteArray& bytes);

    friend bool operator==(const SEffect&, const SEffect&) = default;
};

static_assert(sizeof(SEffect) == SEffect::kStoredSize);
static_assert(offsetof(SEffect, modifiers) == 2 && offsetof(SEffect, currentSurface) == 4 &&
              offsetof(SEffect, effectData) == 6);
