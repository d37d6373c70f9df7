/*
 * Gives the strings under which site values are stored and looked up one shared spelling. The
 * photo frame wraps them in QLatin1StringView to index a QVariantMap, where a wrong key raises no
 * error: the lookup just yields an invalid QVariant. The constants are inline, so all including
 * files share one definition. What a map holds is the string, not the constant's name, so changing
 * a string cuts the tie to maps already written.
 */
#pragma once

// The keys of site objects, of site creation parameters and of archived sites. Key paths through the
// placement ("placement.xPos") are what inspectors and editors bind to.
namespace mw_SiteKeys {

inline constexpr char kSitePropertySiteRefKey[] = "siteRef";
inline constexpr char kSitePropertyTypeKey[] = "siteType";
inline constexpr char kSitePropertyContentTypeKey[] = "contentType";
inline constexpr char kSitePropertyHiddenKey[] = "hidden";
inline constexpr char kSitePropertyNeedsRedrawKey[] = "needsRedraw";
inline constexpr char kSitePropertyPanelKey[] = "panel";
inline constexpr char kSitePropertyMemberOfGroupKey[] = "memberOfGroup";
inline constexpr char kSitePropertyUndoManagerKey[] = "undoManager";
inline constexpr char kSiteCreationInternalStatusKey[] = "internalStatus";
inline constexpr char kSiteCreationMiscGraphicCategoryKey[] = "miscGraphicCategory";
inline constexpr char kSitePropertyEffectKey[] = "effect";
inline constexpr char kSitePropertyGradientStyle[] = "gradientStyle";
inline constexpr char kSitePropertyColorSetKey[] = "colorSet";
inline constexpr char kSitePropertyPlacementKey[] = "placement";
inline constexpr char kSitePropertyAlignmentKey[] = "alignment";
inline constexpr char kSitePropertyAlignmentXKey[] = "alignX";
inline constexpr char kSitePropertyAlignmentYKey[] = "alignY";
inline constexpr char kSitePropertyPresetEffectSpecKey[] = "presetEffectSpec";
// The dot makes this a path: first the site's placement, then a value of that object. The prefix
// is spelled out in each path and not built from kSitePropertyPlacementKey, so a change there has
// to be repeated here.
inline constexpr char kSitePropertyPLMPlacementValueKey[] = "placement.placementValue";
inline constexpr char kSitePropertyPLMPivotKey[] = "placement.pivot";
inline constexpr char kSitePropertyPLMSizeKey[] = "placement.size";
inline constexpr char kSitePropertyPLMBaselineAngleKey[] = "placement.baselineAngle";
inline constexpr char kSitePropertyPLMLengthFractionKey[] = "placement.lengthFraction";
inline constexpr char kSitePropertyPLMSkewKey[] = "placement.skew";
inline constexpr char kSitePropertyPLMAngleRangeKey[] = "placement.angleRange";
inline constexpr char kSitePropertyPLMXStretchKey[] = "placement.xStretch";
inline constexpr char kSitePropertyPLMTypeKey[] = "placement.placementType";
inline constexpr char kSitePropertyPLMRotationInDegreesKey[] = "placement.rotationAngleInDegrees";
// The same string serves two pictures. In a photo frame's creation parameters it gives the path of
// the frame graphic; in the frame's cache resource information it gives the path of the photo.
inline constexpr char kSitePropertyGraphicPathKey[] = "graphicPath";
inline constexpr char kSitePropertyGraphicNameKey[] = "graphicName";
inline constexpr char kSitePropertyGraphicDataKey[] = "graphicData";
// Together with graphicPath, originalPath and graphicCrc this must be present in a photo's
// resource information; a map lacking one of the four is not applied.
inline constexpr char kSitePropertyGraphicUUIDKey[] = "graphicUuid";
inline constexpr char kSitePropertyGraphicCrcKey[] = "graphicCrc";
inline constexpr char kSitePropertyOriginalPathKey[] = "originalPath";
inline constexpr char kSitePropertyTextKey[] = "text";
inline constexpr char kSitePropertyFormattedTextKey[] = "formattedText";
inline constexpr char kSitePropertyRTFDataKey[] = "rtfText";
inline constexpr char kSitePropertyKeyedDataTextKey[] = "keyedDataText";
inline constexpr char kSitePropertyTextContainerKey[] = "textContainer";
inline constexpr char kSitePropertyOverflowKey[] = "overflow";
inline constexpr char kSitePropertyOutlineColorKey[] = "outlineColor";
inline constexpr char kSitePropertyFillColorKey[] = "fillColor";
inline constexpr char kSitePropertyOutlineThicknessKey[] = "outlineThickness";
// Holds a boxed PhotoPlacement. In creation parameters a missing entry leaves the placement the
// model site came with, while a value of another type makes the creation fail.
inline constexpr char kSitePropertyPFPhotoPlacementValueKey[] = "photoPlacementValue";
inline constexpr char kSitePropertyPFPhotoPlacementKey[] = "photoPlacement";
inline constexpr char kSitePropertyPFPhotoPathKey[] = "photoPath";
inline constexpr char kSitePropertyPFPhotoDeltaKey[] = "photoDelta";
inline constexpr char kSitePropertyPFPhotoRotateKey[] = "photoRotate";
inline constexpr char kSitePropertyPFPhotoScaleKey[] = "photoScale";
// A map nested inside the photoState map, next to photoPlacementValue; restoring a state needs
// both entries.
inline constexpr char kSitePropertyPFCacheResourceInfoKey[] = "cacheResourceInfo";
inline constexpr char kSitePropertyPFPhotoStateKey[] = "photoState";
inline constexpr char kSitePropertyPFIsEditingKey[] = "isEditing";

// Extensible properties of calendar elements, written by the calendar model.
inline constexpr char kCalendarElementTypeKey[] = "calendarElementType";
inline constexpr char kCalendarElementIndexKey[] = "calendarElementIndex";
inline constexpr char kCalendarElementDateKey[] = "calendarElementDate";

} // namespace mw_SiteKeys
