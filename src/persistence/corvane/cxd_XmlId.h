/*
 * Names under which the importers look up and check elements, attributes and values in the sibling
 * product's XML. They must match the documents letter for letter, so a changed value alters what
 * is found and not merely how it reads. The names are inline constexpr arrays, so including the
 * header in several sources gives one shared object per name; code comparing one with a QString,
 * as the graphic importer does, wraps it in QLatin1StringView.
 */
#pragma once

// Element, attribute and value names of the sibling product's XML documents.
namespace cxd_XmlId {

inline constexpr char kDocumentRootTag[] = "MWDocumentRoot";
inline constexpr char kSummaryInfoTag[] = "SummaryInfo";
inline constexpr char kSearchTextTag[] = "SearchText";
inline constexpr char kFileHeaderTag[] = "ID_FILE_HEADER";
inline constexpr char kTypeAttrTag[] = "Type";
inline constexpr char kIndexAttrTag[] = "Index";
inline constexpr char kObjectIDTag[] = "ObjGUID";
inline constexpr char kAggregationsTag[] = "Aggregations";
inline constexpr char kAssociationsTag[] = "Associations";
inline constexpr char kPropertyGroupTag[] = "Property";
inline constexpr char kPropertyGroupPropCountTag[] = "PropCount";
inline constexpr char kReferenceObjectListTag[] = "ReferenceObject";
inline constexpr char kReferenceNodeTypeValue[] = "ReferenceNode";
inline constexpr char kDocumentTag[] = "ID_DOCUMENT";
inline constexpr char kContentTag[] = "ID_CONTENT";
inline constexpr char kCanvasTag[] = "ID_CANVAS";
// The greeting card importer's face query spells this name out again, so the two must change
// together.
inline constexpr char kFaceTag[] = "ID_FACE";
inline constexpr char kLayerTag[] = "ID_LAYER";
inline constexpr char kSiteTag[] = "ID_SITE";
inline constexpr char kGroupSiteTag[] = "ID_GROUPSITE";
inline constexpr char kPhotoSiteTag[] = "ID_PHOTOSITE";
inline constexpr char kCalendarSiteTag[] = "ID_CALENDARSITE";
inline constexpr char kPlaceholderSiteTag[] = "ID_PLACEHOLDERSITE";
inline constexpr char kArtborderSiteTag[] = "ID_ARTBORDERSITE";
// Graphic sites are converted only when their content object has this name.
inline constexpr char kGraphicObjTag[] = "ID_GRAPHIC_OBJ";
inline constexpr char kTextObjTag[] = "ID_TEXT_OBJ";
inline constexpr char kPublishingProxyObjTag[] = "ID_PUBLISHING_OBJ_PROXY";
inline constexpr char kArtborderObjTag[] = "ID_ARTBORDER_OBJ";

// Preview images of the summary.
inline constexpr char kSummaryStreamTag[] = "stream";
// The coordinate convention under which site positions are given relative to the canvas.
inline constexpr char kCanvasTraversalIdValue[] = "59485748-dc0d-11d2-a555-4a4553555300";
// The children of a colour table value.
inline constexpr char kColorTableSizeTag[] = "ClrTableSize";
inline constexpr char kColorTableColorsTag[] = "clr";

} // namespace cxd_XmlId
