#pragma once

// Keys of the extensible properties that sites keep.
namespace SSiteProperty {

inline constexpr char kIsPlaceholderKey[] = "isPlaceholder";
// Body text: the cached overflow state (a boolean, saved with the document).
inline constexpr char kIsOverflowKey[] = "isOverflow";
// Site encodings of body text: the text.
inline constexpr char kAttributedTextKey[] = "attributedText";
// Site encodings: the fixed records.
inline constexpr char kSiteStructKey[] = "siteStruct";
inline constexpr char kGraphicStructKey[] = "graphicStruct";
// Site encodings of groups: the member count.
inline constexpr char kGroupCountKey[] = "groupCount";
// Site encodings of photo frames: the photo.
inline constexpr char kPFPhotoPathKey[] = "photoPath";
inline constexpr char kPFPhotoOriginalPathKey[] = "photoOriginalPath";
inline constexpr char kPFPhotoUUIDKey[] = "photoUUID";
inline constexpr char kPFPhotoCRCKey[] = "photoCRC";
inline constexpr char kPFPhotoPlacementKey[] = "photoPlacement";

} // namespace SSiteProperty
