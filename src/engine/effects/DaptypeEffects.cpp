/*
 * Picks an item's default colours, tests whether it takes direct colours, and runs effect-code and
 * colour-set calls under a guard that turns them into a result word. The two longer jobs sit in
 * the anonymous namespace and depend on the kind of item; vector graphics also depend on their
 * colour class. They share the caller's flag word: setting defaults writes it for graphics, and
 * the polychrome test reads it and, for a non-zero variant, rewrites it. Nothing is kept here
 * between calls, so the caller must carry the colour slots and flag word from one call to the
 * next.
 */
#include "engine/effects/DaptypeEffects.h"

#include <algorithm>

#include "engine/dap/DapReader.h"
#include "engine/dap/DapRenderer.h"
#include "engine/dap/DaptypeGuard.h"
#include "engine/device/ColorArrays.h"
#include "engine/device/DrawColors.h"
#include "engine/effects/CannedEffect.h"

namespace {

enum Kind : int16_t
{
    kText = 0,
    kBasicShape = 1,
    kFill = 2,
    kVectorGraphic = 3
};
// Bit 15 of the flag word. The low 11 bits hold a number that is used only while this bit is
// clear.
constexpr uint16_t kDefaultFlag = 0x8000;
constexpr int kBitmapDescriptionBytes = 16;

// The sphere and radial vector graphics draw in their own ramp of 17 colours, lit from white through
// the azures and blues down to black (catalogue colour codes).
constexpr std::array<uint8_t, 17> sphericalGraphicColors = {1,   155, 156, 157, 158, 159, 160, 161, 164,
                                                            165, 166, 177, 178, 30,  190, 16,  17};
// Lies inside the range LoadsNothing accepts, so a spherical graphic keeps the ramp just copied
// instead of having a colour set loaded over it.
constexpr int16_t kSphericalClass = -8;
constexpr uint16_t kSphericalTypeId = 3;

bool IsSphericalGraphic(uint16_t typeId, std::string_view name, int16_t variant)
{
    return typeId == kSphericalTypeId && variant == 0 && (name == "Sphere" || name == "Radial");
}

// Whether one side of the graphic is shorter than an eighth of the other.
bool IsThin(const GraphicData& data)
{
    // The comparison is strict: 10 by 81 is thin because 80 < 81, while 10 by 80 is not.
    return uint32_t(data.width) * 8 < data.height || uint32_t(data.height) * 8 < data.width;
}

bool HasDirectSets(const GraphicData& data)
{
    // Direct sets run from firstDirectColorset up to the count, so an index equal to the count
    // means there are none.
    return data.firstDirectColorset < data.colorsetCount;
}

bool LoadsNothing(int16_t colourClass)
{
    // For these classes the caller's slots are left as they stand, and the low bits of the flag
    // word carry the choice instead.
    return (colourClass >= -10 && colourClass <= -5) || colourClass == 43;
}

// Settles a class and set number by kind, then loads that set. Vector graphics also get their flag
// word written, and may return early with no set loaded. An unknown kind keeps class 0 and number
// 24.
void SetDefaultColours(ColourSlots* colours, uint16_t* flagWord, int16_t kind,
                       std::span<const uint8_t> graphic, uint16_t typeId, std::string_view graphicName,
                       int16_t variant)
{
    int16_t colourClass = 0;
    uint16_t number = 24;
    GraphicData data;
    switch (kind) {
    case kText:
        number = 40;
        break;
    case kFill:
        number = variant == 0 ? 80 : 16;
        break;
    case kBasicShape:
        // Variant 0 takes 112 without reading the graphic. For other variants a failed read counts
        // as not thin and leaves number at 24.
        if (variant == 0 || (GetGraphicData(&data, graphic, typeId, -1, false) == 0 && IsThin(data)))
            number = 112;
        break;
    case kVectorGraphic:
        colourClass = GetGraphicClass(graphic, typeId);
        // When the graphic can't be read, class 41 with number 24 is loaded, and the flag word
        // keeps the caller's value because the break comes before it is written.
        if (GetGraphicData(&data, graphic, typeId, variant == 0 ? 1 : 0, false) != 0) {
            colourClass = 41;
            break;
        }
        // Clears only the first 16 of the 23 slots. It must come before the ramp copy below, which
        // fills slots 0 to 16.
        std::fill_n(colours->begin(), kBitmapDescriptionBytes, uint8_t(0));
        if (variant != 0 || !HasDirectSets(data)) {
            // Classes -4, -3 and 42 give number 40 with the default flag, class 41 gives 24 with
            // the flag, and the rest give 24 with a zero flag word.
            const bool forty = colourClass == -4 || colourClass == -3 || colourClass == 42;
            number = forty ? 40 : 24;
            *flagWord = forty || colourClass == 41 ? kDefaultFlag : 0;
        } else {
            *flagWord = data.firstDirectColorset;
        }
        if (IsSphericalGraphic(typeId, graphicName, variant)) {
            std::copy(sphericalGraphicColors.begin(), sphericalGraphicColors.end(), colours->begin());
            colourClass = kSphericalClass;
        }
        // Returning here keeps the cleared slots or the spherical ramp; going on to LoadColorset
        // would replace them.
        if (LoadsNothing(colourClass))
            return;
        break;
    default:
        break;
    }
    LoadColorset(colours->data(), colourClass, number, nullptr, kNumberedColorsetId);
}

// Answers from the item itself, without its current colours: 1 if it can take direct colours, 0 if
// not. A graphic that can't be read gives 1 for a basic shape but 0 for a vector graphic.
int16_t ReadPolychrome(int16_t kind, std::span<const uint8_t> graphic, uint16_t typeId)
{
    GraphicData data;
    switch (kind) {
    case kBasicShape:
        return GetGraphicData(&data, graphic, typeId, -1, false) == 0 && IsThin(data) ? 0 : 1;
    case kVectorGraphic:
        return GetGraphicData(&data, graphic, typeId, -1, false) == 0 && HasDirectSets(data) ? 1 : 0;
    case kText:
    case kFill:
        return 1;
    default:
        return 0;
    }
}

// Returns 2 when direct colours are in use now, otherwise the 0 or 1 of ReadPolychrome. A non-zero
// variant also converts the caller's colours or flag word in place, yet the result still describes
// the state before the conversion.
int16_t TestPolychrome(int16_t kind, ColourSlots* colours, uint16_t* flagWord,
                       std::span<const uint8_t> graphic, uint16_t typeId, int16_t variant)
{
    // Here the slots decide, since the item is not a vector graphic or its flag word has the
    // default bit set.
    if (kind != kVectorGraphic || (*flagWord & kDefaultFlag)) {
        bool direct = false;
        // The loop doesn't stop at the first direct code, because with a non-zero variant each one
        // has to be converted.
        for (uint8_t& code : *colours)
            if (code > DapReader::kLastClassCode) {
                direct = true;
                if (variant != 0)
                    code = MonoviewDapcolor(code);
            }
        return direct ? 2 : ReadPolychrome(kind, graphic, typeId);
    }
    const int16_t colourClass = GetGraphicClass(graphic, typeId);
    if (LoadsNothing(colourClass)) {
        // The low 11 bits select a direct set, and zero means none is in use. A non-zero variant
        // steps to the set before and leaves the upper five bits alone: 0x0805 becomes 0x0804.
        const uint16_t count = *flagWord & 0x7FF;
        if (count == 0)
            return ReadPolychrome(kind, graphic, typeId);
        if (variant != 0)
            *flagWord = uint16_t((*flagWord & ~0x7FF) | (count - 1));
        return 2;
    }
    // Other classes fall back to their defaults: 0x0803 becomes 0x8800, so the next call with this
    // word takes the slot branch above.
    if (variant != 0)
        *flagWord = uint16_t((*flagWord & 0xF800) | kDefaultFlag);
    return 2;
}

} // namespace

