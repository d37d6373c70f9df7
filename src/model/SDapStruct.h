#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/Mapping.h"
#include "engine/core/Placement.h"
#include "engine/core/Rect.h"
#include "engine/graphics/mw_Graphic.h"
#include "model/SMergeInfo.h"
#include "model/SiteStruct.h"

class SSite;

// A short-lived drawing element: built from a site for one draw, bounds or update request, it
// hands the site's records to the engine and writes the engine's redraw word back into the site.
class SDapStruct
{
public:
    // Status of an element whose graphic data is missing.
    static constexpr uint16_t kGraphicDataMissing = 100;

    SDapStruct(SSite& site, uint16_t drawFlags);
    virtual ~SDapStruct() = default;
    SDapStruct(const SDapStruct&) = delete;
    SDapStruct& operator=(const SDapStruct&) = delete;

    // The element for a site and request, or none. Body-text sites have none (reported).
    static std::unique_ptr<SDapStruct> BuildDapStructure(SSite& site, const SMergeValues* values,
                                                         uint16_t drawFlags);
    // The engine's effect class of a site kind: fill 2, graphic and photo frame 3, basic shape 1.
    static int16_t EffectFor(uint16_t kind);
    static int16_t EffectFor(const SSite& site);
    // The engine's default alignment for the site's placement, effect and shape, with each nibble of
    // the site's own alignment taking over unless it asks for the default (0xF).
    static uint8_t GetDefaultAlignment(const SSite& site);
    // The picture the site's graphic shows (see dm_GraphicSource); empty when there is none.
    static mw_Graphic::ImageData FindImageData(SSite& site);
    // Maps a placement into a destination frame; length and breadth come out at least 4.
    static void RotangleMapPlacement(Placement* placement, const Rect& source, const Rotangle& destination);

    [[nodiscard]] uint16_t Status() const { return mStatus; }
    [[nodiscard]] uint16_t DrawFlags() const { return mDrawFlags; }

    virtual void GetBoundingRect(Rect* bounds) = 0;
    virtual void MapBoundingRect(Rect* bounds, const Mapping& mapping) = 0;
    virtual void Draw(const Mapping& mapping) = 0;
    virtual void Update(const SMergeValues* values) = 0;

protected:
    using ScreenColors = std::array<uint32_t, SiteStruct::kSurfaceCount>;

    SSite& mSite;
    uint16_t mDrawFlags = 0;
    uint16_t mStatus = 0;
    // The screen colour word of each of the site's colours, as the engine reads them while drawing.
    ScreenColors mScreenColors{};
};
