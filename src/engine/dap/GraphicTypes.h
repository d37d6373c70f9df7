#pragma once

#include <cstdint>

// Graphic type ids: 210..225 are Psd graphics, 200 and 226..252 bitmaps, every other id a Dap graphic.
namespace GraphicTypes {

constexpr bool IsPsd(uint16_t typeId)
{
    return typeId >= 210 && typeId <= 225;
}
constexpr bool IsBitmap(uint16_t typeId)
{
    return typeId == 200 || (typeId >= 226 && typeId <= 252);
}

} // namespace GraphicTypes
