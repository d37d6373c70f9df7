/*
 * Chooses and builds the drawing element for a site, and gives the element classes their common
 * ground: screen colours, default alignment, picture lookup and placement mapping. The elements
 * call these helpers while they are built, and map their placement before they measure or draw.
 */
#include "model/SDapStruct.h"

#include "engine/core/DaptypePlacement.h"
#include "engine/device/DrawColors.h"
#include "engine/shapes/BasicShapes.h"
#include "foundation/cf_Failure.h"
#include "model/CheckDapResult.h"
#include "model/SDapBasicShape.h"
#include "model/SDapGraphic.h"
#include "model/SDapGroup.h"
#include "model/SGraphicDataCache.h"
#include "model/dm_GraphicSource.h"
#include "model/SSite.h"

SDapStruct::SDapStruct(SSite& site, uint16_t drawFlags) : mSite(site), mDrawFlags(drawFlags)
{
    // Colours are converted once, here. A later change in the site shows up in a newly built
    // element, not in this one.
    const SSite::ColorArray colors = site.DrawnColors();
    for (std::size_t surface = 0; surface < mScreenColors.size(); ++surface)
        mScreenColors[surface] = DapcolorScreenRGB(colors[surface]);
}

std::unique_ptr<SDapStruct> SDapStruct::BuildDapStructure(SSite& site, const SMergeValues*,
                                                          uint16_t drawFlags)
{
    // A kind without an element, or a failure while building one, gives a null pointer, so callers
    // must check the result.
    return CF_GUARDED(std::unique_ptr<SDapStruct>(), [&] {
        switch (site.Kind()) {
        case SSite::kGraphicKind:
        case SSite::kPhotoFrameKind:
            return std::unique_ptr<SDapStruct>(std::make_unique<SDapGraphic>(site, drawFlags));
        case SSite::kGroupKind:
            return std::unique_ptr<SDapStruct>(std::make_unique<SDapGroup>(site));
        case SSite::kFillKind:
        case SSite::kBasicShapeKind:
            return std::unique_ptr<SDapStruct>(std::make_unique<SDapBasicShape>(site, drawFlags));
        default:
            CF_FAIL();
        }
    });
}

int16_t SDapStruct::EffectFor(uint16_t kind)
{
    switch (kind) {
    case SSite::kFillKind:
        return 2;
    case SSite::kGraphicKind:
    case SSite::kPhotoFrameKind:
        return 3;
    case SSite::kBasicShapeKind:
        return 1;
    default:
        return 0;
    }
}

int16_t SDapStruct::EffectFor(const SSite& site)
{
    return EffectFor(site.Kind());
}

uint8_t SDapStruct::GetDefaultAlignment(const SSite& site)
{
    const SiteStruct& s = site.GetSiteStruct();
    // The engine's default comes first, then the site's nibbles override it one by one. A default
    // of 0x21 with a site value of 0xF3 gives 0x23: the high nibble stays, the low one is
    // replaced.
    uint8_t alignment = 0;
    CheckDapResult(
        DaptypeCannedDefaultAlignment(&alignment, s.placement.type, s.effectId, EffectFor(site), s.shapeId));
    // A nibble of 0xF leaves that direction to the engine.
    for (const uint8_t nibble : {uint8_t(0xF0), uint8_t(0x0F)})
        if ((s.alignment & nibble) != nibble)
            alignment = uint8_t((alignment & ~nibble) | (s.alignment & nibble));
    return alignment;
}

mw_Graphic::ImageData SDapStruct::FindImageData(SSite& site)
{
    // An installed source has the final word: the cache is not tried after it, whatever it
    // returns.
    if (const dm_GraphicSource* source = dm_GraphicSource::Installed())
        return source->ImageForSite(site);
    return SGraphicDataCache::Shared().ImageForPath(site.MiscGraphicPOSIXPath());
}

void SDapStruct::RotangleMapPlacement(Placement* placement, const Rect& source, const Rotangle& destination)
{
    CheckDapResult(DaptypeMapPlacement(placement, &source, &destination));
    // Mapping to a small destination can shrink a side to nothing. Sides below 4 are raised to 4,
    // so the element keeps some extent to measure and draw.
    constexpr uint16_t kLeast = 4;
    placement->length = std::max(placement->length, kLeast);
    placement->breadth = std::max(placement->breadth, kLeast);
}
