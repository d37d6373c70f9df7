#pragma once

#include <cstdint>
#include <optional>

#include <QString>

#include "engine/core/Placement.h"
#include "foundation/HORef.h"
#include "model/PhotoPlacement.h"

class SSite;

// What a converted graphic site is made from: the site type in the interface's numbers (1 graphic,
// 2 basic shape, 3 fill, 6 photo frame), its placement and alignment, the graphic's name and its path
// inside the clip-art folder (beginning with "/"), and what some kinds add.
struct cxd_SiteCreationParameters
{
    int siteType = 0;
    Placement placement;
    uint8_t alignment = 255;
    QString graphicName;
    QString graphicPath;
    std::optional<uint16_t> miscGraphicCategory;
    std::optional<uint16_t> internalStatus;
    std::optional<PhotoPlacement> photoPlacement;

    // Site types of the interface.
    static constexpr int kGraphicSiteType = 1;
    static constexpr int kBasicShapeSiteType = 2;
    static constexpr int kFillSiteType = 3;
    static constexpr int kPhotoFrameSiteType = 6;
};

// Makes the model site of converted graphic sites: of the type's kind, with the placement, the
// alignment, the graphic's name and path, and the category and format of the file.
class cxd_SiteCreation
{
public:
    [[nodiscard]] static HORef<SSite> SiteWithParameters(const cxd_SiteCreationParameters& parameters,
                                                         const QString& graphicsFolder);
};
