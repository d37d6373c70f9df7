#pragma once

#include <cstdint>
#include <span>

#include "engine/outline/Outline.h"

// Building paths in an outline. Every function returns 0 or a result code: 8 a run without a current
// point or a malformed Dap path, 9 too many command bytes, 10 too many contours, 11 too many vertices.

// The source rectangle of the coordinates that follow; a negative extent mirrors that axis.
void BuildPathOrigin(int16_t x, int16_t y);
void BuildPathExtents(int16_t width, int16_t height);
// A coordinate of the source rectangle as a fraction of the box.
uint16_t BuildNormaliseX(int32_t x);
uint16_t BuildNormaliseY(int32_t y);

void BuildPathStart(Outline* outline);
uint16_t BuildPathMoveTo(Outline* outline, int16_t x, int16_t y);
uint16_t BuildPathLineTo(Outline* outline, int16_t x, int16_t y, uint16_t tolerance);
uint16_t BuildPathCurveTo(Outline* outline, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3,
                          int16_t y3);
// An elliptical arc, one Bezier segment per quarter turn.
uint16_t BuildPathArcTo(Outline* outline, int16_t cx, int16_t cy, int16_t rx, int16_t ry, uint16_t startAngle,
                        uint16_t endAngle);
uint16_t BuildPathEnd(Outline* outline);
// Appends a Dap path (vertex count, packed vertices, kind bytes); the span bounds every read.
uint16_t BuildPathDapTo(Outline* outline, std::span<const uint8_t> dapPath);
// Appends a finished path.
uint16_t BuildPathAppend(Outline* outline, const Outline& path);
// Appends a vertex already in box fractions.
uint16_t BuildPathVertex(Outline* outline, uint16_t x, uint16_t y);
uint16_t BuildTolPathVertex(Outline* outline, uint16_t x, uint16_t y, uint16_t tolerance);
// The box, inset on each side, as one closed rectangle.
void BuildRectanglePath(Outline* outline, uint16_t insetX = 0, uint16_t insetY = 0);
