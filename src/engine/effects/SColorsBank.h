#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include <QByteArray>

// An effect's colours before the colour transforms, the user's custom set, the colour-set number and
// the transform bits. Archived as its 50 stored bytes, little-endian.
struct SColorsBank
{
    static constexpr int kStoredSize = 50;
    static constexpr int kSurfaceCount = 23;
    static constexpr uint16_t kReverse = 0x0002;
    static constexpr uint16_t kLighten = 0x0004;
    static constexpr uint16_t kMonochrome = 0x0008;

    std::array<uint8_t, kSurfaceCount> client{};
    std::array<uint8_t, kSurfaceCount> bank{};
    uint16_t setId = 0;
    uint16_t flag = 0;

    QByteArray Archive() const;
    // A blob of any other length than 50 gives the all-zero record and is reported.
    static SColorsBank Unarchive(const QByteArray& bytes);

    friend bool operator==(const SColorsBank&, const SColorsBank&) = default;
};

static_assert(sizeof(SColorsBank) == SColorsBank::kStoredSize);
static_assert(offsetof(SColorsBank, bank) == 23 && offsetof(SColorsBank, setId) == 46 &&
              offsetof(SColorsBank, flag) == 48);
