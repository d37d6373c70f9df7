/*
 * Fetches the panel renderer from its service on each call.
 */
#include "model/dm_PanelRenderer.h"

const dm_PanelRenderer* dm_PanelRenderer::Installed()
{
    return pf::service<Installation>();
}
