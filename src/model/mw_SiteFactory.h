#pragma once

#include <cstdint>

#include <QVariantMap>

#include "engine/core/APoint.h"
#include "foundation/HORef.h"

class SSite;

// The one place that makes sites by kind, for the document readers and importers.
class mw_SiteFactory
{
public:
    // A new site of the kind (the word masked with SSite::kKindMask): 8 body text; 128, 512 and 1024
    // graphic class; 2048 group; 2560 photo frame; alterable, with the status, pivot and size given,
    // unit stretch and a full redraw due. Any other kind is reported and gives an empty handle.
    [[nodiscard]] static HORef<SSite> ConstructSite(uint16_t kindWord, uint16_t internalStatus, APoint pivot,
                                                    uint16_t length, uint16_t breadth, int colorVariant,
                                                    const char* text);

    // Sites with only the base defaults, to be filled by a reader.
    [[nodiscard]] static HORef<SSite> ConstructGraphicSite();
    [[nodiscard]] static HORef<SSite> ConstructBasicShapeSite();
    [[nodiscard]] static HORef<SSite> ConstructFillSite();
    [[nodiscard]] static HORef<SSite> ConstructGroupSite();
    [[nodiscard]] static HORef<SSite> ConstructPhotoFrameSite();
    [[nodiscard]] static HORef<SSite> ConstructBodyTextSite();

    // A site rebuilt from its encoding (SSite::Encode); an encoding of no known kind, or one that does
    // not decode whole, is reported and gives an empty handle, never a half-built site.
    [[nodiscard]] static HORef<SSite> ConstructSiteFromEncoding(const QVariantMap& encoding);
};
