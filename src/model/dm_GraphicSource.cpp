#include "model/dm_GraphicSource.h"

const dm_GraphicSource* dm_GraphicSource::Installed()
{
    return pf::service<Installation>();
}
