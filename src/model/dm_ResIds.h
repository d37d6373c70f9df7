#pragma once

// Keys of the localized panel titles; each text equals its constant's name.
namespace dm_ResIds {

inline constexpr char kGeneralPanelResId[] = "kGeneralPanelResId";
inline constexpr char kMultiplePagesResId[] = "kMultiplePagesResId";

} // namespace dm_ResIds
