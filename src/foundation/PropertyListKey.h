#pragma once

#include <QLatin1StringView>

// Keys of the colour property list that documents, preferences and calendar styles store.
namespace PropertyListKey {

inline constexpr QLatin1StringView kRedKey("red");
inline constexpr QLatin1StringView kGreenKey("green");
inline constexpr QLatin1StringView kBlueKey("blue");
inline constexpr QLatin1StringView kAlphaKey("alpha");

} // namespace PropertyListKey
