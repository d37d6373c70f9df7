/*
 * Replays an outline on the draw device between a path start and a path stop. Both entry points
 * turn away calls that would draw nothing, then share one loop that stops at the first failing
 * operation.
 */
#include "engine/graphics/EPSOutline.h"

#include "engine/device/DrawLibrary.h"
#include "foundation/cf_Failure.h"

namespace {

constexpr uint16_t kDeviceFailed = 2;

uint16_t DrawOutlineAsPath(const uint32_t colours[2], uint32_t brush, const EPSOutline& outline)
{
    return CF_GUARDED(kDeviceFailed, [&] {
        // Surplus coordinates are tolerated, missing ones are not, as the loop indexes both arrays
        // by command.
        CF_FAIL_IF(outline.x.size() < outline.Count() || outline.y.size() < outline.Count());
        CF_FAIL_IF(DrawPathStart(colours, brush, 0) != 0);
        const std::size_t n = outline.Count();
        for (std::size_t i = 0; i < n; ++i) {
            uint16_t result = 0;
            switch (outline.commands[i]) {
            case 0:
                result = DrawPathMoveto(outline.x[i], outline.y[i]);
                break;
            case 2:
                // With 5 points a curve may start at index 2, but at 3 it would need index 5.
                CF_FAIL_IF(i + 2 >= n);
                result = DrawPathCurveto(&outline.x[i], &outline.y[i]);
                // The loop's own increment then passes the third point.
                i += 2;
                break;
            default:
                result = DrawPathLineto(outline.x[i], outline.y[i]);
                break;
            }
            CF_FAIL_IF(result != 0);
        }
        return DrawPathStop();
    });
}

} // namespace

uint16_t DrawPolyPathCmds(const EPSOutline& outline, uint32_t colour, uint32_t brush)
{
    if (colour == 0 || outline.Count() == 0)
        return 0;
    const uint32_t colours[2] = {0, colour};
    return DrawOutlineAsPath(colours, brush, outline);
}

uint16_t DrawPolylistAsPathCmds(const uint32_t colours[2], uint32_t brush, const EPSOutline& outline)
{
    if (!colours || (colours[0] == 0 && colours[1] == 0) || outline.Count() == 0)
        return 0;
    return DrawOutlineAsPath(colours, brush, outline);
}
