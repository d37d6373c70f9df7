#pragma once

#include <cstdint>

#include "engine/outline/Outline.h"
#include "engine/outline/WrapTables.h"
#include "engine/render/FamilyDrawing.h"

// The sides of extruded characters. The sides are found on the polylist workspace through the wrap
// tables (Block and Perspective build them in a frame of their own); their strips are built from a
// mapped copy of the same vertices (same indexes), held in another outline.

// Turns the mapped polylist into an unsigned frame: rotated by angle about (cx, cy), which moves to
// 0x8000. The orientation is settled afresh in that frame and the wrap tables are built.
void PrepareSideFrame(int32_t cx, int32_t cy, uint16_t angle);

// The strip along a side: its edges through near, then back along them through far. 0, or 16 when it
// would pass the vertex limit.
uint16_t BuildSideStrip(const Outline& source, const Side& side, const DeviceTransform& near,
                        const DeviceTransform& far);
uint16_t DrawSideStrip(const uint32_t* colours, uint32_t brush);

// Lines from the side's vertices where its edges turn sharply (more than 70 degrees), to the vertex
// moved by (dx, dy).
uint16_t DrawLinesAtHarshAngles(const Outline& source, const Side& side, int32_t dx, int32_t dy,
                                uint32_t colour, uint32_t brush);
// Lines between the two transforms of every vertex where the outline turns by 41 degrees or more, and
// at least at every fifth vertex.
uint16_t DrawZoomLines(const Outline& source, const DeviceTransform& from, const DeviceTransform& to,
                       uint32_t colour, uint32_t brush);
