#pragma once

#include <cstdint>

#include "engine/core/APoint.h"
#include "engine/core/GrabMetrics.h"
#include "engine/core/Placement.h"
#include "engine/core/Rect.h"
#include "engine/core/Rotangle.h"

class GContext;

// The engine entry points over placements. Each clears the result, works on copies of its records,
// copies the changed records back when it succeeds and returns the result (0, or a TypeResult).
// Missing records give TYPERESULT_DATA_INVALID; a failed allocation TYPERESULT_OUT_OF_MEMORY.

uint16_t DaptypeBoundPlacement(Rect* rect, const Placement* placement);
uint16_t DaptypeMapPlacement(Placement* placement, const Rect* source, const Rotangle* rotangle);
uint16_t DaptypeMapPoint(APoint* point, const Rect* from, const Rect* to);
uint16_t DaptypeCenterPlacement(Placement* placement, int16_t x, int16_t y);

// count receives 11 and points the grab points.
uint16_t DaptypeGetGrabs(int16_t* count, APoint* points, const Placement* placement,
                         const GrabMetrics* metrics);
// index receives the grab under (x, y) or -1.
uint16_t DaptypeLocateGrab(int16_t* index, const Placement* placement, const GrabMetrics* metrics, int16_t x,
                           int16_t y);
uint16_t DaptypeDrawGrabs(const Placement* placement, const GrabMetrics* metrics, uint32_t colour);
uint16_t DaptypeCGDrawGrabs(const Placement* placement, const GrabMetrics* metrics, uint32_t colour,
                            GContext* context);
uint16_t DaptypeGrabEditPlacement(Placement* placement, GrabMetrics* metrics, int16_t x, int16_t y,
                                  int16_t grab);
uint16_t DaptypeLikewiseEditPlacement(Placement* placement, const Placement* before, const Placement* after);
uint16_t DaptypeLayoutEditPlacement(Placement* placement, uint16_t* size, uint16_t oldWidth,
                                    uint16_t oldHeight, uint16_t newWidth, uint16_t newHeight, int16_t mode);
uint16_t DaptypeGroupEditPlacement(Placement* placement, uint16_t* size, const Placement* oldGroup,
                                   const Placement* newGroup, int16_t mode);
uint16_t DaptypePivotEditPlacement(Placement* placement, uint16_t num, uint16_t den, uint16_t angle,
                                   int16_t cx, int16_t cy);
// inside receives 1 or 0.
uint16_t DaptypePointInPlacement(int16_t* inside, const Placement* placement, int16_t x, int16_t y);
uint16_t DaptypeDrawPlacement(const Placement* placement, int16_t margin);
uint16_t DaptypeScalePlacement(Placement* placement, uint16_t num, uint16_t den);
uint16_t DaptypeProportionPlacement(Placement* placement, uint16_t width, uint16_t height, uint8_t anchor);
uint16_t DaptypeResizePlacement(Placement* placement, uint16_t length, uint16_t breadth, uint8_t anchor);
// The unnamed words are kept for the callers' argument order and not read.
uint16_t DaptypeAlignPlacement(Placement* placement, uint8_t alignment, int16_t, int16_t,
                               const Placement* reference, uint8_t referenceAlignment, int16_t, int16_t,
                               int16_t flags);
uint16_t DaptypeFitPlacementToRectangle(Placement* placement, const Rect* rect);
uint16_t DaptypeBuildRectanglePlacement(Placement* placement, const Rect* rect, int16_t stretch);
uint16_t DaptypeChangePlacementType(Placement* placement, uint8_t type);
