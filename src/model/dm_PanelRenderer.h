#pragma once

#include <memory>

#include <QColor>
#include <QDeadlineTimer>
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

    // DrawPanel's image drawn a part at a time, between events: each part draws sites until its deadline,
    // at least one, and the parts together make DrawPanel's pixels.
    class Drawing
    {
    public:
        virtual ~Drawing() = default;
        // True once the panel is whole.
        virtual bool DrawPart(const QDeadlineTimer& deadline) = 0;
        // DrawPanel's image once the panel is whole; null before, or when it cannot be drawn.
        [[nodiscard]] virtual QImage Image() const = 0;
    };
    // DrawPanel started as a drawing in parts; null when this renderer draws only whole panels.
    [[nodiscard]] virtual std::unique_ptr<Drawing> StartDrawPanel(const HORef<SPanel>& panel, int width,
                                                                  int height, const QColor& background,
                                                                  float resolution,
                                                                  bool adjustSizeToFit) const
    {
        (void)panel, (void)width, (void)height, (void)background, (void)resolution, (void)adjustSizeToFit;
        return nullptr;
    }

    // The installed renderer, or null.
    static const dm_PanelRenderer* Installed();
    // The service that holds it (not owned).
    struct Installation : pf::ServiceOf<const dm_PanelRenderer*>
    {
        static constexpr char kName[] = "dm_PanelRenderer";
    };
};
