#pragma once

#include <QString>

#include "engine/graphics/mw_Graphic.h"
#include "platform/Services.h"

class SSite;

// Where the pictures of graphic sites and photos come from: the graphic registry's road, which finds a
// graphic embedded in the document the project was read from, a graphic of the clip-art collection, or
// an outside file. The persistence layer installs one at start-up; the collections may install theirs
// over it. While none is installed a site's graphic path is read as a file path.
class dm_GraphicSource
{
public:
    virtual ~dm_GraphicSource() = default;

    // The picture the site's graphic shows; empty when it is found nowhere.
    [[nodiscard]] virtual mw_Graphic::ImageData ImageForSite(SSite& site) const = 0;
    // The picture of a photo path: a file, or an embedded-graphic reference into the document at the
    // resource path. Empty when it is found nowhere.
    [[nodiscard]] virtual mw_Graphic::ImageData ImageForPath(const QString& path,
                                                             const QString& resourcePath) const = 0;

    // The installed source, or null.
    static const dm_GraphicSource* Installed();
    // The service that holds it (not owned).
    struct Installation : pf::ServiceOf<const dm_GraphicSource*>
    {
        static constexpr char kName[] = "dm_GraphicSource";
    };
};
