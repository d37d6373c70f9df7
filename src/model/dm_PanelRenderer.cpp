#include "model/dm_PanelRenderer.h"

namespace {

const dm_PanelRenderer* sInstalled = nullptr;

} // namespace

const dm_PanelRenderer* dm_PanelRenderer::Installed()
{
    return sInstalled;
}

void dm_PanelRenderer::Install(const dm_PanelRenderer* renderer)
{
    sInstalled = renderer;
}