// Only a vector graphic has its class read from its bytes; for other kinds the class follows from
// the effect code, and graphic and typeId are ignored.
uint16_t DaptypeGetClass(int16_t* colourClass, uint16_t effectCode, int16_t kind,
                         std::span<const uint8_t> graphic, uint16_t typeId) noexcept
{
    return DAPTYPE_GUARD([&]() -> uint16_t {
        *colourClass = kind == kVectorGraphic ? GetGraphicClass(graphic, typeId)
                                              : CannedEffect::CannedEffectClass(effectCode);
        return 0;
    });
}

uint16_t DaptypeSetDefaultColor(ColourSlots* colours, uint16_t* flagWord, int16_t kind,
                                std::span<const uint8_t> graphic, uint16_t typeId,
                                std::string_view graphicName, int16_t variant) noexcept
{
    return DAPTYPE_GUARD([&]() -> uint16_t {
        SetDefaultColours(colours, flagWord, kind, graphic, typeId, graphicName, variant);
        return 0;
    });
}

uint16_t DaptypeTestPolychrome(int16_t* result, int16_t kind, ColourSlots* colours, uint16_t* flagWord,
                               std::span<const uint8_t> graphic, uint16_t typeId, int16_t variant) noexcept
{
    return DAPTYPE_GUARD([&]() -> uint16_t {
        *result = TestPolychrome(kind, colours, flagWord, graphic, typeId, variant);
        return 0;
    });
}

