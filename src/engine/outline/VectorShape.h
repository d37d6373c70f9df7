#pragma once

#include "engine/core/MappingRange.h"
#include "engine/core/Envelope.h"
#include "engine/outline/Outline.h"
#include "engine/outline/ShapeData.h"

// The current vector shape and its table. A null shape or one with zero flags clears it.
void SetVectorShape(const ShapeData* shape);
// Bends the outline through the current shape; the range then covers the whole height.
void ShapeMapOutline(Outline* outline, MappingRange* range);
// Builds the 257-column table of a shape (top offsets and heights, 32768 = the box's height); returns
// the average height.
uint16_t BuildShapeTable(const ShapeData& shape, Envelope* table);
