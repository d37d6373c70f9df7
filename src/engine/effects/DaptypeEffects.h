#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/effects/CannedEffectMenu.h"
#include "engine/effects/CustomEffects.h"
#include "engine/effects/EffectData.h"

// The engine's entry points for effects and colour sets. Each clears the engine result on entry and
// returns it; none throws. kind: 0 text, 1 a basic shape, 2 a fill, 3 a vector graphic (whose bytes
// and type id are given).

using ColourSlots = std::array<uint8_t, 23>;

uint16_t DaptypeGetClass(int16_t* colourClass, uint16_t effectCode, int16_t kind,
                         std::span<const uint8_t> graphic, uint16_t typeId) noexcept;
uint16_t DaptypeSetDefaultColor(ColourSlots* colours, uint16_t* flagWord, int16_t kind,
                                std::span<const uint8_t> graphic, uint16_t typeId,
                                std::string_view graphicName, int16_t variant) noexcept;
uint16_t DaptypeTestPolychrome(int16_t* result, int16_t kind, ColourSlots* colours, uint16_t* flagWord,
                               std::span<const uint8_t> graphic, uint16_t typeId, int16_t variant) noexcept;
uint16_t DaptypeSizeColorset(int16_t colourClass) noexcept;
// -1 for a class with bit 15 set; otherwise the colour-set identification.
int16_t DaptypeIdentifyColorset(const ColourSlots& colours, int16_t colourClass, ColourSlots* custom,
                                int16_t* customId) noexcept;
uint16_t DaptypeLoadColorset(ColourSlots* colours, int16_t colourClass, uint16_t number,
                             const ColourSlots* custom, int16_t customId) noexcept;
// An invalid code gives 3; the record is written all the same.
uint16_t DaptypeCannedEffectData(EffectData* data, uint16_t effectCode, int16_t variant) noexcept;
uint16_t DaptypeCannedEffectModifiers(uint16_t effectCode, int16_t use) noexcept;
// The effect menu rows for an item (at most 31); selected is -1 when no row shows the current code.
uint16_t DaptypeCannedEffectMenuData(CannedEffectMenu::Menu* menu, int16_t* count, int16_t* selected,
                                     uint16_t effectCode, int16_t use, uint8_t placementType) noexcept;
uint16_t DaptypeCannedEffectCustomData(CustomEffects::Lists* lists, uint16_t effectCode, uint16_t initialCode,
                                       int16_t use, uint8_t placementType) noexcept;
uint16_t DaptypeCannedEffectCustomEdit(uint16_t* newCode, uint16_t effectCode, uint16_t initialCode,
                                       int16_t use, uint8_t placementType,
                                       const std::array<int16_t, 4>& highlights) noexcept;
