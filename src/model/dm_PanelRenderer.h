#pragma once

#include <QColor>
#include <QImage>

#include "foundation/HORef.h"
#include "platform/Services.h"

class SPanel;

// Renders a whole panel into an image; the project's panel thumbnails ask it. The printing layer
// installs the real renderer at start-up; while none is installed nothing is rendered.
class dm_PanelRenderer
{
public:
    virtual ~dm_PanelRenderer() = default;

    // The panel drawn into width x height points at the resolution over the background, aspect kept;
    // with adjustSizeToFit the image takes the fitted size. A null image when nothing was rendered.
    virtual QImage DrawPanel(const HORef<SPanel>& panel, int width, int height, const QColor& background,
                             float resolution, bool adjustSizeToFit) const = 0;
    // The same pixels as DrawPanel without fitting, for an image that is encoded at once: in a 32-bit
    // format the image writers take without converting (RGB32 when every pixel is opaque) rather than
    // the format DrawPanel hands out. By default DrawPanel's image.
    [[nodiscard]] virtual QImage DrawPanelForEncoding(const HORef<SPanel>& panel, int width, int height,
                                                      const QColor& background, float resolution) const
    {
        return DrawPanel(panel, width, height, background, resolution, false);
    }

    // The installed renderer, or null.
    static const dm_PanelRenderer* Installed();
    // The service that holds it (not owned).
    struct Installation : pf::ServiceOf<const dm_PanelRenderer*>
    {
        static constexpr char kName[] = "dm_PanelRenderer";
    };
};
