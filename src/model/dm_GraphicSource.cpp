#include "model/dm_GraphicSource.h"

namespace {

const dm_GraphicSource* sInstalled = nullptr;

} // namespace

const dm_GraphicSource* dm_GraphicSource::Installed()
{
    return sInstalled;
}

void dm_GraphicSource::Install(const dm_GraphicSource* source)
{
    sInstalled = source;
}
