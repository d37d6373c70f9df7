#pragma once

#include "engine/device/SCDraw.h"

// Sets the engine's fill style for one scope and puts the previous style back when the scope ends,
// on every path out of it.
class StFillStyle
{
public:
    explicit StFillStyle(FillStyle style);
    ~StFillStyle();
    StFillStyle(const StFillStyle&) = delete;
    StFillStyle& operator=(const StFillStyle&) = delete;

private:
    FillStyle mSaved;
};
