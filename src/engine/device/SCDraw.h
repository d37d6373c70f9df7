#pragma once

#include <cstdint>

#include "engine/catalogues/RGBColor.h"
#include "engine/core/Rect.h"

// How the Quartz device's PathStop paints a path.
enum FillStyle : int32_t
{
    kFillStyleNormal = 0,
    kFillStyleLinearGradient = 1,
    kFillStyleRadialGradient = 2,
    kFillStyleSolidCustomColor = 3,
    // The effects' third gradient style.
    kFillStyleReflectedGradient = 4,
};

// The process-wide fill state read by the drawing device (main thread only).
uint8_t SCDraw_Monochrome();
uint8_t SCDraw_Set_Monochrome(uint8_t monochrome);
uint8_t SCDraw_DirectColor();
void SCDraw_Set_DirectColor(uint8_t directColor);
FillStyle SCDraw_FillStyle();
void SCDraw_Set_FillStyle(FillStyle style);
// The gradient angle plus the printing rotation, remainder 360 with the dividend's sign.
int32_t SCDraw_GradientAngle();
void SCDraw_Set_GradientAngle(int16_t degrees);
int16_t SCDraw_PrintingRotation();
void SCDraw_SetPrintingRotation(int16_t degrees);
void SCDraw_RadialCenter(int16_t* horizontal, int16_t* vertical);
void SCDraw_Set_RadialCenter(int16_t horizontal, int16_t vertical);
void SCDraw_SetGradientColors(RGBColor start, RGBColor end, RGBColor outline);
RGBColor SCDraw_GradientStart();
RGBColor SCDraw_GradientEnd();
RGBColor SCDraw_GradientOutline();
void SCDraw_Set_FillBounds(const Rect& bounds);
Rect SCDraw_FillBounds();
void SCDraw_Set_GradientOutlineWidth(int16_t width);
int16_t SCDraw_GradientOutlineWidth();
// Puts every field back to its value at start.
void SCDraw_ResetFillState();
