#pragma once

#include <array>
#include <cstdint>

#include <QColor>
#include <QPointF>
#include <QRectF>

#include "engine/catalogues/RGBColor.h"
#include "engine/core/Rect.h"
#include "engine/device/DrawDevice.h"

class GContext;

// The drawing device that paints on a graphics context: record 0 of the draw-device table. Engine
// coordinates go to the context unchanged; the engine entry has set its transformation. Its main road
// is the path road, painted by PathStop according to the fill state.
namespace d_Quartz {

// The context being painted on; set by the engine entry, never owned. Null paints nothing.
extern GContext* theContext;

// The operations installed as device 0.
DrawDevice DeviceRecord();

} // namespace d_Quartz

// Device operations.
void Q_ResetDrawScreen(const uint32_t* flags);
void Q_InitDrawScreen(const uint32_t* flags);
uint16_t Q_FillPolylist(const int16_t* horizontals, const int16_t* verticals, const uint16_t* counts);
uint16_t Q_BrushPolylist(int16_t width, int16_t height, const int16_t* horizontals, const int16_t* verticals,
                         const uint16_t* counts);
uint16_t Q_DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
uint16_t Q_BrushLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
uint16_t Q_DrawPathQuery();
uint16_t Q_DrawPathStart();
uint16_t Q_DrawPathMoveto(int16_t h, int16_t v);
uint16_t Q_DrawPathLineto(int16_t h, int16_t v);
uint16_t Q_DrawPathCurveto(const int16_t horizontals[3], const int16_t verticals[3]);
uint16_t Q_DrawPathClose();
uint16_t Q_DrawPathStop(const uint32_t* colours, uint32_t brush);
uint16_t Q_FlexImage(const QImage* image, const Rect* source, const Rect* destination, int16_t mode,
                     const Rect* clip);
uint16_t Q_FlexImageRotate(const QImage* image, const Rect* rect, int16_t mode, const Rect* clip,
                           uint16_t angle);

// Painting by fill style.
uint16_t FillPathNormal(const uint32_t* colours, uint32_t brush);
uint16_t FillPathSolidCustomColor();
// The gradient fills clip to the current path and shade the fill bounds.
uint16_t LinearGradient(RGBColor start, RGBColor end, int32_t angle, bool reflect);
uint16_t RadialGradient(RGBColor start, RGBColor end);
// An axial fill of a rectangle between two colours along the angle (degrees, counter-clockwise as seen).
uint16_t LinearFill(const Rect& rect, RGBColor colour1, RGBColor colour2, int32_t angle);
// The RGB of a colour word (direct colour or palette code); the word becomes the drawing colour.
RGBColor Q_GetRGBColor(uint32_t word);
uint16_t SafePaintRgn();

// Polylists and the elliptical pen.
uint16_t Polylist2Region(const int16_t* horizontals, const int16_t* verticals, const uint16_t* counts,
                         bool fill);
// The 128 points of an ellipse with half-axes width/2 and height/2, starting along +x.
struct PenCircle
{
    static constexpr int circlePoints = 128;
    std::array<int16_t, circlePoints> x{};
    std::array<int16_t, circlePoints> y{};
    Rect brushRect;
};
PenCircle ComputeCircle(int16_t width, int16_t height);
uint16_t FindPerpendicularLine(int16_t bx, int16_t by, int16_t cx, int16_t cy);
uint16_t RoundedDrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t width, int16_t height);
uint16_t RoundedPolylistOutline(const uint16_t* counts, const int16_t* horizontals, const int16_t* verticals,
                                int16_t width, int16_t height);
void QuartzDrawOval(GContext* context, const QRectF& rect);

// Geometry between the engine and the context.
QRectF Rect2CGRect(const Rect& rect);
Rect CGRect2Rect(const QRectF& rect);
QPointF Coords2CGPoint(int16_t h, int16_t v);
QPointF AdjustCoords2CGPoint(int16_t h, int16_t v);
QPointF AdjustCoords2CGPointPB(int16_t h, int16_t v, const Rect& bounds);
QColor RGB2CGRGB(RGBColor rgb);
// Engine angles (65536 to a turn, clockwise as seen) to counter-clockwise degrees.
double BaselineAngleToDegrees(uint16_t angle);
double GetAngleInRadians(uint16_t angle);
int ConvertDepth2Index(int depth);
int MatchRGB2Table(const RGBColor* table, int count, RGBColor rgb);
uint16_t DrawOpen(uint16_t flag);
void DrawClose();
