#pragma once

#include <cstdint>
#include <functional>

#include "engine/type/EffectFamily.h"

// Shared steps of the effect families: the character as a mapped polylist, moved or scaled on the
// device, the two-dimensional offset of an effect, and colour helpers.

// A change of a mapped vertex, in device units.
using DeviceTransform = std::function<void(int32_t& x, int32_t& y)>;

// Builds the cell's character and flattens it; mapping receives the cell's prepared mapping.
uint16_t BuildCellPolylist(const DrawingData& cell, MappingData* mapping);
// Maps the polylist workspace, applies the transform (when given) and draws it.
uint16_t DrawMappedPolylist(const MappingData& mapping, const uint32_t* colours, uint32_t brush,
                            const DeviceTransform& transform);
// The character drawn through a transform; colours {fill, outline}.
uint16_t DrawCellTransformed(const DrawingData& cell, const uint32_t* colours, uint32_t brush,
                             const DeviceTransform& transform);

// The effect's offset on the device: the character's device height times depth, along direction
// (turned with the placement).
struct Offset2D
{
    int32_t x = 0;
    int32_t y = 0;
};
Offset2D Calculate2DOffsets();
// The device centre of the recipe placement, and a point of it given as fractions of its length and
// breadth (65536 = the far edge).
void PlacementPoint(uint16_t u, uint16_t v, int32_t* x, int32_t* y);
// Widens bounds by an offset on the side it points to.
void ExpandBoundsFor2D(Rect* rect, const Offset2D& offset);

bool AnyPainted(uint16_t first, uint16_t last);
// A device brush of at least the given size.
uint32_t BrushAtLeast(uint32_t brush, uint16_t minimum);
