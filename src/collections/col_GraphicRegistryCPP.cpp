/*
 * Tells whether a site shows a placeholder picture; a site without a graphic record, with the user
 * graphic flag set or without a graphic file is ruled out before its path is looked at.
 */
#include "collections/col_GraphicRegistryCPP.h"

#include <QUrl>

#include "collections/col_GraphicRegistry.h"
#include "model/GraphicStruct.h"
#include "model/SSite.h"
#include "persistence/ds_SiteGraphicSource.h"

namespace col_GraphicRegistryCPP {

bool IsPlaceholderImageForSite(SSite& site)
{
    const GraphicStruct* graphic = site.GraphicRecord();
    if (!graphic || graphic->userGraphicFlag != 0 || site.MiscGraphicFile().isEmpty())
        return false;
    return col_GraphicRegistry::isPlaceholderPath(ds_SiteGraphicSource::URLForSite(site).toLocalFile());
}

} // namespace col_GraphicRegistryCPP
