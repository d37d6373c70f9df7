/*
 * Holds the fill settings that callers set before a path is painted and that the drawing device
 * reads when it paints. Every accessor goes through the one FillState behind state(), so a setting
 * lasts until it is set again or SCDraw_ResetFillState runs. Values are stored as given, without
 * range checks.
 */
#include "engine/device/SCDraw.h"

namespace {

struct FillState
{
    uint8_t sMonochrome = 0;
    uint8_t sDirectColor = 0;
    FillStyle sFillStyle = kFillStyleNormal;
    int32_t sGradientAngle = 0;
    int16_t sPrintingRotation = 0;
    RGBColor sGradientStart{0, 0, 0};
    RGBColor sGradientEnd{65535, 65535, 65535};
    RGBColor sGradientOutline{65535, 0, 0};
    int16_t sGradientOutlineWidth = 0;
    // Percentages of the filled box, so 50 and 50 put the radial centre in its middle.
    int16_t sGradientCenterH = 50;
    int16_t sGradientCenterV = 50;
    Rect sFillBounds{0, 0, 0, 0};
};

// Built on first use, so it is ready even for a caller that runs during static initialisation.
FillState& state()
{
    static FillState fillState;
    return fillState;
}

} // namespace

uint8_t SCDraw_Monochrome()
{
    return state().sMonochrome;
}

uint8_t SCDraw_Set_Monochrome(uint8_t monochrome)
{
    state().sMonochrome = monochrome;
    return monochrome;
}

uint8_t SCDraw_DirectColor()
{
    return state().sDirectColor;
}

void SCDraw_Set_DirectColor(uint8_t directColor)
{
    state().sDirectColor = directColor;
}

FillStyle SCDraw_FillStyle()
{
    return state().sFillStyle;
}

void SCDraw_Set_FillStyle(FillStyle style)
{
    state().sFillStyle = style;
}

int32_t SCDraw_GradientAngle()
{
    // An angle of 300 with a printing rotation of 90 gives 30; -90 with no rotation stays -90.
    return (state().sGradientAngle + state().sPrintingRotation) % 360;
}

void SCDraw_Set_GradientAngle(int16_t degrees)
{
    state().sGradientAngle = degrees;
}

int16_t SCDraw_PrintingRotation()
{
    return state().sPrintingRotation;
}

void SCDraw_SetPrintingRotation(int16_t degrees)
{
    state().sPrintingRotation = degrees;
}

void SCDraw_RadialCenter(int16_t* horizontal, int16_t* vertical)
{
    // Either pointer may be null when the caller wants only one coordinate.
    if (horizontal)
        *horizontal = state().sGradientCenterH;
    if (vertical)
        *vertical = state().sGradientCenterV;
}

void SCDraw_Set_RadialCenter(int16_t horizontal, int16_t vertical)
{
    state().sGradientCenterH = horizontal;
    state().sGradientCenterV = vertical;
}

void SCDraw_SetGradientColors(RGBColor start, RGBColor end, RGBColor outline)
{
    state().sGradientStart = start;
    state().sGradientEnd = end;
    state().sGradientOutline = outline;
}

RGBColor SCDraw_GradientStart()
{
    return state().sGradientStart;
}

RGBColor SCDraw_GradientEnd()
{
    return state().sGradientEnd;
}

RGBColor SCDraw_GradientOutline()
{
    return state().sGradientOutline;
}

void SCDraw_Set_FillBounds(const Rect& bounds)
{
    state().sFillBounds = bounds;
}

Rect SCDraw_FillBounds()
{
    return state().sFillBounds;
}

void SCDraw_Set_GradientOutlineWidth(int16_t width)
{
    state().sGradientOutlineWidth = width;
}

int16_t SCDraw_GradientOutlineWidth()
{
    return state().sGradientOutlineWidth;
}

void SCDraw_ResetFillState()
{
    // Assigning a fresh FillState takes the defaults from the member initialisers, so a new field
    // is reset without a change here.
    state() = FillState();
}
