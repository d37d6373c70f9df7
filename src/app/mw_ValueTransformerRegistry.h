#pragma once

// Names of the value transformers bound controls use by name.
inline constexpr char kSiteToStatusTextTransformer[] = "SiteToStatusTextTransformer";
inline constexpr char kLayoutToPhysicalUnitsTransformer[] = "LayoutToPhysicalUnitsTransformer";
inline constexpr char kPointToInchTransformer[] = "PointToInchTransformer";
inline constexpr char kZoomToSlideTransformer[] = "ZoomToSlideTransformer";
inline constexpr char kColorPropertyListTransformer[] = "ColorPropertyListTransformer";

class mw_ValueTransformerRegistry
{
public:
    // Registers one shared instance of each named transformer; runs at launch before any window.
    static void registerValueTransformers();
};
