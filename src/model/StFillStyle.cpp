/*
 * Saves the current fill style before setting the new one, then restores it.
 */
#include "model/StFillStyle.h"

StFillStyle::StFillStyle(FillStyle style) : mSaved(SCDraw_FillStyle())
{
    SCDraw_Set_FillStyle(style);
}

StFillStyle::~StFillStyle()
{
    SCDraw_Set_FillStyle(mSaved);
}
