#pragma once

// Keys of the extensible properties that sites keep.
namespace SSiteProperty {

inline constexpr char kIsPlaceholderKey[] = "isPlaceholder";

} // namespace SSiteProperty
