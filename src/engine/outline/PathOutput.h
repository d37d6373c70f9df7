#pragma once

#include <cstdint>

#include <QPainterPath>

#include "engine/outline/EPSOutline.h"

class GContext;

// Sending mapped outlines to the draw device: as paths when the device takes them, else as polygon
// fills and polylines. colours: {fill, outline} (0 paints nothing). Device results are passed up.

uint16_t DrawThePolylist(const uint32_t* colours, uint32_t brush);
uint16_t DrawThePath(const uint32_t* colours, uint32_t brush);
// Polygons given by their vertex counts, ended by 0 (or after total vertices).
uint16_t DrawPolylistAsPath(const uint32_t* colours, uint32_t brush, const int16_t* x, const int16_t* y,
                            const uint16_t* counts, uint16_t total, bool closed);
uint16_t DrawPolylineOrPath(const int16_t* x, const int16_t* y, uint16_t n, uint32_t colour, uint32_t brush);
// A failing device operation is reported and gives 2.
uint16_t DrawPolyPathCmds(const EPSOutline& outline, uint32_t colour, uint32_t brush);
uint16_t DrawPolylistAsPathCmds(const uint32_t* colours, uint32_t brush, const EPSOutline& outline);

// Straight on a context, stroked with the context's own settings.
uint16_t DrawTheCGPolylist(const uint32_t* colours, uint32_t brush, GContext* context);
uint16_t DrawPolylistAsCGPath(const uint32_t* colours, uint32_t brush, const int16_t* x, const int16_t* y,
                              const uint16_t* counts, uint16_t total, bool closed, GContext* context);
void DrawCGPathStart(GContext* context);
void DrawCGPathMoveto(GContext* context, int16_t x, int16_t y);
void DrawCGPathLineto(GContext* context, int16_t x, int16_t y);
void DrawCGPathCurveto(GContext* context, const int16_t x[3], const int16_t y[3]);
void DrawCGPathClose(GContext* context);
uint16_t DrawCGPathStop(const uint32_t* colours, uint32_t brush, GContext* context);

// The mapped polylist as a path (non-zero winding).
QPainterPath ConstructCGPathFromPolylist();
