/*
 * Fills, transforms and recognises the 23-byte colour arrays of an effect. Loading finds the class
 * record, writes one byte per coloured slot from the set's table row and the class's slot codes,
 * then applies the reverse and lighten bits. Identifying works the other way: it compares an array
 * with cached variants made by that same loader, then with transformed custom colours if there are
 * any, and otherwise keeps the array as the new custom colours. Array arguments must hold 23
 * bytes, since copies and comparisons span all slots.
 */
#include "engine/device/ColorArrays.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <vector>

#include "engine/catalogues/colorRegistry.h"
#include "engine/device/ColorsetClass.h"

namespace {

using Slots = std::array<uint8_t, kColorSlots>;

constexpr int kFirstSetNumber = 8;
constexpr int kLastSetNumber = 296;

// The slot indexes the transforms work on, in order (no allocation: identifying a set runs the
// transforms hundreds of times).
class TransformSlots
{
public:
    explicit TransformSlots(const ColorsetClass& cls)
    {
        // The floor of 1 on the step makes the loop end, and the slot limit keeps it inside the
        // arrays. First 2, last 4, step 2 gives slots 2 and 4; first 0, last 16, step 16 gives 0
        // and 16.
        for (int slot = cls.first; slot <= cls.last && slot < kColorSlots; slot += std::max<int>(cls.step, 1))
            mSlots[mSize++] = uint8_t(slot);
    }
    [[nodiscard]] const uint8_t* begin() const { return mSlots.data(); }
    [[nodiscard]] const uint8_t* end() const { return mSlots.data() + mSize; }
    [[nodiscard]] size_t size() const { return mSize; }
    [[nodiscard]] bool empty() const { return mSize == 0; }
    [[nodiscard]] uint8_t operator[](size_t i) const { return mSlots[i]; }
    // front and back need a non-empty list.
    [[nodiscard]] uint8_t front() const { return mSlots[0]; }
    [[nodiscard]] uint8_t back() const { return mSlots[mSize - 1]; }

private:
    std::array<uint8_t, kColorSlots> mSlots{};
    size_t mSize = 0;
};

template <class Map> void mapTransformSlots(uint8_t* colours, int16_t classIndex, Map map)
{
    const ColorsetClass* cls = ColorsetClassAt(classIndex);
    if (!cls || !colours)
        return;
    for (const uint8_t slot : TransformSlots(*cls))
        colours[slot] = map(colours[slot]);
}

// Code 26 turns a set colour of 0 into 17, and code 68 turns 1 into 0. From 69 on the set colour
// is ignored: 69 gives 0, 70 gives 1 and 86 gives 17.
uint8_t slotColour(uint8_t code, uint8_t setColour)
{
    if (code <= 23)
        return setColour;
    if (code <= 45)
        return setColour == 0 ? 17 : setColour;
    if (code <= 68)
        return setColour == 1 ? 0 : setColour;
    return uint8_t(code - 69);
}

Slots copyOf(const uint8_t* colours)
{
    Slots positions{};
    std::copy_n(colours, kColorSlots, positions.begin());
    return positions;
}

// Slots past the class's surfaces count too. Loading a numbered set leaves them at 0, so another
// value there prevents a match.
bool sameSlots(const uint8_t* a, const Slots& b)
{
    return std::equal(b.begin(), b.end(), a);
}

} // namespace

void RotateDrawingColors(uint8_t* colours, int16_t classIndex)
{
    const ColorsetClass* cls = ColorsetClassAt(classIndex);
    if (!cls || !colours)
        return;
    const TransformSlots positions(*cls);
    // On an empty list size() - 1 below would wrap to a huge index.
    if (positions.empty())
        return;
    // Colours 5, 6, 7 become 7, 5, 6. Walking from the back reads each colour before its slot is
    // overwritten; only the last one has to be saved.
    const uint8_t last = colours[positions.back()];
    for (size_t i = positions.size() - 1; i > 0; --i)
        colours[positions[i]] = colours[positions[i - 1]];
    colours[positions.front()] = last;
}

void InvertDrawingColors(uint8_t* colours, int16_t classIndex)
{
    mapTransformSlots(colours, classIndex, InvertColorCode);
}

