#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include <QByteArray>

#include "engine/core/Placement.h"
#include "engine/core/Rect.h"
#include "engine/effects/SGradientData.h"
#include "model/Unrectangle.h"

// The fixed record of a site: kind and flags, redraw level, placement, effect, colours, crop and
// gradient. Its stored form is 132 bytes, little-endian, at the offsets of the fields below. The two
// reference slots belong to the running site (its live objects are members of SSite): they are
// always stored as zero and ignored when read.
struct SiteStruct
{
    static constexpr std::size_t kStoredSize = 132;
    static constexpr int kSurfaceCount = 23;

    uint16_t flags = 0;
    uint16_t internalStatus = 0;
    uint16_t doLevel = 0;
    int8_t reserved = 0;
    uint8_t padding1 = 0;
    Placement placement;
    uint16_t modifiers = 0;
    uint16_t effectId = 0;
    uint8_t shapeId = 0;
    uint8_t alignment = 0;
    Rect bounds;
    Unrectangle crop;
    uint16_t currentSurface = 0;
    uint32_t croppedImageSlot = 0;
    std::array<uint8_t, kSurfaceCount> colors{};
    std::array<uint8_t, kSurfaceCount> monoColors{};
    int8_t isCropped = 0;
    uint8_t padding2 = 0;
    SGradientData gradientData;
    uint32_t clippingPathSlot = 0;

    // An all-zero record: the state every constructor starts from.
    static SiteStruct Zeroed();

    void Serialise(std::span<uint8_t, kStoredSize> out) const;
    [[nodiscard]] QByteArray Serialised() const;
    // Reads a stored record; none unless the bytes are exactly one record long. Reference slots and
    // padding read as zero.
    [[nodiscard]] static std::optional<SiteStruct> Deserialise(std::span<const uint8_t> in);
    [[nodiscard]] static std::optional<SiteStruct> Deserialise(const QByteArray& in);

    friend bool operator==(const SiteStruct&, const SiteStruct&) = default;
};

static_assert(sizeof(SiteStruct) == SiteStruct::kStoredSize);
static_assert(offsetof(SiteStruct, internalStatus) == 2 && offsetof(SiteStruct, doLevel) == 4 &&
              offsetof(SiteStruct, reserved) == 6 && offsetof(SiteStruct, placement) == 8 &&
              offsetof(SiteStruct, modifiers) == 24 && offsetof(SiteStruct, effectId) == 26 &&
              offsetof(SiteStruct, shapeId) == 28 && offsetof(SiteStruct, alignment) == 29 &&
              offsetof(SiteStruct, bounds) == 30 && offsetof(SiteStruct, crop) == 38 &&
              offsetof(SiteStruct, currentSurface) == 46 && offsetof(SiteStruct, croppedImageSlot) == 48 &&
              offsetof(SiteStruct, colors) == 52 && offsetof(SiteStruct, monoColors) == 75 &&
              offsetof(SiteStruct, isCropped) == 98 && offsetof(SiteStruct, gradientData) == 100 &&
              offsetof(SiteStruct, clippingPathSlot) == 128);
