#pragma once

#include <cstdint>

#include "engine/core/MappingRange.h"
#include "engine/core/Placement.h"
#include "engine/outline/MappingData.h"
#include "engine/outline/Outline.h"

// Mapping outlines through the current vector shape and a target placement onto the page, and the
// drawing of the mapped workspaces. The source size is TheVectorWorkspace().vectorSource*.

// The range of the source that a cell covers (the cell's own rectangle).
MappingRange RangeOfCell(const MappingData& mapping);
// Maps the outline's vertices (when given) for a cell of the source; returns the sub-placement.
Placement MapOutline(const Placement& placement, Outline* outline, const MappingData& mapping);
Placement MapOutlineWithRange(const Placement& placement, Outline* outline, MappingRange range);
void MapThePolylist(const MappingData& mapping);
void CalculateVectorScale(const Placement& placement, const MappingData& mapping);
// Whether the mapping can bend straight lines (from the current shape and the vector placement).
bool MappingCurvy();

// Draws the path workspace for a cell: as a path with its curves when the mapping keeps lines straight
// and the device takes curves, else flattened. colours: {fill, outline}; both 0 draws nothing.
uint16_t DoMapThePath(const MappingData& mapping, const uint32_t* colours, uint32_t brush);
uint16_t DoThePath(const MappingData& mapping, const uint32_t* colours, uint32_t brush);
uint16_t DoThePolylist(const MappingData& mapping, const uint32_t* colours, uint32_t brush);
// A closed rectangle inset from the box, flattened with line breaking and drawn over the whole target.
uint16_t DoRectanglePolylist(uint16_t insetX, uint16_t insetY, const uint32_t* colours, uint32_t brush);
