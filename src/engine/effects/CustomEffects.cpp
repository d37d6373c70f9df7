/*
 * Works out which option lists the custom-effect panel offers for an effect code, turns chosen
 * entries back into a code, and carries variations from one code to another. GetCusData picks up
 * to four list numbers by family, and ListOf expands them from kLists. CannedEffectCustomData
 * marks the entries that fit a code; CannedEffectCustomEdit goes the other way and calls
 * MatchEffectVariations where a choice brings in different lists. No state is kept between calls.
 */
#include "engine/effects/CustomEffects.h"

namespace CustomEffects {

namespace {

// The values index kLists, so both must stay in the same order. A row's first number repeats its
// index and becomes the listCode by which lists are compared.
enum List
{
    generalData = 0,
    colorCountData,
    outlineStyleData,
    outlineCountData,
    strataSpanData,
    strataFlowData,
    strataCountData,
    shadowDirectionData,
    shadowDepthData,
    auxStrataCountData,
    layerDirectionData,
    layerDepthData,
    layerCountData,
    quadPerspectiveDirectionData,
    arcPerspectiveDirectionData,
    segmentCountData,
};

// Each row holds list number, entry count, default entry, step and mask. Row 6, for instance,
// offers 0, 0x40, 0x80 and 0xC0, with 0xC0 as the default.
constexpr std::array<CusData, 16> kLists = {{
    {0, 26, 0, 0, 0xFF00},
    {1, 4, 0, 1, 0x000F},
    {2, 3, 0, 16, 0x0030},
    {3, 8, 2, 1, 0x000F},
    {4, 2, 1, 16, 0x0010},
    {5, 2, 1, 32, 0x0020},
    {6, 4, 3, 64, 0x00C0},
    {7, 8, 0, 1, 0x000F},
    {8, 4, 2, 16, 0x0030},
    {9, 4, 2, 64, 0x00C0},
    {10, 8, 0, 1, 0x000F},
    {11, 4, 1, 16, 0x0030},
    {12, 4, 2, 64, 0x00C0},
    {13, 9, 5, 1, 0x000F},
    {14, 10, 9, 1, 0x000F},
    {15, 4, 0, 64, 0x00C0},
}};

// High bytes for the entries of list 0, whose step is 0: entry 1 stands for 0x7000. The length
// must equal that row's entry count.
constexpr std::array<uint8_t, 26> effectGroupArray = {0x00, 0x70, 0x12, 0x10, 0x11, 0x20, 0x30, 0x31, 0x40,
                                                      0x50, 0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67,
                                                      0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F};

CusEffect ListOf(int number)
{
    CusEffect list;
    // A negative number yields an empty list that stays marked as not offered.
    if (number < 0)
        return list;
    const CusData& data = kLists[std::size_t(number)];
    list.listCode = data.listNumber;
    list.listLength = data.entryCount;
    list.defaultIndex = data.defaultEntry;
    list.highlightIndex = data.defaultEntry;
    list.initialIndex = 0;
    list.effectBitsMask = data.mask;
    for (int i = 0; i < data.entryCount; ++i)
        list.effectBitsArray[std::size_t(i)] =
            data.step ? uint16_t(i * data.step) : uint16_t(effectGroupArray[std::size_t(i)] << 8);
    return list;
}

// The entry whose bits equal the code's masked bits, from the last; -1 when none.
int16_t EntryFor(const CusEffect& list, uint16_t code)
{
    for (int i = list.listLength - 1; i >= 0; --i)
        if (list.effectBitsArray[std::size_t(i)] == (code & list.effectBitsMask))
            return int16_t(i);
    return -1;
}

Lists BuildLists(uint16_t code, int use, uint8_t placementType)
{
    const std::array<int, 4> numbers = GetCusData(code, use, placementType);
    Lists lists;
    for (std::size_t i = 0; i < lists.size(); ++i)
        lists[i] = ListOf(numbers[i]);
    return lists;
}

uint16_t SetBits(uint16_t code, uint16_t mask, uint16_t bits)
{
    // Bits outside the mask are ignored: 0x4054 with mask 0xC0 and bits 0x80 becomes 0x4094.
    return uint16_t((code & ~mask) | (bits & mask));
}

} // namespace

std::array<int, 4> GetCusData(uint16_t code, int use, uint8_t placementType)
{
    // The slot position matters, because callers compare lists slot by slot; -1 marks a slot with
    // nothing to offer.
    std::array<int, 4> n = {-1, -1, -1, -1};
    if (use == 3)
        return n;
    n[0] = generalData;
    switch (FamilyOf(code)) {
    case kPlain:
        if (use == 0)
            n[1] = colorCountData;
        break;
    case kStrata:
        n = {generalData, use == 0 ? strataSpanData : -1, strataFlowData, strataCountData};
        break;
    case kShadow:
        n = {generalData, shadowDirectionData, shadowDepthData, auxStrataCountData};
        break;
    case kLayer:
        n = {generalData, layerDirectionData, layerDepthData, layerCountData};
        break;
    case kBlock:
        n = {generalData, layerDirectionData, layerDepthData, auxStrataCountData};
        break;
    case kPerspective:
        n[1] = IsArcPlacement(placementType) ? arcPerspectiveDirectionData : quadPerspectiveDirectionData;
        // Directions 8 and 9 offer no depth list, in keeping with CannedEffectData, which ignores
        // the depth bits for them.
        n[2] = (code & 0x8) ? -1 : layerDepthData;
        // All three lists control the same bits 0xC0, but their numbers differ, so a move between
        // these perspective groups counts as a change of list.
        n[3] = code < 0x6400                       ? auxStrataCountData
               : (code >= 0x6800 && code < 0x6C00) ? segmentCountData
                                                   : layerCountData;
        break;
    case kOutlines:
        n = {generalData, use == 0 ? outlineStyleData : -1, outlineCountData, -1};
        break;
    default:
        break;
    }
    return n;
}

Lists CannedEffectCustomData(uint16_t code, uint16_t initialCode, int use, uint8_t placementType)
{
    Lists lists = BuildLists(code, use, placementType);
    const std::array<int, 4> initialNumbers = GetCusData(initialCode, use, placementType);
    for (std::size_t i = 0; i < lists.size(); ++i) {
        CusEffect& list = lists[i];
        if (list.listCode == CusEffect::kNotOffered)
            continue;
        // When no entry fits the code's bits, such as direction nibble 0xB, the highlight stays on
        // the list's default.
        if (const int16_t entry = EntryFor(list, code); entry >= 0)
            list.highlightIndex = entry;
        // The initial code can be marked only if it shows the same list in this slot; otherwise
        // the initial index stays 0.
        if (initialNumbers[i] == list.listCode)
            if (const int16_t entry = EntryFor(list, initialCode); entry >= 0)
                list.initialIndex = entry;
    }
    return lists;
}

uint16_t BuildCustomEffectCode(const Lists& lists)
{
    uint16_t code = 0;
    // The lists offered together have masks that don't overlap, so OR is enough to join them. The
    // range test skips empty lists and highlights outside the list.
    for (const CusEffect& list : lists)
        if (list.highlightIndex >= 0 && list.highlightIndex < list.listLength)
            code |= list.effectBitsArray[std::size_t(list.highlightIndex)];
    return code;
}

uint16_t CannedEffectCustomEdit(uint16_t code, uint16_t, int use, uint8_t placementType,
                                const std::array<int16_t, 4>& highlights)
{
    Lists lists = BuildLists(code, use, placementType);
    for (std::size_t i = 0; i < lists.size(); ++i)
        lists[i].highlightIndex = highlights[i];
    // The code as the highlights spell it, read with the old lists. Its family may be new, so it
    // serves to find out which lists apply now.
    const uint16_t first = BuildCustomEffectCode(lists);

    const Lists next = BuildLists(first, use, placementType);
    uint16_t changed = 0;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        if (next[i].listCode == lists[i].listCode)
            continue;
        // A replaced list starts at its default, and its bits are noted so that the old code's
        // variations can be put back there. A slot no longer offered adds no bits.
        lists[i] = next[i];
        changed |= next[i].effectBitsMask;
    }
    const uint16_t second = BuildCustomEffectCode(lists);
    // Changing 0x4054 to the block group first gives 0x5054. The count list differs, so its
    // default makes that 0x5094, and the match restores the old count bits, ending at 0x5054.
    return uint16_t((MatchEffectVariations(second, code) & changed) | (second & ~changed));
}