// Returns the size itself, not the engine result, so a call that fails inside the guard shows as
// 0.
uint16_t DaptypeSizeColorset(int16_t colourClass) noexcept
{
    uint16_t size = 0;
    DAPTYPE_GUARD([&]() -> uint16_t {
        size = ColorsetSurfaceCount(colourClass);
        return 0;
    });
    return size;
}

int16_t DaptypeIdentifyColorset(const ColourSlots& colours, int16_t colourClass, ColourSlots* custom,
                                int16_t* customId) noexcept
{
    int16_t identified = -1;
    DAPTYPE_GUARD([&]() -> uint16_t {
        // A negative class skips the lookup, leaving custom and customId untouched and the answer
        // at -1.
        if (colourClass >= 0)
            identified = int16_t(IdentifyColorset(colours.data(), colourClass, custom->data(), customId));
        return 0;
    });
    return identified;
}

// custom may be null, in which case a null pointer is passed on in place of its slots.
uint16_t DaptypeLoadColorset(ColourSlots* colours, int16_t colourClass, uint16_t number,
                             const ColourSlots* custom, int16_t customId) noexcept
{
    return DAPTYPE_GUARD([&]() -> uint16_t {
        LoadColorset(colours->data(), colourClass, number, custom ? custom->data() : nullptr, customId);
        return 0;
    });
}

uint16_t DaptypeCannedEffectData(EffectData* data, uint16_t effectCode, int16_t variant) noexcept
{
    return DAPTYPE_GUARD([&]() -> uint16_t {
        // A false return is an ordinary outcome, turned into a result code here, not an exception
        // for the guard to catch.
        return CannedEffect::CannedEffectData(data, effectCode, variant) ? 0 : TYPERESULT_INVALID_EFFECT;
    });
}

// Returns the mask directly. A failure inside the guard leaves it 0, which reads the same as no
// modifiers applying.
uint16_t DaptypeCannedEffectModifiers(uint16_t effectCode, int16_t use) noexcept
{
    uint16_t mask = 0;
    DAPTYPE_GUARD([&]() -> uint16_t {
        mask = CustomEffects::CannedEffectModifiers(effectCode, use);
        return 0;
    });
    return mask;
}

// The lists are built in full before being assigned, so an exception leaves the caller's lists as
// they were.
uint16_t DaptypeCannedEffectCustomData(CustomEffects::Lists* lists, uint16_t effectCode, uint16_t initialCode,
                                       int16_t use, uint8_t placementType) noexcept
{
    return DAPTYPE_GUARD([&]() -> uint16_t {
        *lists = CustomEffects::CannedEffectCustomData(effectCode, initialCode, use, placementType);
        return 0;
    });
}

uint16_t DaptypeCannedEffectCustomEdit(uint16_t* newCode, uint16_t effectCode, uint16_t initialCode,
                                       int16_t use, uint8_t placementType,
                                       const std::array<int16_t, 4>& highlights) noexcept
{
    return DAPTYPE_GUARD([&]() -> uint16_t {
        *newCode =
            CustomEffects::CannedEffectCustomEdit(effectCode, initialCode, use, placementType, highlights);
        return 0;
    });
}

uint16_t DaptypeCannedEffectMenuData(CannedEffectMenu::Menu* menu, int16_t* count, int16_t* selected,
                                     uint16_t effectCode, int16_t use, uint8_t placementType) noexcept
{
    return DAPTYPE_GUARD([&]() -> uint16_t {
        // The menu call reports through an int, so the row goes through a local before narrowing;
        // -1 stays -1. Both count and selected are written only after that call has returned.
        int chosen = -1;
        *count =
            int16_t(CannedEffectMenu::CannedEffectMenuData(menu, &chosen, effectCode, use, placementType));
        *selected = int16_t(chosen);
        return 0;
    });
}
