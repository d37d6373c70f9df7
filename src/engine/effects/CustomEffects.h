#pragma once

#include <array>
#include <cstdint>

#include "engine/effects/CusEffect.h"

// The custom-effect lists an effect code offers, the code a choice of entries yields, and the carrying
// of variation bits from one family to another. use: 0 a basic shape or text, 1 and 2 narrower uses,
// 3 none. placementType: the item's placement type (arcs offer their own perspective directions).
namespace CustomEffects {

using Lists = std::array<CusEffect, 4>;

// The families an effect code's high nibble names.
enum Family
{
    kPlain = 0,
    kStrata = 1,
    kBalloon = 2,
    kShadow = 3,
    kLayer = 4,
    kBlock = 5,
    kPerspective = 6,
    kOutlines = 7
};

inline int FamilyOf(uint16_t code)
{
    return code >> 12;
}

// Clockwise and counter-clockwise arcs.
bool IsArcPlacement(uint8_t type);

// The list numbers (-1 for none) at the four positions.
std::array<int, 4> GetCusData(uint16_t code, int use, uint8_t placementType);
Lists CannedEffectCustomData(uint16_t code, uint16_t initialCode, int use, uint8_t placementType);
uint16_t CannedEffectCustomEdit(uint16_t code, uint16_t initialCode, int use, uint8_t placementType,
                                const std::array<int16_t, 4>& highlights);
// The OR of the chosen entries' bits.
uint16_t BuildCustomEffectCode(const Lists& lists);
uint16_t MatchEffectVariations(uint16_t newCode, uint16_t oldCode);
// The modifier bits that apply to an effect code.
uint16_t CannedEffectModifiers(uint16_t code, int use);

} // namespace CustomEffects