void MonoDrawingColors(uint8_t* colours, int16_t classIndex)
{
    mapTransformSlots(colours, classIndex, MonoColorCode);
}

void LightenDrawingColors(uint8_t* colours, int16_t classIndex)
{
    mapTransformSlots(colours, classIndex, LightenColorCode);
}

void ReverseDrawingColors(uint8_t* colours, int16_t classIndex)
{
    const ColorsetClass* cls = ColorsetClassAt(classIndex);
    if (!cls || !colours)
        return;
    const TransformSlots positions(*cls);
    // j stays one past the upper partner, so the test needs no subtraction that could wrap on an
    // empty list. With three slots the outer two swap and the middle one stays.
    for (size_t i = 0, j = positions.size(); i + 1 < j; ++i, --j)
        std::swap(colours[positions[i]], colours[positions[j - 1]]);
}

// The low three bits are transforms and the rest is the set: 20 shifts to 5, is masked to 4 and
// halves to set 2, with the lighten bit on. An unknown class or null array returns 0 and leaves
// the colours untouched.
uint16_t LoadNumberedColorset(uint8_t* colours, uint16_t number, int16_t classIndex)
{
    const ColorsetClass* cls = ColorsetClassAt(classIndex);
    if (!cls || !colours)
        return 0;
    std::fill_n(colours, kColorSlots, uint8_t(0));
    if (number & kColorsetBlackBackground) {
        colours[0] = 3;
        colours[1] = 0;
    }
    // From class 41 on the slot codes start at slot 0, so the loop overwrites the two background
    // colours and the background bit has no effect.
    const int start = classIndex >= 41 ? 0 : 2;
    const int count = std::min<int>(cls->surfaces, kColorSlots);
    // Sets lie 2 x stride bytes apart; the transform bits never reach the row.
    const int set = ((number >> 2) & 0x3FFE) / 2;
    for (int slot = start; slot < count; ++slot) {
        const size_t code = size_t(slot - start);
        if (code >= cls->slotCodes.size())
            break;
        colours[slot] = slotColour(cls->slotCodes[code], cls->rowByte(set, int(code)));
    }
    if (number & kColorsetReversed)
        ReverseDrawingColors(colours, classIndex);
    if (number & kColorsetLightened)
        LightenDrawingColors(colours, classIndex);
    return uint16_t(count);
}

// The custom path ignores the background bit. Without customColours it transforms whatever colours
// already holds.
void LoadColorset(uint8_t* colours, int16_t classIndex, uint16_t number, const uint8_t* customColours,
                  int16_t customId)
{
    if (customId == kNumberedColorsetId) {
        // A number below 8 wraps: 0 becomes 65528, which selects set 8191, and rowByte gives 0 for
        // positions past the table's end.
        LoadNumberedColorset(colours, uint16_t(number - kFirstSetNumber), classIndex);
        return;
    }
    if (!colours)
        return;
    if (customColours)
        std::copy_n(customColours, kColorSlots, colours);
    if (number & kColorsetLightened)
        LightenDrawingColors(colours, classIndex);
    if (number & kColorsetReversed)
        ReverseDrawingColors(colours, classIndex);
}

