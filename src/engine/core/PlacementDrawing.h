#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <QPainterPath>

#include "engine/core/APoint.h"
#include "engine/core/GrabMetrics.h"
#include "engine/core/Placement.h"

class GContext;

// Drawing a placement's outline and its grab handles, through the draw device or straight on a
// graphics context. Results are the draw device's: 0 for done; the first failing call ends a drawing.
namespace PlacementEditing {

// Colour words of the outline that DrawMarginPlacement draws.
constexpr uint32_t kOutlineFillColour = 0;
constexpr uint32_t kOutlineColour = 16;
// Margin bit that asks for the outline without growing it.
constexpr int16_t kMarginUngrown = 0x4000;

// The outline of the unit square through the placement, as a closed polygon (first point not repeated).
// Arc edges are broken into short lines.
std::vector<APoint> PlacementOutline(const Placement& placement);
// The same outline as one closed subpath, filled by the non-zero rule.
QPainterPath ConstructCGPathFromPlacement(const Placement& placement);

// colours: {fill, outline}.
uint16_t DrawPlacement(const Placement& placement, const uint32_t colours[2], uint32_t brush);
uint16_t DrawCGPlacement(const Placement& placement, uint32_t colour, uint32_t brush, GContext* context);
// Strokes the points as one closed path; nothing for colour 0 or no points.
uint16_t DrawCGPolylineOrPath(const int16_t* x, const int16_t* y, std::size_t n, uint32_t colour,
                              uint32_t brush, GContext* context);
// The outline grown by the margin on each side (unless the margin carries kMarginUngrown).
uint16_t DrawMarginPlacement(const Placement& placement, int16_t margin);

uint16_t DrawPlacementGrabs(const Placement& placement, const GrabMetrics& metrics, uint32_t colour);
uint16_t DrawCGPlacementGrabs(const Placement& placement, const GrabMetrics& metrics, uint32_t colour,
                              GContext* context);

} // namespace PlacementEditing
