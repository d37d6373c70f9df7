#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Placement.h"
#include "engine/outline/ShapeData.h"

// The canned vector shapes that bend a message: 0 is no bending. Edges are in the shape box of
// 16384 x 16384 with control x measured from the box's left edge.
namespace CannedShapes {

inline constexpr uint16_t kCount = 33;
inline constexpr uint8_t kNone = 255;
inline constexpr uint8_t kArcAlignment = 0x54;

const std::array<ShapeData, kCount>& Shapes();
// The shape's number; numbers above the last read as the last.
const ShapeData& Shape(uint16_t number);
// The mirror image of a canned shape; numbers past the list are their own complement.
uint16_t ComplementCannedShape(uint16_t number);
// Left and right (and top and bottom) exchanged in an alignment byte.
uint8_t ComplementAlignment(uint8_t alignment);
uint8_t CannedDefaultAlignment(uint8_t placementType, uint16_t effectCode, int16_t effectClass,
                               uint16_t shapeNumber);
// The number of the canned shape equal to the shape once its unused edge values are cleared.
uint8_t CannedShapeCode(const ShapeData& shape);

} // namespace CannedShapes
