/*
 * Saves two pieces of draw library state on construction and writes them back on destruction.
 */
#include "engine/graphics/StDrawlibDirectColor.h"

#include "engine/device/DrawLibrary.h"
#include "engine/device/SCDraw.h"

StDrawlibDirectColor::StDrawlibDirectColor()
    : mDirectColor(SCDraw_DirectColor()), mDrawingColor(GetDrawingColor())
{}

// Delegates first, so the old flag is saved before being overwritten.
StDrawlibDirectColor::StDrawlibDirectColor(bool on) : StDrawlibDirectColor()
{
    SCDraw_Set_DirectColor(on ? 1 : 0);
}

StDrawlibDirectColor::~StDrawlibDirectColor()
{
    SCDraw_Set_DirectColor(mDirectColor);
    DrawWithDrawingColor(mDrawingColor);
}
