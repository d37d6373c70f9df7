/*
 * Unpacks a 16-bit effect code into an EffectData recipe and, separately, maps codes to colour-set
 * class numbers. The top nibble picks the family, and the smaller fields index the tables below,
 * which either cover the whole field or are reached through a clamp. CannedEffectData first fills
 * in layer values for any code, then lets the family override what differs.
 */
#include "engine/effects/CannedEffect.h"

#include <algorithm>
#include <array>

namespace CannedEffect {

namespace {

constexpr std::array<uint8_t, 4> stagesCountArray = {1, 2, 6, 18};
constexpr std::array<uint8_t, 4> strataCountArray = {2, 4, 6, 18};
constexpr std::array<uint8_t, 4> layerDepthArray = {30, 60, 120, 240};
constexpr std::array<uint8_t, 8> shadowDirectionArray = {144, 160, 224, 240, 16, 32, 96, 112};
constexpr std::array<uint8_t, 4> shadowDepthArray = {22, 36, 50, 64};
constexpr std::array<uint8_t, 8> outlinesCountArray = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr std::array<uint8_t, 3> outlinesStyleArray = {0, 1, 2};
constexpr std::array<uint8_t, 16> perspectiveStyleArray = {0, 0, 0, 32, 1, 1, 1, 33,
                                                           2, 2, 2, 34, 3, 3, 3, 35};
constexpr std::array<int8_t, 16> perspectiveRotationArray = {0, 0, 2, -6,  0, 0, 2, -16,
                                                             0, 0, 2, -16, 0, 0, 2, -16};
constexpr std::array<uint8_t, 16> vanishingFinishArray = {0, 128, 128, 128, 16, 144, 144, 64,
                                                          0, 128, 128, 64,  16, 144, 144, 64};
constexpr std::array<uint8_t, 10> vanishingXArray = {0, 128, 255, 255, 255, 128, 0, 0, 128, 128};
constexpr std::array<uint8_t, 10> vanishingYArray = {0, 0, 0, 128, 255, 255, 255, 128, 128, 128};

constexpr uint8_t kStrataWholeArea = 1;
constexpr uint8_t kStrataMirrored = 2;
constexpr uint8_t kStrataPerCharacter = 4;
constexpr uint8_t kPerspectiveAtPivot = 0x10;

} // namespace

bool CannedEffectData(EffectData* data, uint16_t code, int variant)
{
    const unsigned n = code & 0xF;
    const unsigned s = (code >> 4) & 3;
    const unsigned g = (code >> 6) & 3;
    const unsigned p = (code >> 8) & 0xF;
    const unsigned family = code >> 12;

    EffectData d;
    d.family = EffectData::kLayer;
    d.stages = stagesCountArray[g];
    d.depth = uint16_t(layerDepthArray[s] * 64);
    // Each step of n is an eighth of the 16-bit range, and the result wraps: n = 0 gives 0xA000, n
    // = 3 gives 0 and n = 6 gives 0x6000.
    d.direction = uint16_t(n * 8192 - 0x6000);

    switch (family) {
    case 0x0:
        d.family = EffectData::kPlain;
        // Plain codes take their stage count from n, not from g: 0x0002 gives 6 stages with
        // variant 0, and other variants get 1.
        d.stages = stagesCountArray[variant == 0 ? std::min(n, 3u) : 0];
        break;
    case 0x1:
        d.family = EffectData::kStrata;
        d.stages = strataCountArray[g];
        if (variant == 0 && (code & 0x10))
            d.style |= kStrataWholeArea;
        if (code & 0x20)
            d.style |= kStrataMirrored;
        if (code & 0x100)
            d.style |= kStrataPerCharacter;
        // Bit 0x200 fixes the direction whatever n is; without it n counts from 0, lacking the
        // offset that layers use. Code 0x12D0 thus gives 18 strata at 0x4000.
        d.direction = (code & 0x200) ? 0x4000 : uint16_t(n * 8192);
        break;
    case 0x2:
        d.family = EffectData::kBalloon;
        break;
    case 0x3:
        d.family = p == 0 ? EffectData::kAnchoredShadow : EffectData::kFloatingShadow;
        d.direction = uint16_t(shadowDirectionArray[std::min(n, 7u)] * 256);
        d.depth = uint16_t(shadowDepthArray[s] * 256);
        break;
    case 0x4:
        // The values prepared above already are the layer recipe.
        break;
    case 0x5:
        d.family = EffectData::kBlock;
        break;
    case 0x6: {
        d.family = EffectData::kPerspective;
        d.style = perspectiveStyleArray[p];
        // Values of n above 9 act as 9. Entries 8 and 9 share the same centre point and differ
        // only in the pivot flag.
        const unsigned v = std::min(n, 9u);
        d.vanishingX = uint16_t(vanishingXArray[v] * 256);
        d.vanishingY = uint16_t(vanishingYArray[v] * 256);
        if (v == 9)
            d.style |= kPerspectiveAtPivot;
        // The depth bits count only for n below 8, where s = 1, 2, 3 gives 0x800, 0x1000, 0x2000.
        // Otherwise the depth is fixed by the variant.
        if (v >= 8 || s == 0)
            d.depth = variant == 2 ? 0x400 : 0;
        else
            d.depth = uint16_t(0x800 << (s - 1));
        int32_t rotation = perspectiveRotationArray[p] * 256;
        // With one or two stages a negative rotation is halved, so -4096 becomes -2048; positive
        // ones stay as they are.
        if (rotation < 0 && d.stages <= 2)
            rotation >>= 1;
        d.direction = uint16_t(rotation);
        d.finish = uint16_t(vanishingFinishArray[p] * 256);
        break;
    }
    case 0x7:
        d.family = EffectData::kOutlines;
        d.stages = outlinesCountArray[std::min(n, 7u)];
        d.style = outlinesStyleArray[variant == 0 ? std::min(s, 2u) : 0];
        break;
    default:
        // Even an invalid code leaves a complete recipe behind: the layer values with 4 stages.
        d.stages = 4;
        *data = d;
        return false;
    }
    *data = d;
    return true;
}

int16_t CannedEffectClass(uint16_t code)
{
    const int16_t n = int16_t(code & 0xF);
    const int16_t d = int16_t((code >> 6) & 3);
    // The mask keeps bits 10 and 11, so outside the perspective family a code with either bit set
    // has no class. Classes 0 to 3 are plain codes with n up to 3, and 4 to 11 outlines with n up
    // to 7. Most later families add the two bits of d to a base: 0x4054 has d = 1 and gives 22.
    switch (code & 0xFC00) {
    case 0x0000:
        return n;
    case 0x1000:
        return int16_t(12 | d);
    case 0x2000:
        return 16;
    case 0x3000:
        return int16_t(17 + d);
    case 0x4000:
        return int16_t(21 + d);
    case 0x5000:
        return int16_t(25 + d);
    case 0x6000:
        return int16_t(29 + d);
    case 0x6400:
        // These perspectives share classes 21 to 24 with the layer codes.
        return int16_t(21 + d);
    case 0x6800:
        return int16_t(33 + d);
    case 0x6C00:
        return int16_t(37 + d);
    case 0x7000:
        return int16_t(4 + n);
    default:
        return kNoClass;
    }
}

} // namespace CannedEffect
