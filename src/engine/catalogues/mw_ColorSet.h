#pragma once

#include <array>
#include <cstdint>

// One colour set's record as the interface carries it.
struct mw_SColorSet
{
    static constexpr int kSurfaceCount = 23;

    uint16_t colorSetFlags = 0; // kept and returned unchanged
    int16_t colorClassId = 0;
    std::array<uint8_t, kSurfaceCount> colorIndexes{};

    friend bool operator==(const mw_SColorSet&, const mw_SColorSet&) = default;
};

// A small value object around one colour set's record. Surfaces outside 0..22 are reported: the getter
// answers 0 and the setter changes nothing.
class mw_ColorSet
{
public:
    mw_ColorSet() = default;
    explicit mw_ColorSet(const mw_SColorSet& colorSet) : mColorSet(colorSet) {}

    const mw_SColorSet& colorSet() const { return mColorSet; }

    uint16_t colorSetFlags() const { return mColorSet.colorSetFlags; }
    void setColorSetFlags(uint16_t flags) { mColorSet.colorSetFlags = flags; }
    int16_t colorClass() const { return mColorSet.colorClassId; }
    void setColorClass(int16_t colorClass) { mColorSet.colorClassId = colorClass; }
    const std::array<uint8_t, mw_SColorSet::kSurfaceCount>& colorIndexes() const
    {
        return mColorSet.colorIndexes;
    }
    void setColorIndexes(const std::array<uint8_t, mw_SColorSet::kSurfaceCount>& codes)
    {
        mColorSet.colorIndexes = codes;
    }

    uint8_t colorAtIndex(int surface) const;
    void setColorIndex(uint8_t code, int surface);

private:
    mw_SColorSet mColorSet;
};
