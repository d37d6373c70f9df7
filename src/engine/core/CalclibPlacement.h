#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/APoint.h"
#include "engine/core/Calclib.h"
#include "engine/core/Envelope.h"
#include "engine/core/MappingRange.h"
#include "engine/core/Placement.h"
#include "engine/core/Rect.h"
#include "engine/core/Rotangle.h"

class PlacementMapper;

// Placement geometry: corners, bounds, arc radii and angles, the current placement map, sub-placements,
// the mapping of placements between frames and the envelope mapping of vector shapes.
namespace Calclib {

constexpr const char* kPlacementSource = "RividOri/Source/DrawEngine/Scriptcurl/Calclib/Placement";
// Angle units in a radian (65536 / 2π, truncated).
constexpr uint32_t kAngleUnitsPerRadian = 10430;

// The engine's current placement map: valid from SetUpPlacementMap until the next set-up.
PlacementMapper& CurrentPlacementMap();
void SetUpPlacementMap(const Placement& placement);
// Maps n (u, v) pairs in place through the current map.
void PlacementMap(int16_t* x, int16_t* y, std::size_t n);

// The corners of a rectangle placement: top left, top right, bottom left, bottom right.
void QuadPlacement(APoint corners[4], const Placement& placement);
void BoundPlacement(Rect* rect, const Placement& placement);
// The bound with the rotation and the stretch taken out.
void BoundRightedPlacement(Rect* rect, const Placement& placement);
// Returns the width of the righted bound and stores its height.
int16_t MeasureRightedPlacement(int16_t* height, const Placement& placement);
// Rectangle: the pivot; arc: the centre of its bound.
void PlacementCenter(APoint* point, const Placement& placement);
void CenterPlacement(Placement* placement, APoint point);

// An arc without a span has no finite radius: it gives the largest radius.
uint16_t ArcPlacementOutsideRadius(const Placement& placement);
uint16_t ArcPlacementInsideRadius(const Placement& placement);
// A rectangle has no angles: reports the failure and gives 0 and 0.
void ArcPlacementMinAndMaxAngle(const Placement& placement, Angle* min, Angle* max);
void SetArcPlacementLength(Placement* placement, uint16_t outsideRadius);
// Sets the arc length from angleRange × middle radius, saturating.
void SetArcLengthFromProduct(Placement* placement, uint32_t product);

// The placement of a sub-rectangle of the unit square, given by its start and half-spans (0x8000
// being the whole square).
void SubPlacement(Placement* out, Uncoordinate xStart, Uncoordinate yStart, uint16_t xHalfSpan,
                  uint16_t yHalfSpan, const Placement& placement);
// Maps a placement from a source frame into a destination frame (out may be &in). A source narrower
// than 2 units in either direction has no scale to map by and leaves the placement unchanged.
void RotangleMap(Placement* out, const Placement& in, const Rect& source, const Rotangle& rotangle);

void AdjustMappingRange(MappingRange* range, const Envelope& envelope);
void ShapeMap(uint16_t* x, uint16_t* y, std::size_t n, const MappingRange& range, const Envelope& envelope);

} // namespace Calclib
