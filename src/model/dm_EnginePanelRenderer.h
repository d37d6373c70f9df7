#pragma once

#include "model/dm_PanelRenderer.h"

// Renders a panel by drawing its sites with the engine straight into an image. Installed at start-up
// until the printing layer installs its off-screen renderer. Main thread only, like the engine: asked
// from another thread it renders nothing.
class dm_EnginePanelRenderer : public dm_PanelRenderer
{
public:
    static const dm_EnginePanelRenderer& Instance();

    QImage DrawPanel(const HORef<SPanel>& panel, int width, int height, const QColor& background,
                     float resolution, bool adjustSizeToFit) const override;
};
