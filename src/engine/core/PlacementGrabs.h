#pragma once

#include <array>
#include <cstdint>

#include "engine/core/APoint.h"
#include "engine/core/GrabMetrics.h"
#include "engine/core/Placement.h"

// The eleven grab handles of a placement and what dragging each of them does.
namespace PlacementEditing {

enum Grab : int
{
    kGrabTopLeft = 0,
    kGrabTopRight = 1,
    kGrabBottomLeft = 2,
    kGrabBottomRight = 3,
    kGrabLeftMiddle = 4,
    kGrabTopMiddle = 5,
    kGrabRightMiddle = 6,
    kGrabBottomMiddle = 7,
    kGrabPivot = 8,
    kGrabRotation = 9,
    kGrabSkew = 10, // the middle of the band on an arc
    kGrabCount = 11
};

using GrabPoints = std::array<APoint, kGrabCount>;

// The order in which grabs are hit-tested.
constexpr std::array<int, kGrabCount> locateHandleArray = {0, 2, 9, 10, 3, 1, 4, 5, 6, 7, 8};

// Keeps sizes, spans, skew and the whole item inside the coordinate space. Each (num, den) pair scales
// by num/den, or adds num when den is 0.
void GrabPlacement(Placement* placement, uint16_t minimum, int32_t skewDelta, int32_t halfSpanDelta,
                   int32_t lengthNum, uint16_t lengthDen, int32_t breadthNum, uint16_t breadthDen);
void ValidatePlacement(Placement* placement);

GrabPoints GetPlacementGrabs(const Placement& placement, const GrabMetrics& metrics);
// The first enabled grab whose handle square holds (x, y), or -1; records the offset to the grab.
int LocatePlacementGrab(const Placement& placement, GrabMetrics* metrics, int16_t x, int16_t y);
// Applies the drag of a grab to the pointer position (x, y); the metrics take the new arm lengths.
void DragGrabEditPlacement(Placement* placement, GrabMetrics* metrics, int16_t x, int16_t y, int grab);
// Side and corner grabs, the offsets already in the item's terms.
void GrabParaPlacement(Placement* placement, const GrabMetrics& metrics, int32_t dx, int32_t dy, int grab);
void GrabArcPlacement(Placement* placement, const GrabMetrics& metrics, int32_t dAngle, int32_t dRadius,
                      int grab);

} // namespace PlacementEditing