namespace {

// (296 - 8) / 8 + 1 = 37 sets.
constexpr int kSetCount = (kLastSetNumber - kFirstSetNumber) / kFirstSetNumber + 1;

// Every numbered set of a class in each of its eight variants (background, reversed, lightened bits),
// as loading them would give, indexed by bits * kSetCount + set. The tables are compiled in, so each
// class's variants are made once, on first use (one entry for all classes that do not exist).
const std::vector<Slots>& NumberedVariants(int16_t classIndex)
{
    static std::mutex lock;
    static std::map<int16_t, std::vector<Slots>> made;
    // The loader and transforms do nothing for key -1, so the variants under it stay all zero.
    const int16_t key = ColorsetClassAt(classIndex) ? classIndex : int16_t(-1);
    // Held while the variants are built, so a second thread waits for the full list instead of
    // seeing a partial one.
    const std::lock_guard<std::mutex> guard(lock);
    auto [entry, inserted] = made.try_emplace(key);
    if (inserted) {
        // Every set is read from the table once, with and without the black background; the reversed and
        // lightened variants are made from those copies in the order loading them would apply.
        std::array<std::array<Slots, 2>, kSetCount> loaded{};
        for (int set = 0; set < kSetCount; ++set)
            for (int background = 0; background < 2; ++background)
                LoadNumberedColorset(loaded[size_t(set)][size_t(background)].data(),
                                     uint16_t(set * kFirstSetNumber + background * kColorsetBlackBackground),
                                     key);
        std::vector<Slots>& variants = entry->second;
        variants.reserve(size_t(8 * kSetCount));
        for (int bits = 0; bits <= 7; ++bits)
            for (int set = 0; set < kSetCount; ++set) {
                // The background bit has the value 1, so the masked bits serve directly as index 0
                // or 1.
                Slots candidate = loaded[size_t(set)][size_t(bits & kColorsetBlackBackground)];
                if (bits & kColorsetReversed)
                    ReverseDrawingColors(candidate.data(), key);
                if (bits & kColorsetLightened)
                    LightenDrawingColors(candidate.data(), key);
                // The push order must match the index IdentifyColorset computes: bits 2 with set 5
                // is entry 2 * 37 + 5 = 79.
                variants.push_back(candidate);
            }
    }
    // Entries are never changed or removed once made: the reference stays good without the lock.
    return entry->second;
}

} // namespace

// The first match wins, lower bits before higher ones, so a set that reads the same reversed comes
// back without the reversed bit. Set 2 reversed gives 3 * 8 + 2 = 26, and LoadColorset turns 26
// back into set 2 reversed.
uint16_t IdentifyColorset(const uint8_t* colours, int16_t classIndex, uint8_t* customColours,
                          int16_t* customId)
{
    if (!colours)
        return 0;
    // Below class 41 the background bit puts 3 in slot 0, and from 41 on it changes nothing. With
    // slots 0 and 1 both 0 the odd variants therefore add no match and are skipped.
    const int step = classIndex < 0 || (colours[0] == 0 && colours[1] == 0) ? 2 : 1;
    const std::vector<Slots>& variants = NumberedVariants(classIndex);
    for (int bits = 0; bits <= 7; bits += step)
        for (int set = 0; set < kSetCount; ++set)
            if (sameSlots(colours, variants[size_t(bits * kSetCount + set)]))
                return uint16_t((set + 1) * kFirstSetNumber + bits);
    Slots candidate{};
    if (customId && customColours && *customId != kNumberedColorsetId) {
        // LoadColorset copies the custom colours afresh on each pass, so transforms do not pile
        // up.
        for (int bits = 0; bits <= 7; bits += step) {
            LoadColorset(candidate.data(), classIndex, uint16_t(bits), customColours, *customId);
            if (sameSlots(colours, candidate))
                return uint16_t(bits);
        }
    }
    // Loading number 0 with these custom colours and the id set below gives the same array back.
    if (customColours)
        std::copy_n(colours, kColorSlots, customColours);
    if (customId)
        *customId = classIndex;
    return 0;
}

uint16_t DecipherCustomBits(const uint8_t* target, const uint8_t* source, int16_t classIndex)
{
    if (!target || !source)
        return 0;
    Slots candidate = copyOf(source);
    if (sameSlots(target, candidate))
        return 0;
    LightenDrawingColors(candidate.data(), classIndex);
    if (sameSlots(target, candidate))
        return kColorsetLightened;
    // The candidate is already lightened, so this tests both transforms together; reversal alone
    // needs the fresh copy below.
    ReverseDrawingColors(candidate.data(), classIndex);
    if (sameSlots(target, candidate))
        return kColorsetLightened | kColorsetReversed;
    candidate = copyOf(source);
    ReverseDrawingColors(candidate.data(), classIndex);
    if (sameSlots(target, candidate))
        return kColorsetReversed;
    return 0;
}

// The count includes slots 0 and 1, even for classes whose codes start at slot 2.
uint16_t ColorsetSurfaceCount(int16_t classIndex)
{
    const ColorsetClass* cls = ColorsetClassAt(classIndex);
    return cls ? cls->surfaces : 0;
}
