#pragma once

#include <cstdint>

#include "engine/core/APoint.h"
#include "engine/core/Placement.h"
#include "engine/core/Rect.h"

// Helpers over half-open engine rectangles.
namespace Calclib {

void SetRectangle(Rect* rect, int16_t x, int16_t y, uint16_t width, uint16_t height);
void RectangleCenter(APoint* point, const Rect& rect);
// The start of a bound: contains nothing and grows to the first pixel added.
void EmptyRectangle(Rect* rect);
bool RectangleIsEmpty(const Rect& rect);
// Grow the rectangle to contain the pixel; return how many edges moved.
int AddToARectangle(Rect* rect, int16_t x, int16_t y);
int AddAPointToARectangle(Rect* rect, APoint point);
void UnionRectangle(Rect* rect, const Rect& other);
void BuildRectangle(Rect* rect, APoint p, APoint q);
bool RectanglesIntersect(const Rect& a, const Rect& b);
bool PointInRectangle(const Rect& rect, APoint point);
// rect scaled to fit inside frame, keeping its aspect, and centred on the frame.
void FitRectangle(Rect* out, const Rect& rect, const Rect& frame);
void CenterRectangle(Rect* rect, APoint point);
// The maps below take a point relative to the centre of `from` to the same relative place in `to`;
// an empty `from` maps everything to the centre of `to`. The mapped coordinate saturates at 16 bits,
// not the scaled offset, so a point lands where it belongs whenever that place is representable.
void RectangleMapPoint(APoint* out, APoint in, const Rect& from, const Rect& to);
int16_t RectangleCenterMapX(int16_t v, const Rect& from, const Rect& to);
int16_t RectangleCenterMapY(int16_t v, const Rect& from, const Rect& to);
void RectangleCenterMapPoint(APoint* out, APoint in, const Rect& from, const Rect& to);
void RectangleMapPlacement(Placement* out, const Placement& in, const Rect& from, const Rect& to);

} // namespace Calclib
