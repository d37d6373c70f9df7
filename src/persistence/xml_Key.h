/*
 * Fixes the spelling of the native format's element and attribute names, and of three element
 * texts, as compile-time character arrays, so that code writing a tree and code searching it can
 * share one literal. Being inline, each constant is a single object across the program with static
 * lifetime. That suits xml_MarkupWriter::open, which keeps only a view of the name until close.
 * The strings are part of the file format: changing one changes both what is written and what is
 * recognised on reading.
 */
#pragma once

// Element and attribute names of the native document format.
namespace xml_Key {

// Root and document level.
inline constexpr char kDocumentRootTag[] = "MWDocument";
// Reserved by the XML namespace standard: as an attribute without a prefix it declares the default
// namespace. pugixml does not process namespaces, so to xml_Node::getAttributes it is an attribute
// like any other.
inline constexpr char kXMLAttributeXMLNSKey[] = "xmlns";
inline constexpr char kXMLAttributeModelTypeKey[] = "modelType";
inline constexpr char kResourceTag[] = "Resource";
inline constexpr char kExPropertiesTag[] = "ExProps";

// The resource part.
inline constexpr char kThumbnailTag[] = "thumbnail";
// All lower case, while most names here start with a capital. getChildWithTag needs this exact
// spelling; isNamed would accept Image as well.
inline constexpr char kImageTag[] = "image";
inline constexpr char kIDAttrTag[] = "id";
inline constexpr char kGraphicDataRootTag[] = "GraphicData";
inline constexpr char kGraphicDataCountTag[] = "DataCount";

// Project elements and their fields.
inline constexpr char kSignDocumentTag[] = "SignDocument";
// The text is GreetingCard, which differs from the identifier's wording. Renaming the constant
// leaves files as they are, while changing the text would make elements already saved under it
// unknown to code that uses the constant.
inline constexpr char kGreetingDocumenTag[] = "GreetingCard";
inline constexpr char kPostCardTag[] = "PostCard";
inline constexpr char kPhotoCardTag[] = "PhotoCard";
inline constexpr char kProjectTypeTag[] = "ProjectType";
inline constexpr char kFaceVersionTag[] = "FaceVersion";
inline constexpr char kFaceCountTag[] = "FaceCount";
inline constexpr char kLayoutInchTag[] = "LayoutInch";
inline constexpr char kDPITag[] = "DPI";
inline constexpr char kPrintFlagsTag[] = "PrintFlags";
inline constexpr char kPrinterIDTag[] = "PPRID";
inline constexpr char kHasOverlayTag[] = "HasOverlay";
inline constexpr char kGuideColorTag[] = "GuideColor";
inline constexpr char kGuideOuterDiameterTag[] = "GuideOuterDiameter";
inline constexpr char kGuideInnerDiameterTag[] = "GuideInnerDiameter";
inline constexpr char kCurrentFaceTag[] = "CurrentFace";
inline constexpr char kCardTypeTag[] = "CardType";
inline constexpr char kPanelCountTag[] = "PanelCount";

// Panels.
inline constexpr char kPanelTag[] = "Panel";
inline constexpr char kVersionTag[] = "Version";
inline constexpr char kSiteCountTag[] = "SiteCount";
inline constexpr char kLayoutWidthTag[] = "LayoutWidth";
inline constexpr char kLayoutHeightTag[] = "LayoutHeight";
inline constexpr char kLabelSpecTag[] = "LabelSpec";
inline constexpr char kFormatCatTag[] = "FormatCat";
inline constexpr char kFormatNameTag[] = "FormatName";
inline constexpr char kNumberAcrossTag[] = "NumberAcross";
inline constexpr char kNumberDownTag[] = "NumberDown";
inline constexpr char kTopMarginTag[] = "TopMargin";
inline constexpr char kBottomMarginTag[] = "BottomMargin";
inline constexpr char kLeftMarginTag[] = "LeftMargin";
inline constexpr char kRightMarginTag[] = "RightMargin";
inline constexpr char kHorizPitchTag[] = "HorizPitch";
inline constexpr char kVertPitchTag[] = "VertPitch";

// Sites.
inline constexpr char kSiteTag[] = "Site";
// Lookups compare whole names, so Type does not match ProjectType, CardType or RefType.
inline constexpr char kTypeTag[] = "Type";
inline constexpr char kStatusTag[] = "Status";
inline constexpr char kPlacementTag[] = "Placement";
inline constexpr char kLengthTag[] = "Length";
inline constexpr char kBreadthTag[] = "Breadth";
inline constexpr char kPivotTag[] = "Pivot";
// Lower case, as are y, rotate and scale: in XML an upper-case X is a different name, and XPath
// expressions must spell it this way too.
inline constexpr char kXTag[] = "x";
inline constexpr char kYTag[] = "y";
inline constexpr char kBaselineAngleTag[] = "BaselineAngle";
inline constexpr char kSkewTag[] = "Skew";
inline constexpr char kAngleRangeTag[] = "AngleRange";
inline constexpr char kStretchTag[] = "Stretch";
inline constexpr char kLengthFractionTag[] = "LengthFraction";
inline constexpr char kCropTag[] = "Crop";
inline constexpr char kLeftTag[] = "Left";
inline constexpr char kTopTag[] = "Top";
inline constexpr char kRightTag[] = "Right";
inline constexpr char kBottomTag[] = "Bottom";
inline constexpr char kModifiersTag[] = "Modifiers";
inline constexpr char kEffectTag[] = "Effect";
inline constexpr char kPolyColorBitTag[] = "PolyColorBit";
inline constexpr char kMonoColorBitTag[] = "MonoColorBit";
inline constexpr char kShapeTag[] = "Shape";
inline constexpr char kAlignmentTag[] = "Alignment";
inline constexpr char kCategoryTag[] = "Category";
inline constexpr char kColorsTag[] = "Colors";
inline constexpr char kColorSetTag[] = "ColorSet";
inline constexpr char kCustomColorTag[] = "CustomColor";
inline constexpr char kMiscGraphicNameTag[] = "MiscGraphicName";
inline constexpr char kMiscGraphicFileTag[] = "MiscGraphicFile";
inline constexpr char kUserGraphicFlagTag[] = "UserGraphicFlag";
inline constexpr char kGraphicCrcTag[] = "GraphicCrc";
inline constexpr char kSiteUUIDTag[] = "SiteUUID";
// OriginalPath and PhotoOriginalPath are separate names, as are SiteUUID and PhotoUUID, or
// GraphicCrc and PhotoCrc. Mixing them up still compiles, since all are plain char arrays.
inline constexpr char kOriginalPathTag[] = "OriginalPath";
inline constexpr char kRefTypeTag[] = "RefType";
inline constexpr char kGradientStyleTag[] = "GradientStyle";
inline constexpr char kGradientStartTag[] = "GradientStart";
inline constexpr char kGradientEndTag[] = "GradientEnd";
inline constexpr char kGradientOutlineTag[] = "GradientOutline";
inline constexpr char kGradientOutlineWidthTag[] = "GradientOutlineWidth";
inline constexpr char kGradientAngleTag[] = "GradientAngle";
inline constexpr char kGradientCenterXTag[] = "GradientCenterX";
inline constexpr char kGradientCenterYTag[] = "GradientCenterY";
inline constexpr char kRedTag[] = "Red";
inline constexpr char kGreenTag[] = "Green";
inline constexpr char kBlueTag[] = "Blue";
inline constexpr char kPhotoPathTag[] = "PhotoPath";
inline constexpr char kPhotoOriginalPathTag[] = "PhotoOriginalPath";
inline constexpr char kPhotoUUIDTag[] = "PhotoUUID";
inline constexpr char kPhotoCrcTag[] = "PhotoCrc";
inline constexpr char kPhotoPlacementTag[] = "PhotoPlacement";
inline constexpr char kDeltaTag[] = "Delta";
inline constexpr char kRotateTag[] = "rotate";
inline constexpr char kScaleTag[] = "scale";
inline constexpr char kKeyedDataTag[] = "KeyedData";
inline constexpr char kRTFDataTag[] = "RTFData";

// Texts of "ColorSet" for the gradient fill styles 1 to 3.
inline constexpr char kFillStyleLinearGradient[] = "kFillStyleLinearGradient";
// These texts repeat their identifiers, leading k included, but they are file content: renaming a
// constant must not carry over into its string. They hold ASCII letters only, so
// xml_MarkupWriter::addText writes them without conversion.
inline constexpr char kFillStyleRadialGradient[] = "kFillStyleRadialGradient";
inline constexpr char kFillStyleSolidCustomColor[] = "kFillStyleSolidCustomColor";

} // namespace xml_Key
