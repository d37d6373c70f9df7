#pragma once

#include <array>
#include <cstdint>

// The effect menu: a fixed list of typical effects, filtered by what the effect is for, with the row
// that matches the current effect. The menu byte and word are carried to the caller as the table has
// them (here: the row's family, and 1 where the row starts a new group).
struct MenuEffect
{
    uint16_t effectCode = 0;
    int32_t rowId = 0;
    uint8_t menuByte = 0;
    uint16_t menuWord = 0;
};

namespace CannedEffectMenu {

inline constexpr int kMaxRows = 31;
using Menu = std::array<MenuEffect, kMaxRows>;

// The menu rows for an item (use 0 a basic shape or text, 1 and 2 narrower uses, 3 none) on a placement
// of the type. Rows before the match take over the current code's variations where their mask allows;
// selected is the matching row, -1 when none matches. Returns the number of rows written.
int CannedEffectMenuData(Menu* menu, int* selected, uint16_t effectCode, int use, uint8_t placementType);

} // namespace CannedEffectMenu