bool IsArcPlacement(uint8_t type)
{
    // Bit 0 must be clear and bit 1 or 2 set: types 2, 4 and 6 qualify, while 0, 1 and 3 do not.
    return (type & 1) == 0 && (type & 6) != 0;
}

uint16_t MatchEffectVariations(uint16_t newCode, uint16_t oldCode)
{
    // With equal high bytes the low bytes mean the same, so the old one is taken whole.
    if ((newCode & 0xFF00) == (oldCode & 0xFF00))
        return uint16_t((newCode & 0xFF00) | (oldCode & 0xFF));
    const int oldFamily = FamilyOf(oldCode);
    const int newFamily = FamilyOf(newCode);
    // n and s start as the new code's own, so an old strata or plain effect, which supplies only
    // g, leaves direction and depth unchanged.
    uint16_t n = newCode & 0x0F;
    uint16_t s = newCode & 0x30;
    uint16_t g = 0;
    switch (oldFamily) {
    case kBalloon:
    case kOutlines:
        return newCode;
    case kStrata:
        g = oldCode & 0xC0;
        break;
    case kPlain:
        if ((oldCode & 0xF) == 0)
            return newCode;
        // A plain effect's low nibble moves to the count position, so 0x0002 supplies 0x80; the
        // kPlain case below shifts it back.
        g = uint16_t((oldCode & 0xF) << 6);
        break;
    default:
        n = oldCode & 0x0F;
        s = oldCode & 0x30;
        g = oldCode & 0xC0;
        break;
    }

    const auto shadowLike = [&](int k) {
        uint16_t result = newCode;
        // A nonzero k lets the count bits be copied. Perspectives start at 0, so those with a
        // 0x600 bit keep their own count unless the old one exceeds 0x40: 0x64D4 stays as it is
        // after 0x4054 but becomes 0x6494 after 0x4094.
        if ((newCode & 0x600) == 0 || g > 0x40)
            ++k;
        // The low nibble indexes different tables for shadows and perspectives, so a direction is
        // carried only within one family.
        if (oldFamily == newFamily)
            result = SetBits(result, 0x0F, n);
        result = SetBits(result, 0x30, s);
        if (k != 0)
            result = SetBits(result, 0xC0, g);
        return result;
    };
    const bool oldLayered = oldFamily == kLayer || oldFamily == kBlock;
    switch (newFamily) {
    case kPlain:
        return g == 0 ? newCode : SetBits(newCode, 0x0F, uint16_t(g >> 6));
    case kStrata:
        if (oldFamily == kStrata)
            return uint16_t((newCode & 0xFF00) | (oldCode & 0xFF));
        return g == 0 ? newCode : SetBits(newCode, 0xC0, g);
    case kLayer:
    case kBlock:
        // Layers and blocks decode their low byte alike, so it passes between them whole.
        if (oldLayered)
            return uint16_t((newCode & 0xFF00) | (oldCode & 0xFF));
        return shadowLike(1);
    case kShadow:
        return shadowLike(1);
    case kPerspective:
        return shadowLike(0);
    default:
        return newCode;
    }
}

uint16_t CannedEffectModifiers(uint16_t code, int use)
{
    // The use alone sets the base mask; the code decides only whether 0x8000 is added. With use 0,
    // 0x4006 gives 0x8201, while the shadow 0x3020, whose third nibble is 0, gives 0x0201.
    uint16_t mask = use == 1 ? 0x063C : use == 2 ? 0x040C : use == 0 ? 0x0201 : 0x7FFE;
    const int family = FamilyOf(code);
    const bool keepInside = family == kLayer || family == kBlock ||
                            (family == kShadow && (code & 0x0F00) != 0) ||
                            (family == kPerspective && ((code & 0x30) != 0 || (code & 0xF) == 9)) ||
                            (code >= 0x7000 && ((code & 0xF) != 0 || (code & 0x30) == 0x20));
    if (keepInside)
        mask |= 0x8000;
    return mask;
}

} // namespace CustomEffects
