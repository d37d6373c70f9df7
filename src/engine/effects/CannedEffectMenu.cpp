/*
 * Builds the effect menu from a fixed table, skipping the rows LeftOut rejects for the use and
 * writing the rest to the caller's array in table order. Until a row equals the current effect,
 * each row is first given that effect's variations through MatchEffectVariations, which lets a row
 * match although its table code differs.
 */
#include "engine/effects/CannedEffectMenu.h"

#include <cstddef>

#include "engine/effects/CustomEffects.h"

namespace CannedEffectMenu {

using namespace CustomEffects;

namespace {

// One row of the table: row id, effect code, variation mask, menu byte, menu word.
struct MenuRow
{
    int32_t rowId;
    uint16_t code;
    uint16_t variationMask;
    uint8_t menuByte;
    uint16_t menuWord;
};

// Row ids 0..13 and 15..30. The mask says which bits of a row's code follow the current effect's
// variations (plain, balloon and outline rows keep their own).
constexpr std::array<MenuRow, 30> menuDataArray = {{
    {0, 0x0000, 0x0000, 0, 1},  {1, 0x0002, 0x0000, 0, 0},  {2, 0x7006, 0x0000, 7, 1},
    {3, 0x7012, 0x0000, 7, 0},  {4, 0x7021, 0x0000, 7, 0},  {5, 0x12D0, 0x00FF, 1, 1},
    {6, 0x10D0, 0x00FF, 1, 0},  {7, 0x11F0, 0x00FF, 1, 0},  {8, 0x2000, 0x0000, 2, 1},
    {9, 0x3020, 0x00FF, 3, 1},  {10, 0x3193, 0x00FF, 3, 0}, {11, 0x4006, 0x00FF, 4, 1},
    {12, 0x4054, 0x00FF, 4, 0}, {13, 0x40A2, 0x00FF, 4, 0}, {15, 0x5000, 0x00FF, 5, 1},
    {16, 0x5056, 0x00FF, 5, 0}, {17, 0x50A4, 0x00FF, 5, 0}, {18, 0x50F2, 0x00FF, 5, 0},
    {19, 0x6015, 0x00FF, 6, 1}, {20, 0x61A5, 0x00FF, 6, 0}, {21, 0x64D4, 0x00FF, 6, 0},
    {22, 0x65A1, 0x00FF, 6, 0}, {23, 0x66A5, 0x00FF, 6, 0}, {24, 0x67E5, 0x00FF, 6, 0},
    {25, 0x6810, 0x00FF, 6, 0}, {26, 0x6925, 0x00FF, 6, 0}, {27, 0x6AA5, 0x00FF, 6, 0},
    {28, 0x6BE5, 0x00FF, 6, 0}, {29, 0x6D66, 0x00FF, 6, 0}, {30, 0x6E95, 0x00FF, 6, 0},
}};

// Use 1 drops the plain rows with a nonzero low nibble and the outline rows with a style; use 2
// also drops the balloon and the shadows whose third nibble is 0.
bool LeftOut(uint16_t code, int use)
{
    switch (FamilyOf(code)) {
    case kShadow:
        return use == 3 || (use == 2 && (code & 0x0F00) == 0);
    case kPlain:
        return (code & 0x000F) != 0 && use != 0;
    case kBalloon:
        return use == 2;
    case kStrata:
    case kLayer:
    case kBlock:
    case kPerspective:
        return use == 3;
    case kOutlines:
        return (code & 0x0030) != 0 && use != 0;
    default:
        return false;
    }
}

} // namespace

int CannedEffectMenuData(Menu* menu, int* selected, uint16_t effectCode, int use, uint8_t placementType)
{
    int count = 0;
    bool matched = false;
    *selected = -1;
    for (const MenuRow& row : menuDataArray) {
        if (LeftOut(row.code, use))
            continue;
        uint16_t code = row.code;
        // On an arc placement the direction nibble becomes 9, so 0x6015 turns into 0x6019. This
        // precedes the matching, so a current perspective effect can still put in its own
        // direction.
        if (FamilyOf(code) == kPerspective && IsArcPlacement(placementType))
            code = uint16_t((code & 0xFFF0) | 9);
        if (!matched) {
            // Only masked bits may change, so a row with mask 0 matches by plain equality. With
            // 0x4092 as the current effect, row 0x4006 becomes 0x4092 and is selected; the later
            // rows 0x4054 and 0x40A2 then keep their table codes.
            code = uint16_t((MatchEffectVariations(code, effectCode) & row.variationMask) |
                            (code & ~row.variationMask));
            if (code == effectCode) {
                *selected = count;
                matched = true;
            }
        }
        (*menu)[std::size_t(count++)] = MenuEffect{code, row.rowId, row.menuByte, row.menuWord};
    }
    return count;
}

} // namespace CannedEffectMenu
