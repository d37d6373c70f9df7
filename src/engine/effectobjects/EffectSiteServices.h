#pragma once

#include <cstdint>

#include "engine/effects/SEffect.h"
#include "platform/Services.h"

// What the effect objects ask of the document layer's site objects. The document layer installs its
// implementation at start-up; while none is installed the effect objects report and do without.
class EffectSiteServices
{
public:
    virtual ~EffectSiteServices() = default;

    // The site record's kind word of an interface site type: 1 graphic 0x0200, 2 basic shape 0x0400,
    // 3 fill 0x0080, 4 group 0x0800, 5 body text 0x0008, 6 photo frame 0x0A00; any other type is
    // reported and gives 0.
    [[nodiscard]] virtual uint16_t siteTypeFlagsFromMwSiteType(int siteType) const = 0;
    // The effect a new site record of the kind starts with.
    [[nodiscard]] virtual SEffect defaultEffectForKind(uint16_t kind) const = 0;

    // The installed services, or null.
    static const EffectSiteServices* Installed();
    // The service that holds them (not owned).
    struct Installation : pf::ServiceOf<const EffectSiteServices*>
    {
        static constexpr char kName[] = "EffectSiteServices";
    };
};
