#pragma once

#include <cstdint>

#include "engine/outline/Outline.h"

// Flattening the path workspace into the polylist workspace. Functions that add vertices return 0, or
// -1 when the vertex limit would be passed (nothing is added then).

// Line-breaking codes: 0 none, 1 along x when the mapping is curvy, 2 along both axes.
void StartPolylist(uint16_t code);
int AddVertex(uint16_t x, uint16_t y);
int FinishPolygon();
// The cubic curve from the start point, flattened to the vector scales' precision; the start point
// itself is not added.
int AddCurve(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t x3,
             uint16_t y3);
// Flattens the path workspace, shrinking the vector scales by an eighth while the result overflows;
// 0, or -1 with an empty polylist when the scales cannot shrink further.
int BuildThePathPolylist(uint16_t code);
int BuildThePolylistFullScale();
void CopyPolylistToAlternate();
void CopyAlternateToPolylist();
// All four scales times 7/8; false when both vector scales are already below 8.
bool DecrementVectorScale();
