#pragma once

// Keys of the extensible properties that sites keep.
namespace SSiteProperty {

inline constexpr char kIsPlaceholderKey[] = "isPlaceholder";
// Body text: the cached overflow state (a boolean, saved with the document).
inline constexpr char kIsOverflowKey[] = "isOverflow";
// Site encodings of body text: the text.
inline constexpr char kAttributedTextKey[] = "attributedText";

} // namespace SSiteProperty
