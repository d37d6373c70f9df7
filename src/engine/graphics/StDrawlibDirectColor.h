#pragma once

#include <cstdint>

// Switches the draw library to direct colour for a scope; puts the flag and the drawing colour back.
class StDrawlibDirectColor
{
public:
    StDrawlibDirectColor();
    explicit StDrawlibDirectColor(bool on);
    virtual ~StDrawlibDirectColor();
    StDrawlibDirectColor(const StDrawlibDirectColor&) = delete;
    StDrawlibDirectColor& operator=(const StDrawlibDirectColor&) = delete;

private:
    uint8_t mDirectColor;
    uint32_t mDrawingColor;
};
